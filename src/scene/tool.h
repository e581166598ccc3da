// The shared screen toolkit. This part: the running-scene touch switch, through the scene module
// that the latest scene switch recorded (`MainPackage`). Screens that close over the main hub give
// its bottom bar its touches back with setMainWidgetTouchEnabled(true). Owns `MainPackage`.
#pragma once
#include "scene/sceneManager.h"

namespace scene::tool {

// The scene module recorded by the latest change, or null before the first.
sceneManager::SceneModule* MainPackage();
// Records the module (the scene manager's change calls it).
void registerMainWidget(sceneManager::SceneModule* module);
// Calls setTouchEnabled(flag) of MainPackage; printed when it has none.
void setMainWidgetTouchEnabled(bool flag);

void reset();

}  // namespace scene::tool
