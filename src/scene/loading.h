// The loading scene: an empty backdrop with the small loading animation at the screen centre, a
// scene of its own so that the previous scene's textures can go before the next is built. A caller
// changes to it and either sets `okCall` (run once the fade into it has finished) or, when
// `isLoaded` is already true, goes on at once. Owns `okCall` and `isLoaded`; the scene manager
// drives it. The animation is registered at the game start (scene/tool's loadAnim).
#pragma once
#include <functional>
#include <string>

#include "scene/sceneManager.h"

namespace scene::loading {

inline constexpr const char* kArmature = "loadingmini2";

struct State {
    std::function<void()> okCall;
    bool isLoaded = false;  // the fade in has finished; stays true after leaving, until create
};
State& state();

sceneManager::SceneModule sceneModule();

sceneManager::NodePtr create();
void enterTransitionFinish();

void reset();

}  // namespace scene::loading
