// The daily sign-in, as a stand-in until the screen is built: a scene module with its own empty root whose
// hooks only record their calls, and the sign-in day it is to show, which the gift handler sets
// before it switches to the scene. Owns the log of those calls and the day; the scene manager
// drives it.
#pragma once
#include <cstdint>

#include "scene/stubModule.h"

namespace scene::dailyGift {

::scene::stubModule::Log& log();
// The sign-in day the scene shows (0 until set).
std::int64_t& day();
::scene::sceneManager::SceneModule sceneModule();
void reset();

}  // namespace scene::dailyGift
