// The board view's effects and remaining handlers; see swapEffects.h.
#include "battle/swapEffects.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "battle/battle.h"
#include "battle/core.h"
#include "battle/scene.h"
#include "battle/swap.h"
#include "common/system/core.h"
#include "battle/scenePanels.h"
#include "platform/engine/action.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/random.h"

namespace battle::swap {
namespace {

namespace act = platform::engine::action;

// Seconds. cpuConnectStep shares this time out over the path's cells.
constexpr double kCpuPathTime = 2;      // a whole drawn path, before its step is capped
constexpr double kCpuReleaseDelay = 0.3;
// The squash must end before the refresh at kTypeRefresh: 0.07 s against 0.08 s, so the tiles are
// already flat when their data is set again.
constexpr double kSquash = 0.07;
constexpr double kTypeRefresh = 0.08;
constexpr double kTypeResume = 0.1;
constexpr double kSuperSwapResume = 0.05;
constexpr unsigned char kDimTone = 100;

// Needs the screen's timer group to exist, since the pointer is dereferenced untested; cancelTimer
// tests it first.
platform::engine::TimerGroup& timers() { return *::battle::scene::state().timers; }

void print(const std::string& text) { common::system::core::print(text); }

// Returns owning pointers in a list of its own, so callers can change tiles without walking the
// board's maps. Empty places are left out.
std::vector<TilePtr> everyTile() {
    std::vector<TilePtr> tiles;
    for (const auto& [row, cols] : state().iconList)
        for (const auto& [col, tile] : cols)
            if (tile) tiles.push_back(tile);
    return tiles;
}

// Takes back both halves of the dimming in swapAndConnect: the selected flag and the grey tone.
// The flag is cleared even for a tile without a node.
void brighten(tileView& tile) {
    tile.selected = false;
    if (tile.obj) tile.obj->setColor({255, 255, 255});
}

void undim() {
    for (const TilePtr& tile : everyTile()) brighten(*tile);
}

void cancelTimer(platform::engine::TimerHandle& handle) {
    // Before the first screen's creation there is no timer group, and so nothing pending.
    if (handle && ::battle::scene::state().timers) timers().cancel(handle);
    // Zero means nothing is pending; cancelCpuSelectEffect relies on this.
    handle = 0;
}

// One step of a drawn computer path: tile `index` added, then the next step or the release.
void cpuSelectStep(std::shared_ptr<const std::vector<conf::Cell>> list, std::size_t index,
                   int64_t teamId, std::optional<bool> noEnd, double step) {
    State& s = state();
    // The timer that led here has fired, so its handle is dropped first; left in place it would
    // pass for a pending step.
    s.cpuSelectEffectHandler = 0;
    const conf::Cell cell = (*list)[index];
    // A cell without a tile is logged and skipped, and the path goes on at the same pace.
    if (TilePtr tile = tileAt(cell.row, cell.col)) {
        selectItem(tile);
    } else {
        print("computer link: cell (" + std::to_string(cell.row) + ", " +
              std::to_string(cell.col) + ") is not on the board");
    }
    // With three cells, indexes 0 and 1 each schedule the next step and index 2 schedules the
    // release. The read of the cell above relies on cpuSelectEffect having refused an empty list.
    if (index + 1 < list->size()) {
        // Every stage keeps its timer in this one field, so a single cancel stops the path
        // wherever it stands.
        s.cpuSelectEffectHandler = timers().once(
            [list, index, teamId, noEnd, step] {
                cpuSelectStep(list, index + 1, teamId, noEnd, step);
            },
            step);
        return;
    }
    // The release waits in the same field as the steps. cpuConnect stays true through endSelect
    // here, and onSuperConnectSwap accepts a path only while it is true.
    s.cpuSelectEffectHandler = timers().once(
        [teamId, noEnd] {
            state().cpuSelectEffectHandler = 0;
            endSelect(teamId, noEnd);
        },
        kCpuReleaseDelay);
}

constexpr const char* kParticles = "effect/lottery.plist";
constexpr double kParticleAlpha = 186.0 / 255;
constexpr double kFlight = 0.3;

// A holder of coloured particles on the battle screen's root flying on the default arc from
// `from` to `to` (world points) in 0.3 s give or take 0.1 s (the engine's seeded draw, in
// steps of 0.01); on arrival the particles stop, the holder goes and `arrived` runs.
void flyParticles(int type, platform::engine::Vec2 from, platform::engine::Vec2 to,
                  std::function<void()> arrived) {
    const NodePtr& root = ::battle::scene::state().this_;
    auto particles = platform::engine::ParticleSystem::create(kParticles);
    // Without a root or particles there is no flight, but `arrived` still runs, at once, so the
    // caller's follow-up is not lost.
    if (!root || !particles) {
        if (arrived) arrived();
        return;
    }
    // A type without a swapList row keeps the start colour the particle file gave. The row's 0 to
    // 255 channels are scaled to 0 to 1.
    const conf::SwapKind* kind = conf::swapList(type);
    if (kind)
        particles->setStartColor({kind->r / 255.0, kind->g / 255.0, kind->b / 255.0,
                                  kParticleAlpha});
    NodePtr holder = platform::engine::Node::create(platform::engine::NodeKind::Node, "particles");
    holder->addChild(particles);
    holder->setPosition(from.x, from.y);
    root->addChild(holder);
    // Drawn only after the early return above, so a flight that cannot be shown takes no number
    // from the seeded sequence.
    double time = kFlight + platform::engine::random::intIn(-10, 10) / 100.0;
    // The callback holds the nodes weakly: if they are gone before arrival, stopping and removing
    // are skipped and `arrived` still runs.
    const std::weak_ptr<platform::engine::Node> weakHolder = holder;
    const std::weak_ptr<platform::engine::ParticleSystem> weakParticles = particles;
    ::battle::scene::bezier(holder, from, to, time,
                            [weakHolder, weakParticles, arrived = std::move(arrived)] {
                                if (auto p = weakParticles.lock()) p->stopSystem();
                                if (auto h = weakHolder.lock()) h->removeFromParent();
                                if (arrived) arrived();
                            });
}

}  // namespace

// ---- Marks --------------------------------------------------------------------------------------

view::Answer markOne(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::markOne>(command);
    if (!payload || !payload->pos) return view::Answer::goOn;
    const conf::Cell pos = *payload->pos;
    const TilePtr tile = tileAt(pos.row, pos.col);
    if (!tile || !state().panel) {
        print("mark: cell (" + std::to_string(pos.row) + ", " + std::to_string(pos.col) +
              ") is not on the board");
        return view::Answer::goOn;
    }
    // The tile's position is local to the panel, while flyParticles wants world points.
    const platform::engine::Vec2 to = state().panel->worldTransform().apply({tile->x, tile->y});
    const platform::engine::Vec2 from =
        ::battle::scene::getRoleWorldPos(payload->roleId.value_or(0));
    // The tile may leave the board during the flight; the mark check is then dropped. Play does
    // not wait for the arrival, as goOn is returned right away.
    const std::weak_ptr<tileView> weak = tile;
    flyParticles(1, from, to, [weak] {
        if (const TilePtr t = weak.lock()) checkMarkStatus(*t);
    });
    return view::Answer::goOn;
}

// ---- Tutorial dimming ---------------------------------------------------------------------------

view::Answer swapAndConnect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::swapAndConnect>(command);
    const bool noStop = payload && payload->noStop.value_or(false);
    // No list means the dimming ends. A list that is present but empty dims the whole board.
    if (!payload || !payload->cellList) {
        undim();
    } else {
        // Everything is dimmed first and the listed cells are brightened afterwards; the other
        // order would grey them again. Dimmed tiles are also flagged selected, listed ones are
        // not.
        for (const TilePtr& tile : everyTile()) {
            tile->selected = true;
            if (tile->obj) tile->obj->setColor({kDimTone, kDimTone, kDimTone});
        }
        for (const conf::Cell& cell : *payload->cellList)
            if (TilePtr tile = tileAt(cell.row, cell.col)) brighten(*tile);
        canTouch(true);
    }
    return noStop ? view::Answer::goOn : view::Answer::stopAction;
}

