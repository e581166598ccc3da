// The board view's effects and remaining handlers; see swapEffects.h.
#include "scene/battle/swapEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "battle/battle.h"
#include "battle/core.h"
#include "scene/battle/scene.h"
#include "scene/battle/swap.h"
#include "scene/battle/scenePanels.h"
#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"
#include "platform/host/host.h"

namespace battle::swap {
namespace {

namespace act = platform::engine::action;
using platform::engine::Node;

constexpr double kCpuPathTime = 2;      // a whole drawn path, before its step is capped
constexpr double kCpuReleaseDelay = 0.3;
// In type changes this is the time of each half of the squash, first to zero width and later back
// to full width.
constexpr double kSquash = 0.07;
// Longer than kSquash (0.08 against 0.07), so the tiles have been given time to reach zero width
// before setData redraws them and the picture change does not show.
constexpr double kTypeRefresh = 0.08;
constexpr double kTypeResume = 0.1;
constexpr double kSuperSwapResume = 0.05;
constexpr unsigned char kDimTone = 100;

// Dereferences the scene's timer group without a check, so callers need the group to exist;
// cancelTimer tests for it first.
platform::engine::TimerGroup& timers() { return *::battle::scene::state().timers; }

void print(const std::string& text) { common::system::core::print(text); }

// Returns shared pointers in a list of its own, so a caller can change tiles or refresh the board
// while walking it without disturbing iconList's iteration.
std::vector<TilePtr> everyTile() {
    std::vector<TilePtr> tiles;
    for (const auto& [row, cols] : state().iconList)
        for (const auto& [col, tile] : cols)
            if (tile) tiles.push_back(tile);
    return tiles;
}

// Undoes both things swapAndConnect does to a tile: the selected flag and the dark colour. The
// flag is reset even when the tile has no node.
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
    // Zero stands for "nothing pending", the value cancelCpuSelectEffect and dropCpuSelectEffect
    // test before they act.
    handle = 0;
}

// One step of a drawn computer path: tile `index` added, then the next step or the release.
void cpuSelectStep(std::shared_ptr<const std::vector<conf::Cell>> list, std::size_t index,
                   int64_t teamId, std::optional<bool> noEnd, double step) {
    State& s = state();
    // The timer that led here has fired, so its handle is dropped before anything else runs; code
    // reached from selectItem then sees no pending step.
    s.cpuSelectEffectHandler = 0;
    const conf::Cell cell = (*list)[index];
    if (TilePtr tile = tileAt(cell.row, cell.col)) {
        selectItem(tile);
    } else {
        // A cell missing from the board is logged and skipped, but it still uses up its step, so
        // the rest of the path keeps its timing.
        print("computer link: cell (" + std::to_string(cell.row) + ", " +
              std::to_string(cell.col) + ") is not on the board");
    }
    // Index must be inside the list on entry; cpuSelectEffect guarantees that by refusing an empty
    // path. With three cells, indexes 0 and 1 schedule a successor and index 2 schedules the
    // release.
    if (index + 1 < list->size()) {
        // Each closure holds the shared path, so the cells live until the last step has run,
        // however long ago the caller's own list went away.
        s.cpuSelectEffectHandler = timers().once(
            [list, index, teamId, noEnd, step] {
                cpuSelectStep(list, index + 1, teamId, noEnd, step);
            },
            step);
        return;
    }
    // The release waits under the same handle as the steps, so a cancel still works in the pause
    // between the last tile and endSelect.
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
    // Without a root or a particle system there is no flight, yet the completion still runs, so a
    // caller waiting for the arrival is not left hanging.
    if (!root || !particles) {
        if (arrived) arrived();
        return;
    }
    // The kind's 0 to 255 channels become 0 to 1 fractions. A type that swapList does not know
    // leaves the particle system's own start colour in place.
    const conf::SwapKind* kind = conf::swapList(type);
    if (kind)
        particles->setStartColor({kind->r / 255.0, kind->g / 255.0, kind->b / 255.0,
                                  kParticleAlpha});
    NodePtr holder = platform::engine::Node::create(platform::engine::NodeKind::Node, "particles");
    holder->addChild(particles);
    holder->setPosition(from.x, from.y);
    root->addChild(holder);
    double time = kFlight + platform::engine::random::intIn(-10, 10) / 100.0;
    // Held weakly so that the arrival callback does not itself keep the holder or the particles
    // alive if the screen drops them in mid-flight.
    const std::weak_ptr<platform::engine::Node> weakHolder = holder;
    const std::weak_ptr<platform::engine::ParticleSystem> weakParticles = particles;
    ::battle::scene::bezier(holder, from, to, time,
                            [weakHolder, weakParticles, arrived = std::move(arrived)] {
                                if (auto p = weakParticles.lock()) p->stopSystem();
                                if (auto h = weakHolder.lock()) h->removeFromParent();
                                if (arrived) arrived();
                            });
}

// The removal, refill, drop and banner.

constexpr const char* kBurstArmature = "function_3";
constexpr const char* kBlastArmature = "function_5";
constexpr const char* kBombSound = "system_30";
constexpr const char* kRemoveSound = "system_31";
constexpr double kBurstScale = 1.3;
// Speed grows as the step shrinks: 0.08 / 0.1 gives 0.8 at the normal step, and 0.08 / 0.025 gives
// 3.2 at the short one.
constexpr double kBurstPace = 0.08;  // the burst's speed is this over the step
constexpr double kBlastPace = 0.04;
constexpr int kBurstZ = 1004;
constexpr int kBlastUpperZ = 1001;  // both halves stand in the clipping node
constexpr int kBlastLowerZ = 4;
constexpr double kParticleDelay = 0.2;
// Scales with the step, so the wait is 0.35 s at the normal step of 0.1 and 0.0875 s at the short
// step of 0.025.
constexpr double kRefillAfter = 3.5;  // steps from the bursts to the refill
constexpr double kNormalStep = 0.1;
constexpr double kShortStep = 0.025;
constexpr double kMoveGap = 0.001;
constexpr double kShake = 0.05;
constexpr double kShakeDegrees = 15;
// Start position, left of the panel's corner, for a tile that has no tile on the board to slide
// from.
constexpr double kNewTileX = -100;
constexpr double kDropBottom = -200;
constexpr double kDropTick = 1.0 / 60;
constexpr double kDropEndDelay = 0.01;
constexpr int kBannerZ = 100;
constexpr double kBannerIn = 0.5;
constexpr double kBannerBack = 0.1;
constexpr double kBannerHold = 0.7;
constexpr double kBannerSquash = 0.1;

// Packs a cell into one number for the set of burst cells: row 2, column 3 gives 23. Keys are
// unique while columns stay within 0 to 9; column 10 of row 1 would collide with column 0 of row
// 2.
int cellKey(int row, int col) { return row * 10 + col; }

// Gives null while there is no board data, so callers must test the result before using it.
const swapLogic::cell* modelCell(const tileView& tile) {
    const State& s = state();
    return s.SwapData ? swapLogic::getCell(*s.SwapData, tile.row, tile.col) : nullptr;
}

// A tile's point in the space of a node of the board panel's (the panel itself, the clipping
// node): both measure from the panel's lower-left corner.
platform::engine::Vec2 onPanel(const NodePtr& node, double x, double y) {
    return node->pointFromCorner(x, y);
}

void stopSparkle(tileView& tile) {
    if (tile.starObj && tile.starObj->stop) tile.starObj->stop();
    // Gone, so that the next refresh can start a fresh loop for a bonus tile here.
    tile.starObj = nullptr;
}

// The shake of a settling or breaking tile: +15 and -15 degrees and back.
platform::engine::ActionPtr shake() {
    // Three turns of 0.05 s, 0.15 s in all. The last one ends at 0 degrees, so a completed shake
    // leaves the tile upright.
    return act::sequence({act::rotateTo(kShake, kShakeDegrees),
                          act::rotateTo(kShake, -kShakeDegrees), act::rotateTo(kShake, 0)});
}

// An armature played once on `parent` and removed when it completes, with `completed` then;
// nothing (and `completed` at once) when the battle did not load it.
platform::engine::ArmaturePtr playOnce(const char* name, const NodePtr& parent,
                                       platform::engine::Vec2 pos, int z, double speed,
                                       std::function<void()> completed) {
    platform::engine::ArmaturePtr armature;
    if (parent && platform::engine::armatureRegistry().isRegistered(name))
        armature = platform::engine::Armature::create(name);
    // A null parent ends here too. When null is returned, `completed` has already run, so callers
    // use the result just for styling and must not start the follow-up themselves.
    if (!armature) {
        if (completed) completed();
        return nullptr;
    }
    armature->setPosition(pos);
    parent->addChild(armature, z);
    armature->getAnimation().setSpeedScale(speed);
    // The listener is set before the animation starts, so the Complete event cannot come before
    // there is someone to hear it.
    armature->getAnimation().setMovementEventCallFunc(
        [completed = std::move(completed)](platform::engine::Armature& self,
                                           platform::engine::MovementEventType type,
                                           const std::string&) {
            if (type != platform::engine::MovementEventType::Complete) return;
            // Taken before the removal, which may end this listener with its armature.
            const std::function<void()> call = completed;
            self.removeFromParent();
            if (call) call();
        });
    armature->getAnimation().playWithIndex(0, 0);
    return armature;
}

// A call that runs once, when the last of `count` parts is done.
std::function<void()> whenAllDone(std::size_t count, std::function<void()> done) {
    // The counter and the call are shared by all copies of the returned function, so each part can
    // hold its own copy. With a count of 3 the calls leave 2, 1 and 0, and the third runs `done`;
    // a fourth does nothing. A count of 0 means `done` is not run at all, so callers must deal
    // with an empty set first.
    auto left = std::make_shared<std::size_t>(count);
    auto call = std::make_shared<std::function<void()>>(std::move(done));
    return [left, call] {
        if (*left == 0 || --*left > 0 || !*call) return;
        // Moved out and cleared before the call, so re-entry finds nothing to run and whatever
        // `done` captured is released once it returns.
        const std::function<void()> once = std::move(*call);
        *call = nullptr;
        once();
    };
}

// The removal and refill at the given step; the walk resumes at the end when `resume`.
void removeAndRefill(const std::vector<int64_t>& roleList, double step, bool resume) {
    AudioEngine::playEffect(kRemoveSound);
    // The refill hangs on the removal's callback because moveEffect stops the tiles' actions and
    // makes them opaque again, which would spoil bursts still in progress. The callback's bool is
    // not used.
    removeEffect(roleList, step, [step, resume](bool) {
        moveEffect(kMoveGap, step, [resume] {
            if (resume) ::battle::scene::startPlay();
        });
    });
}

// One step of the older drawn selection: tile `index` added, or the release after the last.
void olderSelectStep(std::shared_ptr<const std::vector<conf::Cell>> list, std::size_t index) {
    State& s = state();
    s.cpuSelectHandler = 0;
    // The release takes a step of its own: for three cells, indexes 0 to 2 add tiles and the call
    // with index 3 releases, one full interval after the last tile.
    if (index >= list->size()) {
        // Runs while cpuConnect is still true, so endSelect sees the selection as the computer's;
        // swapping these two lines would change that.
        endSelect();
        s.cpuConnect = false;
        return;
    }
    const conf::Cell cell = (*list)[index];
    if (TilePtr tile = tileAt(cell.row, cell.col)) {
        selectItem(tile);
    } else {
        print("computer link: cell (" + std::to_string(cell.row) + ", " +
              std::to_string(cell.col) + ") is not on the board");
    }
    s.cpuSelectHandler = timers().once([list, index] { olderSelectStep(list, index + 1); },
                                       conf::pveCpuConnectTime);
}

}  // namespace

