#include "scene/fastlogin.h"
#include "platform/resets.h"

namespace scene::fastlogin {

State& state() {
    static State s;
    return s;
}

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/fastlogin";
    module.create = [] {
        return platform::engine::Node::create(platform::engine::NodeKind::Node, "scene/fastlogin");
    };
    module.exit = exit;
    return module;
}

void exit() { state().fast.reset(); }

void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace scene::fastlogin