view::Answer clearSwapEffect(view::PlayState&, view::ViewCommand&) {
    undim();
    return view::Answer::goOn;
}

// ---- Computer selection -------------------------------------------------------------------------

double cpuConnectStep(std::size_t length) {
    // Avoids dividing by zero. Otherwise ten cells get 2 / 10 = 0.2 s each, or
    // conf::cpuConnectTime if that is shorter, so short paths are not drawn slowly.
    if (length == 0) return conf::cpuConnectTime;
    return std::min(kCpuPathTime / static_cast<double>(length), conf::cpuConnectTime);
}

void cpuSelectEffect(const std::vector<conf::Cell>& list, int64_t teamId,
                     std::optional<bool> noEnd, double delay) {
    // Refused before any state changes, so a path already being drawn carries on.
    if (list.empty()) {
        print("computer link: an empty path is not drawn");
        return;
    }
    State& s = state();
    // A path still being drawn is dropped, so two never select tiles at once.
    cancelTimer(s.cpuSelectEffectHandler);
    canTouch(false);
    s.cpuConnect = true;
    // The steps run after this call returns, when the caller's list may be gone, so they share one
    // copy.
    auto path = std::make_shared<const std::vector<conf::Cell>>(list);
    const double step = cpuConnectStep(list.size());
    s.cpuSelectEffectHandler = timers().once(
        [path, teamId, noEnd, step] { cpuSelectStep(path, 0, teamId, noEnd, step); },
        std::max(delay, 0.0));
}

