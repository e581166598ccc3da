/*
 * Builds the module of a scene that is one empty node and does nothing when its transition ends.
 */
#include "scene/black.h"

namespace scene::black {

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/black";
    module.create = [] {
        return platform::engine::Node::create(platform::engine::NodeKind::Node, "scene/black");
    };
    module.enterTransitionFinish = [] {};
    return module;
}

}  // namespace scene::black
