/*
 * Builds a scene root, with a centred text line when the player's data is flagged as low on
 * memory, and runs a stored continuation after the enter transition. The continuation lives in the
 * shared state and has to be set before the transition finishes, because that is the moment it is
 * taken out and scheduled.
 */
#include "scene/battleLoadingScene.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "client/globals.h"
#include "logic/userdata.h"
#include "platform/engine/widget.h"

namespace scene::battleLoadingScene {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::Node;
using platform::engine::NodeKind;

}  // namespace

State& state() {
    static State s;
    return s;
}

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/battleLoadingScene";
    module.create = create;
    module.enterTransitionFinish = enterTransitionFinish;
    return module;
}

sceneManager::NodePtr create() {
    const sceneManager::NodePtr root = Node::create(NodeKind::Node, "scene/battleLoadingScene");
    const sceneManager::NodePtr layer = Node::create(NodeKind::Node, "layer");
    root->addChild(layer);
    if (logic::userdata::data().lowMemory) {
        const auto label = ui::Label::create(kLowMemoryText, kLowMemoryFontSize, "lowMemory");
        label->setFontName(globals::state().DEFAULT_FONT);
        label->setAnchorPoint(0.5, 0.5);
        const globals::ScreenSize& screen = globals::state().Screen;
        label->setPosition(screen.width / 2, screen.height / 2);
        layer->addChild(label);
    }
    return root;
}

void enterTransitionFinish() {
    if (!state().endCall) return;
    // A moved-from std::function has an unspecified value, so the field is cleared explicitly.
    // Both happen before scheduling: a second finish finds nothing to run, and the continuation
    // may store a new endCall.
    std::function<void()> next = std::move(state().endCall);
    state().endCall = nullptr;
    core::performWithDelay(std::move(next), 0);
}

void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace scene::battleLoadingScene
