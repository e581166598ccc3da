// The blank scene: an empty backdrop, for example while the player is asked whether to resume an
// unfinished battle. Owns nothing beyond its module; the scene manager drives it.
#pragma once
#include "scene/sceneManager.h"

namespace scene::black {

sceneManager::SceneModule sceneModule();

}  // namespace scene::black
