/*
 * Shows an animation between two scenes and holds one request record for a battle report. create
 * starts with isLoaded false, and enterTransitionFinish hands on the stored okCall and sets the
 * flag. Sending a report and both kinds of answer go through waiting(), so they act on the same
 * record with the same settings.
 */
#include "scene/loading.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "client/globals.h"
#include "platform/engine/armature.h"
#include "scene/main.h"

namespace scene::loading {
namespace {

namespace core = common::system::core;
using platform::engine::Node;
using platform::engine::NodeKind;
using sceneManager::NodePtr;

struct Loading {
    State state;
    kit::Request report;  // the battle report waiting for its answer
};

Loading& loading() {
    static Loading l;
    return l;
}

// Nothing more to wait for: the hub, on its home page.
void toTheHub() {
    // The hub's callback is set before the change of scene, so it is in place when the hub
    // finishes loading.
    if (sceneManager::SceneModule* hub = sceneManager::Scene(sceneManager::SceneType::mainScene)) {
        hub->afterLoadingEnd = [] { main::createSubWidget(main::widgetModule("homepage")); };
    }
    sceneManager::change(sceneManager::SceneType::mainScene);
}

// Sets the options on every use, so no caller depends on an earlier call having prepared the
// record.
kit::Request& waiting() {
    kit::Request& request = loading().report;
    request.spinner = false;  // the scene's own animation shows the wait
    request.afterBox = toTheHub;
    return request;
}

}  // namespace

State& state() { return loading().state; }

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/loading";
    module.create = create;
    module.enterTransitionFinish = enterTransitionFinish;
    module.exit = exit;
    return module;
}

NodePtr create() {
    const NodePtr root = Node::create(NodeKind::Node, "scene/loading");
    if (const auto armature = platform::engine::Armature::create(kArmature)) {
        armature->getAnimation().playWithIndex(0);
        const globals::ScreenSize& screen = globals::state().Screen;
        armature->setPosition(screen.width / 2, screen.height / 2);
        root->addChild(armature);
    } else {
        // A missing armature is only logged; the scene still opens, without an animation.
        core::print("loading: no armature", kArmature);
    }
    state().isLoaded = false;
    return root;
}

void enterTransitionFinish() {
    if (state().okCall) {
        // Moved out and then cleared, so one okCall runs for one entry only; a moved-from
        // std::function is not guaranteed to be empty.
        std::function<void()> next = std::move(state().okCall);
        state().okCall = nullptr;
        core::performWithDelay(std::move(next), 0);
    }
    state().isLoaded = true;
}

void exit() { kit::exit(loading().report); }

void sendReport(const std::string& name, const std::function<void()>& transmit) {
    kit::send(waiting(), name, transmit);
}

kit::Arrival reportAnswered() { return kit::answered(waiting()); }

kit::Arrival reportUnreadable() { return kit::unreadable(waiting()); }

const kit::Request& report() { return loading().report; }

// Ends the wait as exit does, and also drops an okCall that has not run.
void reset() {
    kit::exit(loading().report);
    loading().state = State{};
}

TAVO_RESET(reset);

}  // namespace scene::loading
