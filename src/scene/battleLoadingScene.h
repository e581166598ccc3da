// The battle loading scene: the backdrop between the battle start and the battle scene, with a
// line telling the player that a low-memory device plays with fewer effects. The battle start
// sets `endCall` (the armature preload, then the switch to the battle) and changes here; it runs
// on the frame after the fade in. Owns `endCall`; the scene manager drives it.
#pragma once
#include <functional>

#include "scene/sceneManager.h"

namespace scene::battleLoadingScene {

inline constexpr const char* kLowMemoryText = "由于内存不足，当前处于低特效模式";
inline constexpr double kLowMemoryFontSize = 30;

struct State {
    std::function<void()> endCall;
};
State& state();

sceneManager::SceneModule sceneModule();

sceneManager::NodePtr create();
void enterTransitionFinish();

void reset();

}  // namespace scene::battleLoadingScene