// ---- Removal and refill -------------------------------------------------------------------------

void pointEffect(int type, const TilePtr& tile, const std::vector<int64_t>& roleList) {
    const NodePtr& panel = state().panel;
    if (!tile || !panel) return;
    std::vector<int64_t> fighters = roleList;
    // An empty list means the caller named nobody, so the fighters are worked out from the type,
    // provided a battle exists and a team is acting. Otherwise the list stays empty and nothing
    // flies.
    if (fighters.empty()) {
        const auto& bf = ::battle::scene::state().bf;
        if (bf && bf->actionTeam) fighters = battle::getEffectUserForSingleType(*bf, type);
    }
    // Tile coordinates are local to the panel, while flyParticles expects world points, hence the
    // transform.
    const platform::engine::Vec2 from = panel->worldTransform().apply({tile->x, tile->y});
    for (int64_t id : fighters)
        flyParticles(type, from, ::battle::scene::getRoleWorldPos(id), {});
}

void explode(int type, const TilePtr& tile, double time, const std::vector<int64_t>& roleList) {
    const NodePtr& panel = state().panel;
    if (!tile || !panel) return;
    // A step of zero or less falls back to normal speed instead of dividing by it.
    const double speed = time > 0 ? kBurstPace / time : 1;
    if (auto burst = playOnce(kBurstArmature, panel, onPanel(panel, tile->x, tile->y), kBurstZ,
                              speed, {})) {
        burst->setScale(kBurstScale);
        armatureBlend(burst);
    }
    const std::weak_ptr<tileView> weak = tile;
    // The particles leave 0.2 s after the burst starts. The tile is held weakly because the board
    // may have dropped it by then.
    timers().once(
        [weak, type, roleList] {
            if (const TilePtr t = weak.lock()) pointEffect(type, t, roleList);
        },
        kParticleDelay);
    // The tile is hidden, not removed: its node is reused by the refill, and moveEffect sets the
    // opacity back to 255.
    if (tile->obj) tile->obj->setOpacity(0);
    stopSparkle(*tile);
}

