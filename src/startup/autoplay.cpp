#include "startup/autoplay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "scene/login/serverlist.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/resets.h"
#include "common/template/gamedata.h"
#include "scene/alert.h"
#include "scene/arena.h"
#include "scene/arenaConfirm.h"
#include "scene/arenaResult.h"
#include "scene/friendadd.h"
#include "scene/backList.h"
#include "scene/badgeStreng.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/bigCity.h"
#include "scene/effectPanel.h"
#include "scene/guideDialogue.h"
#include "scene/guidePlot.h"
#include "scene/homepage2.h"
#include "scene/main.h"
#include "scene/newCreate.h"
#include "scene/newGuide.h"
#include "scene/pveJudgeResult.h"
#include "scene/pveResult.h"
#include "scene/sceneManager.h"
#include "scene/team2.h"
#include "scene/teamConfirm.h"
#include "startup/autoplayBattle.h"

namespace autoplay {

namespace {

namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace core = common::system::core;
namespace SceneType = scene::sceneManager::SceneType;
using engine::NodePtr;

// A control as the player knows it: what it is, the screen instance it belongs to (held weakly,
// as above) and a part (the intro's segment, the story's line).
struct Identity {
    std::string what;
    engine::NodeWeak instance;
    long long part = 0;

    bool same(const Identity& other) const {
        const NodePtr mine = instance.lock();
        return what == other.what && part == other.part && mine && mine == other.instance.lock();
    }
};

// How far the route from the hub has come: the campaign's next point, then (when the result
// leads on to the chapter list, as a player with a chapter to go to has it) an arena round.
enum class Leg { wayIn, campaign, afterCampaign, arena, afterArena };

struct Player {
    bool started = false;
    bool playing = false;
    bool finished = false;
    Leg leg = Leg::wayIn;
    double lastBack = -1;  // the clock at the route's last back-key press
    std::string lastScreen;
    // The roots already announced: held weakly, so a new screen at a freed one's address counts.
    std::vector<engine::NodeWeak> announced;
    double clock = 0;  // game seconds seen by the frame entry
    // The control waiting for its tap: what it is, and since when it is ready.
    std::optional<Identity> waiting;
    double readySince = 0;
    std::vector<Identity> tapped;  // the controls tapped
    int dialogueTaps = 0;          // taps on guide dialogues, each line its own
    double lastDialogueTap = -1;
    engine::TimerHandle entry = 0;
};

Player& player() {
    static Player p;
    return p;
}

// A control to tap: what it is (a name and the instance it belongs to) and its node.
struct Target {
    Identity identity;
    NodePtr node;
};

Identity instanceOf(const std::string& what, const NodePtr& instance, long long part = 0) {
    return Identity{what, instance, part};
}

bool wasTapped(const Identity& identity) {
    for (const Identity& done : player().tapped)
        if (done.same(identity)) return true;
    return false;
}

// The node takes touches where a finger would land: visible up to the stage and touch-enabled.
bool takesTouches(const NodePtr& node) {
    if (!node || !node->isRunning() || !node->isTouchEnabled()) return false;
    for (const engine::Node* at = node.get(); at; at = at->parent())
        if (!at->isVisible()) return false;
    return true;
}

void announce(const std::string& screen, const NodePtr& root) {
    Player& p = player();
    if (!root) return;
    for (const engine::NodeWeak& seen : p.announced)
        if (seen.lock() == root) return;
    p.announced.push_back(root);
    p.lastScreen = screen;
    core::print("== at " + screen);
}

bool atHub() {
    return scene::main::isLive() &&
           scene::main::state().subWidget == scene::main::widgetModule("homepage") &&
           scene::homepage2::isOpen();
}

// The screens of the team road: the team confirmation before a campaign battle.
void announceTeamScreens() {
    if (scene::teamConfirm::isOpen())
        announce("the team confirmation", scene::teamConfirm::state().this_);
    if (scene::team2::isOpen()) announce("the team hub", scene::team2::state().this_);
    if (scene::badgeStreng::isOpen() && scene::badgeStreng::state().this_)
        announce("the badge workshop", scene::badgeStreng::state().this_);
}

const std::string& pointName(std::int64_t point) {
    static std::string none;
    static std::string name;
    const common::template_::templateRow* row =
        common::template_::gamedata::row("battlePoint", point);
    if (!row) return none;
    name = row->text("name");
    return name;
}

// The screens of the route from the hub, each announced once per opening.
void announceRoute() {
    namespace chapters = scene::battlequest;
    namespace points = scene::battleChapter;
    Player& p = player();
    if (chapters::isOpen() && chapters::state().mainLineShown &&
        !chapters::state().mainList.empty() && !points::isOpen()) {
        const chapters::MainEntry& newest = chapters::state().mainList.front();
        const bool arriving = chapters::state().holding || chapters::state().arrival;
        announce(arriving ? "the chapter list: chapter " + std::to_string(newest.data.id()) +
                                (newest.newFlag ? " new" : "")
                          : "the chapter list",
                 chapters::state().this_);
    }
    if (points::isOpen() && !points::state().btnList.empty()) {
        announce("the point list: chapter " + std::to_string(points::fields().groupId),
                 points::state().this_);
    }
    if (scene::pveJudgeResult::isOpen())
        announce("the star popup", scene::pveJudgeResult::state().this_);
    if (scene::pveResult::isOpen()) {
        const std::optional<std::int64_t> point = scene::pveResult::state().record.pveId;
        announce("the campaign result: " + (point ? pointName(*point) : std::string()),
                 scene::pveResult::state().this_);
        // The guide may have led the way in (its taps are not the route's).
        if (p.leg == Leg::wayIn || p.leg == Leg::campaign) p.leg = Leg::afterCampaign;
    }
    if (scene::arena::isOpen() && !scene::arena::state().slot.child) {
        announce("the arena", scene::arena::state().this_);
    }
    if (scene::arenaConfirm::isOpen()) {
        announce("the arena confirmation", scene::arenaConfirm::state().this_);
    }
    if (scene::arenaResult::isOpen()) {
        const bool won = scene::arenaResult::state().result.value("succeed", 0) == 1;
        announce(std::string("the arena result: ") + (won ? "won" : "lost"),
                 scene::arenaResult::state().this_);
        if (p.leg == Leg::arena) p.leg = Leg::afterArena;
    }
}

void announceScreens() {
    const std::optional<int> current = scene::sceneManager::currentScene();
    if (current == SceneType::newCreate) {
        announce("the creation screen", scene::newCreate::root());
    }
    if (current == SceneType::newGuide) {
        announce("the first-run intro", scene::newGuide::root());
        if (scene::guidePlot::reading()) announce("the story", scene::guidePlot::root());
    }
    if (atHub()) announce("the hub: home page", scene::main::state().this_);
    announceRoute();
    announceTeamScreens();
}

ui::WidgetPtr boundAt(scene::tool::WidgetDesc& tree, std::string_view path) {
    scene::tool::WidgetDesc* node = tree.at(path);
    return node ? node->obj : nullptr;
}

NodePtr bottomBar(const char* name) {
    return boundAt(scene::main::state().bottomWidget, std::string("bottom_panel/") + name);
}

// A point of the node that a touch reaches: its centre, or else the first of a few points across
// it (a grid cell partly under the grid's sort button is tapped where it shows). None while the
// node is wholly covered (or slides in under another).
std::optional<engine::Vec2> visiblePoint(const engine::Node& node) {
    const engine::Vec2 centre = ui::testing::centreOf(node);
    if (ui::hitTest(centre) == &node) return centre;
    constexpr int kSteps = 4;
    const engine::Rect bounds = node.worldBounds();
    for (int row = 1; row < kSteps; ++row) {
        for (int column = 1; column < kSteps; ++column) {
            const engine::Vec2 point{bounds.x + bounds.width * column / kSteps,
                                     bounds.y + bounds.height * row / kSteps};
            if (ui::hitTest(point) == &node) return point;
        }
    }
    return std::nullopt;
}

// A control of the route once a touch would reach it and it was not tapped in this opening.
std::optional<Target> ready(const std::string& what, const NodePtr& instance, const NodePtr& node,
                            long long part = 0) {
    const Identity identity = instanceOf(what, instance, part);
    if (!takesTouches(node) || wasTapped(identity)) return std::nullopt;
    if (!visiblePoint(*node)) return std::nullopt;
    return Target{identity, node};
}


// The route from the hub: the battle tab, the newest chapter, its new point, team confirmation's
// start, the battle (the battle player's), the star popup and every stage of the result; then,
// when the result leads on to the chapter list, the city's arena, its start, the confirmation's
// start, the battle and the result's back.
std::optional<Target> routeTarget() {
    namespace chapters = scene::battlequest;
    namespace points = scene::battleChapter;
    namespace result = scene::pveResult;
    Player& p = player();
    if (scene::pveJudgeResult::isOpen()) {
        if (!scene::pveJudgeResult::state().mayClose) return std::nullopt;
        const NodePtr layout = boundAt(scene::pveJudgeResult::state().widget, "layout");
        return ready("star popup", layout, layout);
    }
    if (result::isOpen()) {
        if (const scene::tool::WidgetDesc* reward = result::rewardAlert()) {
            const NodePtr ok = reward->at("bg/ok_btn") ? reward->at("bg/ok_btn")->obj : nullptr;
            return ready("first-clear reward", ok, ok);
        }
        if (!result::state().started) return std::nullopt;
        // One tap a stage: it finishes the stage, and the last closes the screen.
        return ready("result", result::state().this_, result::state().this_,
                     result::state().stage);
    }
    if (scene::teamConfirm::isOpen()) {
        const NodePtr begin = boundAt(scene::teamConfirm::state().widget, "bottom_bar/begin");
        return ready("team confirmation start", scene::teamConfirm::state().this_, begin);
    }
    if (points::isOpen()) {
        if (points::state().btnList.empty()) return std::nullopt;
        if (p.leg == Leg::afterCampaign) {
            // The result led back to the point list: the route ends there, with the point it
            // opened (still arriving; the guide after the first point leads on from here).
            std::string opened;
            for (const points::Entry& entry : points::state().btnList) {
                if (entry.newFlag) opened += ", point " + std::to_string(entry.data.id()) + " new";
            }
            p.finished = true;
            p.playing = false;
            core::print("autoplay: at the point list" + opened +
                        "; the unattended player stops");
            return std::nullopt;
        }
        if (points::state().holding || points::state().arrival) return std::nullopt;
        for (const points::Entry& entry : points::state().btnList) {
            if (entry.newFlag) return ready("point", points::state().this_, entry.obj);
        }
        return std::nullopt;
    }
    if (chapters::isOpen() && chapters::state().mainLineShown) {
        if (chapters::state().holding || chapters::state().arrival) return std::nullopt;
        if (p.leg == Leg::afterCampaign) p.leg = Leg::arena;
        if (p.leg == Leg::arena) {
            // Home by the back key, as a player leaves the list: a press a second, as the top
            // handler may be a closed list's, which only takes itself off.
            if (p.clock - p.lastBack >= 1) {
                p.lastBack = p.clock;
                scene::backList::goBackScene();
            }
            return std::nullopt;
        }
        if (chapters::state().mainList.empty()) return std::nullopt;
        return ready("chapter", chapters::state().this_, chapters::state().mainList.front().obj);
    }
    // The offer to follow the opponent after the result: the unattended player declines it.
    if (scene::friendadd::this_()) {
        return ready("follow offer cancel", scene::friendadd::this_(),
                     boundAt(scene::friendadd::widget(), "add_bg/cancel_btn"));
    }
    if (scene::arenaResult::isOpen()) {
        return ready("arena back", scene::arenaResult::state().this_,
                     boundAt(scene::arenaResult::state().widget, "main_panel/back"));
    }
    if (scene::arenaConfirm::isOpen()) {
        return ready("arena start", scene::arenaConfirm::state().this_,
                     boundAt(scene::arenaConfirm::state().widget, "start_btn"));
    }
    if (scene::arena::isOpen() && !scene::arena::state().slot.child) {
        if (p.leg == Leg::afterArena) {
            p.finished = true;
            p.playing = false;
            core::print("autoplay: back at the arena; the unattended player stops");
            return std::nullopt;
        }
        return ready("arena hub start", scene::arena::state().this_,
                     boundAt(scene::arena::state().widget, "main_panel/start_btn"));
    }
    if (scene::bigCity::isOpen() && p.leg == Leg::arena) {
        return ready("arena building", scene::bigCity::state().this_,
                     boundAt(scene::bigCity::state().widget, "city_layout/god_building"));
    }
    if (atHub() && p.leg == Leg::arena) {
        return ready("city", scene::main::state().this_, bottomBar("comm_btn"));
    }
    // The lower bar's battle area leads to the tab after the one it shows (from the team hub home,
    // from home to the campaign): its tap is told apart by that tab.
    const long long tab = scene::main::isLive() ? scene::main::state().nowTab : 0;
    if (atHub() && (p.leg == Leg::wayIn || p.leg == Leg::campaign)) {
        p.leg = Leg::campaign;
        return ready("battle tab", scene::main::state().this_, bottomBar("touch_layout"), tab);
    }
    return std::nullopt;
}

// The guide's raised finger: the picture of the hand the guide draws on the control it points at.
constexpr const char* kGuideHand = "Image/shouzhi01.png";

// The controls the guide's hand points at below the node (the hand is the control's child), on a
// screen's own control or on the copy a guide overlay raises above the screen, in drawing order.
void handsBelow(const NodePtr& node, std::vector<NodePtr>& pointed) {
    for (const NodePtr& child : node->children()) {
        if (!child->isVisible()) continue;
        if (child->texture() == kGuideHand) {
            pointed.push_back(node);
        } else {
            handsBelow(child, pointed);
        }
    }
}

// What the guide points at, as the lines name it: a chapter or point of the lists, the team
// confirmation's start, the hub's battle tab, or else the control's name.
std::string guidedName(const NodePtr& control) {
    namespace chapters = scene::battlequest;
    namespace points = scene::battleChapter;
    if (chapters::isOpen()) {
        for (const chapters::MainEntry& entry : chapters::state().mainList)
            if (entry.obj == control) return "chapter " + std::to_string(entry.data.id());
    }
    if (points::isOpen()) {
        for (const points::Entry& entry : points::state().btnList)
            if (entry.obj == control) return "point " + std::to_string(entry.data.id());
    }
    if (scene::teamConfirm::isOpen() &&
        boundAt(scene::teamConfirm::state().widget, "bottom_bar/begin") == control)
        return "the team confirmation's start";
    if (control->name() == "btn_battle") return "the battle tab";
    return control->name();
}

// A touch at the node's centre lands on it or on one of its parts.
bool touchLandsIn(const NodePtr& node) {
    for (const engine::Node* hit = ui::hitTest(ui::testing::centreOf(*node)); hit;
         hit = hit->parent()) {
        if (hit == node.get()) return true;
    }
    return false;
}

// The guide's own controls, which a new player follows: a dialogue's lines (a tap each, not
// faster than its box takes them), then whatever the guide's hand points at, once a touch reaches
// it. A guide overlay raised together with a dialogue lies over it: only the overlay's copy of
// its control takes a touch then, and the dialogue's lines follow once that is tapped.
std::optional<Target> guideTarget() {
    Player& p = player();
    const NodePtr dialogue = scene::guideDialogue::this_();
    if (dialogue && takesTouches(dialogue) && touchLandsIn(dialogue)) {
        if (p.clock - p.lastDialogueTap < 0.8) return std::nullopt;
        return Target{instanceOf("guide dialogue", dialogue, p.dialogueTaps), dialogue};
    }
    const NodePtr& stage = engine::Director::instance().runningScene();
    if (!stage) return std::nullopt;
    std::vector<NodePtr> pointed;
    handsBelow(stage, pointed);
    for (const NodePtr& control : pointed) {
        if (std::optional<Target> guided = ready("guide hand", control, control)) return guided;
    }
    return std::nullopt;
}

// The next control a new player would tap, when one is ready.
std::optional<Target> nextTarget() {
    if (const NodePtr box = scene::alert::this_()) {
        const ui::WidgetPtr ok = boundAt(scene::alert::widget(), "alert_bg/ok_btn");
        const Identity identity = instanceOf("box", box);
        if (takesTouches(ok) && !wasTapped(identity)) return Target{identity, ok};
        return std::nullopt;  // a box covers the screen
    }
    login::serverlist::State& select = login::serverlist::state();
    if (select.hasRoot && select.startButtonShown) {
        const ui::WidgetPtr start = boundAt(select.widget, "start_btn");
        const Identity identity = instanceOf("start", start);
        if (takesTouches(start) && !wasTapped(identity)) return Target{identity, start};
    }
    if (const NodePtr creation = scene::newCreate::root()) {
        for (const char* control : {"sex/nan/nan_1", "name/random/random_1", "name/sure/sure_1"}) {
            const ui::WidgetPtr node = scene::newCreate::bound(control);
            const Identity identity = instanceOf(control, creation);
            if (wasTapped(identity)) continue;
            if (takesTouches(node)) return Target{identity, node};
            break;  // the controls come in this order
        }
    }
    if (const NodePtr intro = scene::newGuide::root()) {
        const std::optional<int> waiting = scene::newGuide::waitingAfter();
        const ui::WidgetPtr surface = scene::newGuide::panel();
        if (waiting && takesTouches(surface)) {
            const Identity identity = instanceOf("intro", intro, *waiting);
            if (!wasTapped(identity)) return Target{identity, surface};
        }
    }
    if (scene::guidePlot::reading()) {
        const ui::WidgetPtr surface = scene::guidePlot::bound("bg");
        const Identity identity =
            instanceOf("story", scene::guidePlot::root(), scene::guidePlot::currentContent());
        if (takesTouches(surface) && !wasTapped(identity)) return Target{identity, surface};
    }
    if (scene::effectPanel::tapGateOpen()) {
        const NodePtr layer = scene::effectPanel::layer();
        const Identity identity = instanceOf("celebration", layer);
        if (layer && !wasTapped(identity)) return Target{identity, layer};
    }
    // A battle's star popup and result are seen to their end, and the route's last list ends it,
    // before any hand the guide has drawn meanwhile on the hub's bars is followed.
    const bool routeFirst = scene::pveJudgeResult::isOpen() || scene::pveResult::isOpen() ||
                            (player().leg == Leg::afterCampaign && scene::battleChapter::isOpen());
    if (!routeFirst) {
        if (std::optional<Target> guided = guideTarget()) return guided;
    }
    return routeTarget();
}

void tap(const Target& target) {
    Player& p = player();
    p.tapped.push_back(target.identity);
    if (target.identity.what == "guide dialogue") {
        ++p.dialogueTaps;
        p.lastDialogueTap = p.clock;
    }
    if (target.identity.what == "guide hand")
        core::print("== guide points at " + guidedName(target.node));
    const engine::Vec2 at =
        visiblePoint(*target.node).value_or(ui::testing::centreOf(*target.node));
    ui::testing::press(at);
    ui::testing::release(at);
}

void playOnce() {
    Player& p = player();
    const std::optional<Target> target = nextTarget();
    if (!p.playing) return;  // the route ended
    if (!target) {
        p.waiting.reset();
        return;
    }
    if (!p.waiting || !p.waiting->same(target->identity)) {
        p.waiting = target->identity;
        p.readySince = p.clock;
        return;
    }
    if (p.clock - p.readySince < kSettleSeconds) return;
    p.waiting.reset();
    tap(*target);
}

}  // namespace

void look(double elapsed) {
    Player& p = player();
    p.clock += elapsed;
    announceScreens();
    // A battle on the screen is the battle player's.
    if (autoplayBattle::look(p.clock, p.playing)) return;
    if (p.playing) playOnce();
}

void start(bool playerOn) {
    Player& p = player();
    if (p.started) return;
    p.started = true;
    p.playing = playerOn;
    p.entry = engine::Director::instance().scheduler().schedule(look, 0);
}

bool finished() { return player().finished; }

const std::string& lastScreen() { return player().lastScreen; }

void reset() {
    Player& p = player();
    if (p.entry != 0) engine::Director::instance().scheduler().unschedule(p.entry);
    p = Player{};
}

TAVO_RESET(reset);

}  // namespace autoplay
