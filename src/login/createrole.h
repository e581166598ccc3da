// The character creation screen (no flow switches to it), as a stand-in until the screen is built: a scene module with its own empty root whose
// hooks only record their calls. Owns the log of those calls; the scene manager drives it.
#pragma once
#include "scene/stubModule.h"

namespace login::createrole {

::scene::stubModule::Log& log();
::scene::sceneManager::SceneModule sceneModule();
void reset();

}  // namespace login::createrole