// Plays the bombs of useBombList one after another, starting from `i`, by scheduling itself for i
// + 1 once each blast has burst its cells. The shared removedList carries the cells already burst
// from bomb to bomb and on to removeEffect, and `func` runs when the index passes the end, which
// for an empty list is at once.
void bombEffect(std::size_t i, double time, std::shared_ptr<BurstCells> removedList,
                std::function<void()> func) {
    const State& s = state();
    if (!s.SwapData || i >= s.SwapData->useBombList.size()) {
        if (func) func();
        return;
    }
    // Copied, because the callbacks below run later, when the list may have changed.
    const swapLogic::usedBomb bomb = s.SwapData->useBombList[i];
    AudioEngine::playEffect(kBombSound);
    const TilePtr tile = tileAt(bomb.row, bomb.col);
    // The blast's first half done: its cells burst, and `time` later the next bomb goes.
    auto blasted = [bomb, time, i, removedList, func] {
        // The bomb's own cell goes first. The tile is tested before the insert, so a missing tile
        // does not mark its cell as burst.
        const TilePtr own = tileAt(bomb.row, bomb.col);
        if (own && removedList->insert(cellKey(bomb.row, bomb.col)).second)
            explode(bomb.type, own, time);
        // The board data is fetched afresh, since it may have been replaced or dropped while the
        // blast played.
        const State& now = state();
        if (now.SwapData) {
            const auto anims = now.SwapData->bombAnimList.find(bomb.id);
            if (anims != now.SwapData->bombAnimList.end()) {
                for (const swapLogic::bombAnim& cell : anims->second) {
                    // The insert both records the cell and tells whether it is new, so a cell
                    // covered by two bombs bursts once, with the first.
                    if (!removedList->insert(cellKey(cell.row, cell.col)).second) continue;
                    if (const TilePtr other = tileAt(cell.row, cell.col))
                        explode(cell.type, other, time);
                }
            }
        }
        timers().once([i, time, removedList, func] { bombEffect(i + 1, time, removedList, func); },
                      time);
    };
    const NodePtr clip = s.clipPanel;
    // With no tile or no clipping node the blast picture is skipped, but the cells still burst and
    // the chain still moves on to the next bomb.
    if (!tile || !clip) {
        blasted();
        return;
    }
    const double angle = getRoateForRoate(bomb.roate);
    const double speed = time > 0 ? kBlastPace / time : 1;
    const platform::engine::Vec2 at = onPanel(clip, tile->x, tile->y);
    // Just one of the two halves carries `blasted`; giving it to both would start the next bomb
    // twice. The halves point in opposite directions: an angle of 0 gives -90 here and +90 below.
    if (auto upper = playOnce(kBlastArmature, clip, at, kBlastUpperZ, speed, std::move(blasted)))
        upper->setRotation(angle - 90);
    if (auto lower = playOnce(kBlastArmature, clip, at, kBlastLowerZ, speed, {}))
        lower->setRotation(angle + 90);
}

