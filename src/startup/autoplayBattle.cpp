#include "startup/autoplayBattle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "battle/newGuide.h"
#include "battle/pve.h"
#include "scene/battle/scene.h"
#include "scene/battle/sceneAuto.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/sceneEnd.h"
#include "scene/battle/sceneGuide.h"
#include "scene/battle/swap.h"
#include "battle/swapLogic.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "platform/engine/touch.h"
#include "platform/resets.h"
#include "scene/sceneManager.h"

namespace autoplayBattle {

namespace {

namespace bscene = battle::scene;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace core = common::system::core;
using engine::NodePtr;
using engine::Vec2;

// What the player is about to do: a name that tells it from the step before, and the act.
struct Step {
    std::string what;
    std::function<void()> act;
};

struct Player {
    engine::NodeWeak announced;  // the battle screen last announced
    std::string waiting;         // the step waiting for its moment, and since when
    double readySince = 0;
    std::string done;            // the last step taken (a step is taken once)
    std::int64_t round = 0;      // the round of the announced battle last reported
};

Player& player() {
    static Player p;
    return p;
}

// The node takes touches where a finger would land: visible up to the stage and touch-enabled.
bool takesTouches(const NodePtr& node) {
    if (!node || !node->isRunning() || !node->isTouchEnabled()) return false;
    for (const engine::Node* at = node.get(); at; at = at->parent())
        if (!at->isVisible()) return false;
    return true;
}

ui::WidgetPtr widgetAt(const std::string& path) {
    bscene::WidgetDesc* node = bscene::state().widget.at(path);
    return node ? node->obj : nullptr;
}

void tapAt(Vec2 world) {
    ui::testing::press(world);
    ui::testing::release(world);
}

Vec2 worldOf(const NodePtr& node, Vec2 local) { return node->worldTransform().apply(local); }

// A tap that auto play would swallow: auto play is off for it and back on after it.
void tapOutsideAuto(Vec2 world) {
    const bool wasAuto = bscene::state().autoFlag;
    if (wasAuto) bscene::autoPlay(false);
    tapAt(world);
    if (wasAuto) bscene::autoPlay(true);
}

bool tutorial(const battle::core::battleField& bf) {
    return battle::pve::stageOf(bf) == nullptr && bf.noAuto && battle::newGuide::guideRound(bf) > 0;
}

// The next thing a new player does on the battle screen, when one is ready.
std::optional<Step> nextStep() {
    bscene::State& s = bscene::state();
    const bscene::GuideState& guide = bscene::guideState();
    const int tips = guide.tipsShown;

    if (bscene::endState().story) {
        bscene::WidgetDesc* bg = s.pointWidget.at("bg");
        if (bg && takesTouches(bg->obj)) {
            const NodePtr node = bg->obj;
            return Step{"story " + std::to_string(bscene::endState().content),
                        [node] { tapAt(ui::testing::centreOf(*node)); }};
        }
        return std::nullopt;
    }
    // A tip is read, then its button pressed: one that holds play, or one that leads on.
    if (bscene::guideTipShown() && (guide.newGuideClosePlay || guide.closeCall)) {
        const ui::WidgetPtr button = widgetAt("guideTip/btn");
        if (takesTouches(button)) {
            return Step{"tip " + std::to_string(tips),
                        [button] { tapAt(ui::testing::centreOf(*button)); }};
        }
    }
    if (guide.clickShown) {
        if (const NodePtr on = guide.clickOn.lock(); on && on->isRunning()) {
            const Vec2 world = worldOf(on, guide.clickAt);
            return Step{"guide hand " + std::to_string(tips) + " " + std::to_string(world.x) +
                            "," + std::to_string(world.y),
                        [world] { tapOutsideAuto(world); }};
        }
    }
    if (const NodePtr on = bscene::damageState().handOn.lock(); on && on->isRunning()) {
        const Vec2 world = worldOf(on, bscene::damageState().handAt);
        return Step{"hand " + std::to_string(tips) + " " + std::to_string(world.x) + "," +
                        std::to_string(world.y),
                    [world] { tapOutsideAuto(world); }};
    }
    // The guide waits for a tap on one enemy.
    if (s.clickRoleId != -1) {
        const auto slot = s.playerToPostion.find(s.clickRoleId);
        const auto view =
            slot == s.playerToPostion.end() ? s.Role.end() : s.Role.find(slot->second);
        if (view != s.Role.end() && view->second && view->second->sprite) {
            const NodePtr target = view->second->sprite->childByName("target");
            if (takesTouches(target)) {
                return Step{"enemy " + std::to_string(tips),
                            [target] { tapOutsideAuto(ui::testing::centreOf(*target)); }};
            }
        }
    }
    const battle::swap::State& board = battle::swap::state();
    if (!board.guidedCells.empty() && board.panelTouch && !board.cpuConnect && !s.autoFlag) {
        std::vector<battle::conf::Cell> cells = board.guidedCells;
        return Step{"link " + std::to_string(tips), [cells] { drawLink(cells); }};
    }
    if (s.bf && !s.autoFlag && !tutorial(*s.bf)) {
        const ui::WidgetPtr button = widgetAt("auto_btn");
        if (takesTouches(button)) {
            return Step{"auto", [button] { tapAt(ui::testing::centreOf(*button)); }};
        }
        if (s.bf->noAuto && s.this_) {
            // The battle hides the button; the player's wish for auto play goes to the switch.
            return Step{"auto switch", [] { bscene::autoPlay(true); }};
        }
    }
    return std::nullopt;
}

void announce() {
    Player& p = player();
    const NodePtr root = bscene::state().this_;
    if (!root || p.announced.lock() == root) return;
    p.announced = root;
    p.waiting.clear();
    p.done.clear();
    p.round = 0;
    core::print("== battle shown: " + battleName());
}

// One line per round the screen plays, so that a long battle is seen to go on.
void reportRound() {
    const auto& bf = bscene::state().bf;
    Player& p = player();
    if (!bf || bf->play.round == p.round) return;
    p.round = bf->play.round;
    core::print("autoplay: " + battleName() + ", round " + std::to_string(p.round) +
                ", battle clock " + std::to_string(static_cast<std::int64_t>(bf->play.time)) +
                " s");
}

}  // namespace

std::string battleName() {
    const auto& bf = bscene::state().bf;
    if (!bf) return "battle";
    if (const auto* stage = battle::pve::stageOf(*bf))
        return "stage " + std::to_string(stage->pveId);
    if (tutorial(*bf)) return "tutorial";
    return "battle";
}

bool look(double clock, bool playerOn) {
    if (scene::sceneManager::currentScene() != popup::SceneType::tvbattleScene ||
        !bscene::state().this_) {
        return false;
    }
    announce();
    reportRound();
    if (!playerOn) return true;
    Player& p = player();
    const std::optional<Step> step = nextStep();
    if (!step || step->what == p.done) {
        p.waiting.clear();
        return true;
    }
    if (p.waiting != step->what) {
        p.waiting = step->what;
        p.readySince = clock;
        return true;
    }
    if (clock - p.readySince < kReadSeconds) return true;
    p.waiting.clear();
    p.done = step->what;
    step->act();
    return true;
}

namespace {

bool neighbours(const battle::conf::Cell& from, const battle::conf::Cell& to) {
    const battle::swap::TilePtr tile = battle::swap::tileAt(from.row, from.col);
    if (!tile || !tile->nextPos) return false;
    for (const battle::conf::Offset& step : *tile->nextPos)
        if (from.row + step.row == to.row && from.col + step.col == to.col) return true;
    return false;
}

// The cells in an order a finger can draw them, each a neighbour of the one before (a guided
// link names its cells as a set); the given order when there is none.
std::vector<battle::conf::Cell> drawable(const std::vector<battle::conf::Cell>& cells) {
    std::vector<battle::conf::Cell> path;
    std::vector<bool> used(cells.size(), false);
    std::function<bool()> extend = [&]() -> bool {
        if (path.size() == cells.size()) return true;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (used[i] || (!path.empty() && !neighbours(path.back(), cells[i]))) continue;
            used[i] = true;
            path.push_back(cells[i]);
            if (extend()) return true;
            path.pop_back();
            used[i] = false;
        }
        return false;
    };
    // A guided link is a handful of cells: the search is small.
    if (cells.size() <= 12 && extend()) return path;
    return cells;
}

}  // namespace

