#include "scene/loading.h"

#include "common/system/core.h"
#include "globals.h"

namespace scene::loading {
namespace {

namespace core = common::system::core;
using platform::engine::Node;
using platform::engine::NodeKind;
using sceneManager::NodePtr;

ArmatureHooks standIn() {
    ArmatureHooks hooks;
    hooks.create = [](const std::string& name) { return Node::create(NodeKind::Armature, name); };
    hooks.playWithIndex = [](const NodePtr& armature, int index) {
        armature->setUserData(kPlayedIndex, index);
    };
    return hooks;
}

struct Loading {
    State state;
    ArmatureHooks hooks = standIn();
};

Loading& loading() {
    static Loading l;
    return l;
}

}  // namespace

State& state() { return loading().state; }
ArmatureHooks& armatureHooks() { return loading().hooks; }

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/loading";
    module.create = create;
    module.enterTransitionFinish = enterTransitionFinish;
    return module;
}

NodePtr create() {
    const NodePtr root = Node::create(NodeKind::Node, "scene/loading");
    const ArmatureHooks& hooks = armatureHooks();
    const NodePtr armature = hooks.create ? hooks.create(kArmature) : nullptr;
    if (armature) {
        if (hooks.playWithIndex) hooks.playWithIndex(armature, 0);
        const globals::ScreenSize& screen = globals::state().Screen;
        armature->setPosition(screen.width / 2, screen.height / 2);
        root->addChild(armature);
    } else {
        core::print("loading: no armature", kArmature);
    }
    state().isLoaded = false;
    return root;
}

void enterTransitionFinish() {
    if (state().okCall) {
        std::function<void()> next = std::move(state().okCall);
        state().okCall = nullptr;
        core::performWithDelay(std::move(next), 0);
    }
    state().isLoaded = true;
}

void reset() { loading() = Loading{}; }

}  // namespace scene::loading