void iceBreak(const TilePtr& tile) {
    if (!tile || !tile->obj) return;
    // The action sits on the tile's own node, so a strong pointer in it would form a ring from
    // tile to node to action and back.
    const std::weak_ptr<tileView> weak = tile;
    tile->obj->runAction(act::sequence({shake(), act::callFunc([weak] {
                                            const TilePtr t = weak.lock();
                                            if (!t) return;
                                            if (t->iceObj) t->iceObj->removeFromParent();
                                            t->iceObj = nullptr;
                                        })}));
}

// Works in a fixed order: all bombs, then the ice, then the listed cells that no bomb has burst,
// then a wait of 3.5 steps before callBack(false). The wait is scheduled even if nothing burst, so
// callBack still comes with empty lists or no board data.
void removeEffect(const std::vector<int64_t>& roleList, double time,
                  std::function<void(bool)> callBack) {
    auto burst = std::make_shared<BurstCells>();
    bombEffect(0, time, burst, [roleList, time, burst, callBack = std::move(callBack)] {
        const State& s = state();
        if (s.SwapData) {
            for (const conf::Cell& cell : s.SwapData->iceBreakList)
                if (const TilePtr tile = tileAt(cell.row, cell.col)) iceBreak(tile);
            for (const swapLogic::removeEntry& cell : s.SwapData->removeList) {
                // Skips cells a bomb has already burst, and repeats within removeList, so no cell
                // gets two bursts or two sets of particles.
                if (!burst->insert(cellKey(cell.row, cell.col)).second) continue;
                if (const TilePtr tile = tileAt(cell.row, cell.col))
                    explode(cell.type, tile, time, roleList);
            }
        }
        timers().once(
            [callBack] {
                if (callBack) callBack(false);
            },
            time * kRefillAfter);
    });
}

