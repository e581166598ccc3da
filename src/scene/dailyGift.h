// The daily sign-in, as a stand-in until the screen is built: a scene module with its own empty root whose
// hooks only record their calls. Owns the log of those calls; the scene manager drives it.
#pragma once
#include "scene/stubModule.h"

namespace scene::dailyGift {

::scene::stubModule::Log& log();
::scene::sceneManager::SceneModule sceneModule();
void reset();

}  // namespace scene::dailyGift