view::Answer cpuSelectEffect2(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::cpuSelectEffect>(command);
    if (!payload || !payload->list || payload->list->empty()) {
        print("computer link: a cpuSelectEffect without tiles is not drawn");
        return view::Answer::stopAction;
    }
    // Paths that come as a view command are always drawn for team 1; a missing delay counts as 0.
    cpuSelectEffect(*payload->list, 1, payload->noEnd, payload->delay.value_or(0));
    return view::Answer::stopAction;
}

void cancelCpuSelectEffect() {
    State& s = state();
    // Does nothing unless a step or the release is pending.
    if (!s.cpuSelectEffectHandler) return;
    // Cleared before endSelect, so a super link handed over from here on is refused by
    // onSuperConnectSwap.
    s.cpuConnect = false;
    cancelTimer(s.cpuSelectEffectHandler);
    onEnd();
    endSelect();
    const auto& bf = ::battle::scene::state().bf;
    // Touch returns only if there is a battle and side 1 may swap now; cpuSelectEffect had locked
    // it.
    canTouch(bf && core::isTeamCanOp(*bf, 1, conf::UserAction::swap));
}

// ---- Type changes -------------------------------------------------------------------------------

view::Answer swapChangeEffect(view::PlayState&, view::ViewCommand&) {
    State& s = state();
    std::vector<std::weak_ptr<tileView>> changed;
    if (s.SwapData)
        for (const conf::Cell& cell : s.SwapData->typeChange)
            if (TilePtr tile = tileAt(cell.row, cell.col)) {
                if (tile->obj) tile->obj->runAction(act::scaleTo(kSquash, 0, 1));
                changed.push_back(tile);
            }
    // Runs even when no tile changed, because stopAction is returned and startPlay is called from
    // the inner timer. Counted from the command, tiles are flat at 0.07 s, refreshed at 0.08 s,
    // wide again at about 0.15 s, and play resumes at about 0.18 s.
    timers().once(
        [changed] {
            setData();
            for (const auto& weak : changed)
                if (const TilePtr tile = weak.lock(); tile && tile->obj)
                    tile->obj->runAction(act::scaleTo(kSquash, 1, 1));
            // Looked up again because the data may have gone during the wait. Clearing the list
            // keeps the next change from squashing these cells again.
            if (state().SwapData) state().SwapData->typeChange.clear();
            timers().once([] { ::battle::scene::startPlay(); }, kTypeResume);
        },
        kTypeRefresh);
    return view::Answer::stopAction;
}

// ---- Hand-offs of computer links ----------------------------------------------------------------

view::Answer connectSwap(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::connectSwap>(command);
    const auto& bf = ::battle::scene::state().bf;
    if (!payload || !bf) return view::Answer::goOn;
    // A missing path is passed on as an empty one, and a missing `super` as false.
    battle::connectSwap(*bf, payload->list.value_or(swapLogic::Path{}),
                        payload->super.value_or(false));
    return view::Answer::goOn;
}

view::Answer onSuperConnectSwap(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::onSuperConnectSwap>(command);
    const auto& bf = ::battle::scene::state().bf;
    if (!payload || !bf) return view::Answer::goOn;
    if (!state().cpuConnect) {
        print("super link: no computer selection is running; the path is dropped");
        return view::Answer::goOn;
    }
    battle::superConnectSwap(*bf, payload->list.value_or(swapLogic::Path{}));
    return view::Answer::goOn;
}

view::Answer onSuperSwapAction(view::PlayState&, view::ViewCommand&) {
    canTouch(false);
    timers().once(
        [] {
            // Locked a second time, in case something unlocked touch during the wait.
            canTouch(false);
            ::battle::scene::startPlay();
        },
        kSuperSwapResume);
    return view::Answer::stopAction;
}

}  // namespace battle::swap