void moveEffect(double timediff, double movetime, std::function<void()> callBack) {
    for (const TilePtr& tile : everyTile()) {
        if (!tile->obj) continue;
        // Cuts off shakes and slides still running, which would otherwise go on turning or moving
        // the tile after the resets below.
        tile->obj->stopAllActions();
        if (const swapLogic::cell* cell = modelCell(*tile)) setBombEffect(*tile, *cell);
        // A shake cut short can leave the tile tilted, and explode leaves it transparent; both are
        // undone before the tile shows its new contents.
        tile->obj->setRotation(0);
        tile->obj->setOpacity(255);
    }
    // The tiles take on the new board first; the loop below then sets the moved ones back to where
    // they came from and slides them home.
    setData();
    const State& s = state();
    // A copy, because callbacks run from inside the loop can lead to new board data while the
    // entries are still being read.
    const std::vector<swapLogic::moveEntry> moves =
        s.SwapData ? s.SwapData->move : std::vector<swapLogic::moveEntry>{};
    // Needed apart from the loop, since whenAllDone with a count of zero would not call back.
    if (moves.empty()) {
        if (callBack) callBack();
        return;
    }
    const std::function<void()> arrived = whenAllDone(moves.size(), std::move(callBack));
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const swapLogic::moveEntry& entry = moves[i];
        // Tiles keep their cells: the tile looked up is the one at the destination, already
        // showing its new contents, and just its node is displaced and slid.
        const TilePtr tile = tileAt(entry.row, entry.toCol);
        const NodePtr& parent = s.panel;  // the tiles stand on the board panel
        if (!tile || !tile->obj || !parent) {
            print("refill: cell (" + std::to_string(entry.row) + ", " +
                  std::to_string(entry.toCol) + ") is not on the board");
            // A missing tile counts as arrived; otherwise the count would not reach zero and the
            // refill would not finish.
            arrived();
            continue;
        }
        double fromX = kNewTileX;
        // Column 0 marks a tile entering from outside, which starts at x = -100. A source column
        // whose tile is not found uses the same start.
        if (entry.col != 0) {
            if (const TilePtr from = tileAt(entry.row, entry.col)) fromX = from->x;
        }
        tile->obj->setPosition(onPanel(parent, fromX, tile->y));
        // Delays grow by one gap per entry: with a gap of 0.001 s the first waits 0.001 s and the
        // tenth 0.010 s. The arrival is reported after the shake, not at the end of the slide.
        tile->obj->runAction(act::sequence(
            {act::delay(timediff * static_cast<double>(i + 1)),
             act::easeIn(act::moveTo(movetime, onPanel(parent, tile->x, tile->y)), 1), shake(),
             act::callFunc(arrived)}));
    }
}

view::Answer startMoveEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::startMoveEffect>(command);
    if (!payload) return view::Answer::goOn;
    const double step = payload->actionSwap.value_or(false) ? kShortStep : kNormalStep;
    removeAndRefill(payload->roleList.value_or(std::vector<int64_t>{}), step, true);
    // The walk halts here and is resumed by removeAndRefill, which was asked to call startPlay at
    // the end of the refill.
    return view::Answer::stopAction;
}

view::Answer startSuperMoveEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::startSuperMoveEffect>(command);
    if (!payload) return view::Answer::goOn;
    // No resume is asked for, because this handler lets the walk go on at once; a startPlay at the
    // end would be one too many.
    removeAndRefill(payload->roleList.value_or(std::vector<int64_t>{}), kShortStep, false);
    return view::Answer::goOn;
}