std::vector<battle::conf::Cell> drawLink(const std::vector<battle::conf::Cell>& requested) {
    const battle::swap::State& board = battle::swap::state();
    std::vector<battle::conf::Cell> cells = drawable(requested);
    if (cells.empty() || !board.panel || !board.SwapData) return {};
    for (const battle::conf::Cell& cell : cells)
        if (!battle::swap::tileAt(cell.row, cell.col)) return {};
    // The middle of each side of a tile's hexagon, by direction 1 to 6, in board points.
    constexpr std::array<Vec2, 6> sides{
        {{-23.5, 30.5}, {23.5, 30.5}, {47, 0}, {23.5, -30.5}, {-23.5, -30.5}, {-47, 0}}};
    const auto weightOf = [&board](int row, int col) -> std::optional<int> {
        const battle::swapLogic::cell* cell = battle::swapLogic::getCell(*board.SwapData, row, col);
        if (!cell || cell->type == battle::swapLogic::emptyType || cell->mark) return std::nullopt;
        return cell->connectWeight;
    };
    const auto world = [&board](Vec2 at) { return board.panel->worldTransform().apply(at); };
    // A touch leaning towards a neighbour of a higher link weight starts the link there, and a
    // tile's very centre leans to its first side: the finger goes down inside the first tile,
    // leaning to a side whose neighbour does not take the touch, or the link is drawn from its
    // other end.
    for (int attempt = 0; attempt < 2; ++attempt, std::reverse(cells.begin(), cells.end())) {
        const battle::swap::TilePtr first = battle::swap::tileAt(cells[0].row, cells[0].col);
        const std::optional<int> own = weightOf(cells[0].row, cells[0].col);
        if (!first || !own) continue;
        for (int direction = 1; direction <= 6; ++direction) {
            const auto next = battle::conf::neighbour(first->row, first->col, direction);
            const std::optional<int> other = next ? weightOf(next->row, next->col) : std::nullopt;
            if (other && *other > *own) continue;
            const Vec2 side = sides[static_cast<std::size_t>(direction - 1)];
            ui::testing::press(world({first->x + 0.4 * side.x, first->y + 0.4 * side.y}));
            for (std::size_t i = 1; i < cells.size(); ++i) {
                const battle::swap::TilePtr tile = battle::swap::tileAt(cells[i].row, cells[i].col);
                ui::touchMoved(world({tile->x, tile->y}));
            }
            ui::testing::release();
            return cells;
        }
    }
    return {};
}

void reset() { player() = Player{}; }

TAVO_RESET(reset);

}  // namespace autoplayBattle
