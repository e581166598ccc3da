#include "scene/loading.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "client/globals.h"
#include "platform/engine/armature.h"

namespace scene::loading {
namespace {

namespace core = common::system::core;
using platform::engine::Node;
using platform::engine::NodeKind;
using sceneManager::NodePtr;

struct Loading {
    State state;
};

Loading& loading() {
    static Loading l;
    return l;
}

}  // namespace

State& state() { return loading().state; }

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/loading";
    module.create = create;
    module.enterTransitionFinish = enterTransitionFinish;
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

TAVO_RESET(reset);

}  // namespace scene::loading