// ---- Drop and the no-move banner ----------------------------------------------------------------

void dropEffect(std::function<void()> func2) {
    namespace rnd = platform::engine::random;
    // Keeps the times and end point given to a tile's actions, because the skew ticker and the
    // final placement have to match them.
    struct Fall {
        std::weak_ptr<tileView> tile;
        double rise = 0;  // t1
        double fall = 0;  // t2
        double skew = 0;  // s
        platform::engine::Vec2 end;  // where the fall ends, below the board
    };
    auto falls = std::make_shared<std::vector<Fall>>();
    double longest = 0;
    for (const TilePtr& tile : everyTile()) {
        // The parent is required as well, since the targets are converted into its space.
        if (!tile->obj || !tile->obj->parent()) continue;
        stopSparkle(*tile);
        const int tileX = static_cast<int>(std::floor(tile->x));
        const int x = rnd::intIn(-300, 1000);
        // The cap at 509 keeps the lower bound below 600: a tile at y 300 draws from 350 to 600,
        // one at y 520 from 509 to 600.
        const int y = rnd::intIn(std::min(static_cast<int>(std::floor(tile->y)) + 50, 509), 600);
        // The upper bound is kept above tileX, so the range stays valid when x lies to the left.
        // For a tile at 200, x = 700 gives 200 to 700, while x = -50 gives 200 to 201.
        const int toX = rnd::intIn(tileX, std::max(tileX + 1, x));
        const Node& parent = *tile->obj->parent();
        // Rise and fall each last 0.02 to 0.2 s, and the skew lies between -1 and 1. Braced
        // initialisers are evaluated from left to right, which fixes the order of the seeded
        // draws; plain function arguments would not.
        Fall f{tile, rnd::intIn(100, 1000) / 5000.0, rnd::intIn(100, 1000) / 5000.0,
               rnd::intIn(-20, 20) / 20.0, parent.pointFromCorner(x, kDropBottom)};
        tile->obj->runAction(
            act::sequence({act::easeOut(act::moveTo(f.rise, parent.pointFromCorner(toX, y)), 1),
                           act::easeIn(act::moveTo(f.fall, f.end), 1)}));
        longest = std::max(longest, f.rise + f.fall);
        falls->push_back(f);
    }
    // The skew follows the host clock, not the frames, so a slow frame does not slow it.
    const double start = platform::host::C_CLOCK();
    const platform::engine::TimerHandle ticker = timers().schedule(
        [falls, start](double) {
            const double e = platform::host::C_CLOCK() - start;
            for (const Fall& f : *falls) {
                const TilePtr tile = f.tile.lock();
                if (!tile || !tile->obj || e > f.rise + f.fall) continue;
                // The skew grows through the rise and shrinks through the fall. With rise 0.1,
                // fall 0.2 and skew 0.5, it is 0.25 at 0.05 s, 0.5 at 0.1 s, 0.25 at 0.2 s and 0
                // at 0.3 s.
                const double skew =
                    e < f.rise ? e / f.rise * f.skew : (f.fall - (e - f.rise)) / f.fall * f.skew;
                tile->obj->setSkew(skew, tile->obj->skewY());
            }
        },
        kDropTick);
    // Fires when the longest fall is due to end. With no tiles to drop that time is 0, and func2
    // still runs.
    timers().once(
        [falls, ticker, func2 = std::move(func2)] {
            // The ticker goes first, so that it cannot write another skew after the reset below.
            timers().cancel(ticker);
            for (const Fall& f : *falls) {
                const TilePtr tile = f.tile.lock();
                if (!tile || !tile->obj) continue;
                tile->obj->stopAllActions();
                // A fall that the frames left a hair short of its end still ends there.
                tile->obj->setPosition(f.end);
                tile->obj->setSkew(0, tile->obj->skewY());
            }
            timers().once(
                [func2] {
                    if (func2) func2();
                },
                kDropEndDelay);
        },
        longest);
}

