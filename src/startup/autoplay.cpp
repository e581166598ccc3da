#include "startup/autoplay.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/system/core.h"
#include "login/serverlist.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/effectPanel.h"
#include "scene/guidePlot.h"
#include "scene/homepage2.h"
#include "scene/main.h"
#include "scene/newCreate.h"
#include "scene/newGuide.h"
#include "scene/pveJudgeResult.h"
#include "scene/pveResult.h"
#include "scene/sceneManager.h"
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

struct Player {
    bool started = false;
    bool playing = false;
    bool finished = false;
    std::string lastScreen;
    // The roots already announced: held weakly, so a new screen at a freed one's address counts.
    std::vector<engine::NodeWeak> announced;
    double clock = 0;  // game seconds seen by the frame entry
    // The control waiting for its tap: what it is, and since when it is ready.
    std::optional<Identity> waiting;
    double readySince = 0;
    std::vector<Identity> tapped;  // the controls tapped
    engine::TimerHandle entry = 0;
    // The first stage asked for from the hub, and the hub it was asked from.
    bool stageAsked = false;
    engine::NodeWeak askedFrom;
};

Player& player() {
    static Player p;
    return p;
}

// A control to tap: what it is (a name and the instance it belongs to) and its node (none: the
// back key).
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
}

ui::WidgetPtr boundAt(scene::tool::WidgetDesc& tree, std::string_view path) {
    scene::tool::WidgetDesc* node = tree.at(path);
    return node ? node->obj : nullptr;
}

// The next control a new player would tap, when one is ready.
std::optional<Target> nextTarget() {
    const Player& p = player();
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
    // After the first stage: the star popup, the result's stages and the way home.
    if (scene::pveJudgeResult::isOpen()) {
        scene::pveJudgeResult::State& judge = scene::pveJudgeResult::state();
        const ui::WidgetPtr layout = boundAt(judge.widget, "layout");
        const Identity identity = instanceOf("stars", judge.this_);
        if (judge.mayClose && takesTouches(layout) && !wasTapped(identity))
            return Target{identity, layout};
        return std::nullopt;
    }
    if (scene::pveResult::isOpen() && !scene::effectPanel::layer()) {
        scene::pveResult::State& result = scene::pveResult::state();
        if (const auto* popup = scene::pveResult::rewardAlert()) {
            const scene::tool::WidgetDesc* ok = popup->at("bg/ok_btn");
            const Identity identity = instanceOf("reward", result.this_);
            if (ok && takesTouches(ok->obj) && !wasTapped(identity))
                return Target{identity, ok->obj};
            return std::nullopt;
        }
        // Each tap finishes the running stage; the one at the end closes the result.
        const Identity identity = instanceOf("result", result.this_, result.stage);
        if (result.started && !wasTapped(identity)) return Target{identity, result.this_};
        return std::nullopt;
    }
    // Back from the campaign's lists to the home page: the back key (the point list has no back
    // button), then the home tab where it takes touches.
    if (p.stageAsked && scene::main::isLive() && !atHub()) {
        const NodePtr points =
            scene::battleChapter::isOpen() ? scene::battleChapter::state().this_ : NodePtr();
        const NodePtr chapters =
            scene::battlequest::isOpen() ? scene::battlequest::state().this_ : NodePtr();
        for (const NodePtr& list : {points, chapters}) {
            const Identity identity = instanceOf("back", list);
            if (list && !wasTapped(identity)) return Target{identity, nullptr};
        }
        const ui::WidgetPtr home = boundAt(scene::main::state().tabWidget, "container/btn_home");
        const Identity identity = instanceOf("home", scene::main::state().this_);
        if (takesTouches(home) && !wasTapped(identity)) return Target{identity, home};
    }
    if (scene::effectPanel::tapGateOpen()) {
        const NodePtr layer = scene::effectPanel::layer();
        const Identity identity = instanceOf("celebration", layer);
        if (layer && !wasTapped(identity)) return Target{identity, layer};
    }
    return std::nullopt;
}

void tap(const Target& target) {
    player().tapped.push_back(target.identity);
    if (!target.node) {
        scene::backList::goBackScene();  // the phone's back key
        return;
    }
    const engine::Vec2 at = ui::testing::centreOf(*target.node);
    ui::testing::press(at);
    ui::testing::release(at);
}

void playOnce() {
    Player& p = player();
    if (atHub()) {
        const NodePtr hub = scene::main::state().this_;
        if (!p.stageAsked) {
            // A new player's first battle after the way in: the hub's start of stage 1.
            p.stageAsked = true;
            p.askedFrom = hub;
            core::print("autoplay: at the hub; starting stage 1");
            scene::main::startBattle();
            return;
        }
        if (p.askedFrom.lock() == hub) return;  // the battle has not begun yet
        p.finished = true;
        p.playing = false;
        core::print("autoplay: at the hub again; the unattended player stops");
        return;
    }
    const std::optional<Target> target = nextTarget();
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
