// The loading scene: an empty backdrop with the small loading animation at the screen centre, a
// scene of its own so that the previous scene's textures can go before the next is built. A caller
// changes to it and either sets `okCall` (run once the fade into it has finished) or, when
// `isLoaded` is already true, goes on at once. Owns `okCall`, `isLoaded` and the animation seam;
// the scene manager drives it.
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

// What the scene needs of the engine's armatures: make one by its registered name and play a
// movement by index. Until the engine's armatures are filled in, an empty node of the armature
// kind stands in and the index played is kept in its user data under kPlayedIndex.
inline constexpr const char* kPlayedIndex = "playedIndex";
struct ArmatureHooks {
    std::function<sceneManager::NodePtr(const std::string& name)> create;
    std::function<void(const sceneManager::NodePtr& armature, int index)> playWithIndex;
};
ArmatureHooks& armatureHooks();

sceneManager::SceneModule sceneModule();

sceneManager::NodePtr create();
void enterTransitionFinish();

void reset();

}  // namespace scene::loading