// Shows the two banner halves, then either calls back at once (`nodrop`) or drops the tiles,
// refreshes the board, slides the new tiles in and calls back. Each stage starts from the previous
// one's completion, so `callback` marks the end of the whole run.
void noMoveEffect(std::function<void()> callback, bool nodrop) {
    auto after = [callback = std::move(callback), nodrop] {
        if (nodrop) {
            if (callback) callback();
            return;
        }
        dropEffect([callback] {
            // No sparkle waits at a place before its tile has slid back in.
            setData(true);
            allMoveEffect([callback] {
                // A second refresh, now without the flag, once the tiles are in place, so that
                // what the first one held back can appear.
                setData();
                if (callback) callback();
            });
        });
    };
    const NodePtr panel = state().panel;
    // Without a panel there is no banner, but the rest of the sequence still runs and the caller
    // still gets its callback.
    if (!panel) {
        after();
        return;
    }
    const auto half = [&panel](const std::string& name, std::string_view image, double x,
                               double y) {
        auto sprite = std::make_shared<platform::engine::Sprite>();
        sprite->setName(name);
        sprite->setAnchorPoint(0.5, 0.5);
        sprite->setTexture(std::string(image));
        sprite->setPosition(panel->pointFromCorner(x, y));
        panel->addChild(sprite, kBannerZ);
        return NodePtr(sprite);
    };
    const NodePtr a = half("noMoveA", conf::noMoveA, 740, 300);
    const NodePtr b = half("noMoveB", conf::noMoveB, -100, 250);
    // Each half overshoots by 75 and comes back: this one runs from 740 to 170 and then 245, the
    // other from -100 to 470 and then 395.
    a->runAction(act::sequence(
        {act::easeOut(act::moveTo(kBannerIn, panel->pointFromCorner(170, 300)), 1),
         act::easeIn(act::moveTo(kBannerBack, panel->pointFromCorner(245, 300)), 1)}));
    // Weak, because these pointers are captured by actions running on the sprites themselves.
    const std::weak_ptr<Node> weakA = a;
    const std::weak_ptr<Node> weakB = b;
    // This half times both. After 0.5 + 0.1 + 0.7 = 1.3 s it starts the other's squash and then
    // its own, so the two close together, and `after` runs about 1.4 s from the start.
    b->runAction(act::sequence(
        {act::easeOut(act::moveTo(kBannerIn, panel->pointFromCorner(470, 250)), 1),
         act::easeIn(act::moveTo(kBannerBack, panel->pointFromCorner(395, 250)), 1),
         act::delay(kBannerHold), act::callFunc([weakA] {
             if (const NodePtr on = weakA.lock())
                 on->runAction(act::sequence({act::scaleTo(kBannerSquash, 1, 0),
                                              act::callFunc([weakA] {
                                                  if (const NodePtr gone = weakA.lock())
                                                      gone->removeFromParent();
                                              })}));
         }),
         act::scaleTo(kBannerSquash, 1, 0), act::callFunc([weakB, after = std::move(after)] {
             if (const NodePtr gone = weakB.lock()) gone->removeFromParent();
             after();
         })}));
}

view::Answer updateSwapData(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::updateSwapData>(command);
    // A command without a payload counts as noDrop being false, so the tiles fall.
    const bool noDrop = payload && payload->noDrop.value_or(false);
    // The walk stops with the return below, so the end of the effect has to restart it.
    noMoveEffect([] { ::battle::scene::startPlay(); }, noDrop);
    return view::Answer::stopAction;
}

view::Answer updateSwapData2() {
    noMoveEffect([] { ::battle::scene::startPlay(); }, false);
    return view::Answer::stopAction;
}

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
    const platform::engine::Vec2 to = state().panel->worldTransform().apply({tile->x, tile->y});
    const platform::engine::Vec2 from =
        ::battle::scene::getRoleWorldPos(payload->roleId.value_or(0));
    const std::weak_ptr<tileView> weak = tile;
    // The mark is refreshed on arrival, not now, so it appears as the particles land. The walk
    // does not wait for the flight.
    flyParticles(1, from, to, [weak] {
        if (const TilePtr t = weak.lock()) checkMarkStatus(*t);
    });
    return view::Answer::goOn;
}

// ---- Tutorial dimming ---------------------------------------------------------------------------

view::Answer swapAndConnect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::swapAndConnect>(command);
    const bool noStop = payload && payload->noStop.value_or(false);
    state().guidedCells.clear();
    if (!payload || !payload->cellList) {
        undim();
    } else {
        state().guidedCells = *payload->cellList;
        // Every tile is darkened and flagged first and the listed cells are restored afterwards;
        // the other order would darken the listed ones again.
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
    state().guidedCells.clear();
    undim();
    return view::Answer::goOn;
}

// ---- Computer selection -------------------------------------------------------------------------

