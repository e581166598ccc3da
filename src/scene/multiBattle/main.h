// The team-dungeon map, as a stand-in until it is built: a scene module with its own empty root and
// hooks that record their calls; the one-shot `afterLoadingEnd` of its module runs once the fade
// in has finished. Owns the log; the scene manager drives it.
#pragma once
#include "scene/stubModule.h"

namespace scene::multiBattle::main {

stubModule::Log& log();
sceneManager::SceneModule sceneModule();
void reset();

}  // namespace scene::multiBattle::main