double cpuConnectStep(std::size_t length) {
    // An empty path has no per-tile share, and dividing by its length must be avoided.
    if (length == 0) return conf::cpuConnectTime;
    // Long paths are sped up to fit the total of 2 s: 40 cells get at most 0.05 s each. Short ones
    // are held to cpuConnectTime, so they do not crawl.
    return std::min(kCpuPathTime / static_cast<double>(length), conf::cpuConnectTime);
}

void cpuSelectEffect(const std::vector<conf::Cell>& list, int64_t teamId,
                     std::optional<bool> noEnd, double delay) {
    if (list.empty()) {
        print("computer link: an empty path is not drawn");
        return;
    }
    State& s = state();
    // A path still being drawn is dropped first, so two chains of steps cannot select tiles side
    // by side.
    cancelTimer(s.cpuSelectEffectHandler);
    canTouch(false);
    // Marks the selection as the computer's; onSuperConnectSwap accepts a path just while this is
    // set.
    s.cpuConnect = true;
    // The steps outlive this call, so they need a copy instead of the caller's reference.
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
    cpuSelectEffect(*payload->list, 1, payload->noEnd, payload->delay.value_or(0));
    return view::Answer::stopAction;
}

void cancelCpuSelectEffect() {
    // A zero handle means no step or release is waiting; returning here keeps a selection of
    // another kind from being ended by mistake.
    if (!state().cpuSelectEffectHandler) return;
    // Comes before endSelect, so the pending steps are gone and cpuConnect is already false when
    // the selection is released.
    dropCpuSelectEffect();
    endSelect();
    const auto& bf = ::battle::scene::state().bf;
    // Touch was locked when the path began. It is given back only if there is a battle and team 1
    // may swap at this moment.
    canTouch(bf && core::isTeamCanOp(*bf, 1, conf::UserAction::swap));
}

void dropCpuSelectEffect() {
    State& s = state();
    if (!s.cpuSelectEffectHandler) return;
    s.cpuConnect = false;
    cancelTimer(s.cpuSelectEffectHandler);
    onEnd();
}

// The older way of drawing a path. It has its own handle, cpuSelectHandler, so
// cancelCpuSelectEffect does not stop it, and it does not lock touch itself.
void cpuConnectEffect(const std::vector<conf::Cell>& list, double delay) {
    if (list.empty()) {
        print("computer link: an empty path is not drawn");
        return;
    }
    State& s = state();
    cancelTimer(s.cpuSelectHandler);
    s.cpuConnect = true;
    auto path = std::make_shared<const std::vector<conf::Cell>>(list);
    s.cpuSelectHandler =
        timers().once([path] { olderSelectStep(path, 0); }, std::max(delay, 0.0));
}

// ---- Type changes -------------------------------------------------------------------------------

view::Answer swapChangeEffect(view::PlayState&, view::ViewCommand&) {
    State& s = state();
    // Remembers which tiles were squashed, so the same ones are opened again even if typeChange
    // differs by then. Weak, as a tile may go in the meantime.
    std::vector<std::weak_ptr<tileView>> changed;
    if (s.SwapData)
        for (const conf::Cell& cell : s.SwapData->typeChange)
            if (TilePtr tile = tileAt(cell.row, cell.col)) {
                if (tile->obj) tile->obj->runAction(act::scaleTo(kSquash, 0, 1));
                changed.push_back(tile);
            }
    timers().once(
        [changed] {
            setData();
            for (const auto& weak : changed)
                if (const TilePtr tile = weak.lock(); tile && tile->obj)
                    tile->obj->runAction(act::scaleTo(kSquash, 1, 1));
            // Cleared once shown, so that the next type change does not squash these cells again.
            if (state().SwapData) state().SwapData->typeChange.clear();
            // The 0.1 s pause outlasts the 0.07 s opening, so the tiles are due back at full width
            // before the walk resumes.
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
    // A missing list is passed on as an empty path, and a missing `super` as false.
    battle::connectSwap(*bf, payload->list.value_or(swapLogic::Path{}),
                        payload->super.value_or(false));
    return view::Answer::goOn;
}

view::Answer onSuperConnectSwap(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::onSuperConnectSwap>(command);
    const auto& bf = ::battle::scene::state().bf;
    if (!payload || !bf) return view::Answer::goOn;
    // A super link belongs to a running computer selection; one that arrives after the selection
    // was dropped is logged and ignored.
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
            // Locked a second time, in case touch was enabled during the 0.05 s wait.
            canTouch(false);
            ::battle::scene::startPlay();
        },
        kSuperSwapResume);
    return view::Answer::stopAction;
}

}  // namespace battle::swap
