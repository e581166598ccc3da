// The main hub, as a stand-in until the hub is built: a scene module with its own empty root and
// hooks that record their calls, the first sub-screen choice (`nextSubWidget`, or the one-shot
// `afterLoadingEnd` of its module) and the sub-screen host (`createSubWidget`) that builds one
// sub-screen at a time into the hub's root. Owns those fields and the current sub-screen; the
// scene manager drives it and writes `nextSubWidget` on every switch to it. Screens show its bottom
// bar through `showBottomPanel`.
#pragma once
#include <functional>
#include <optional>

#include "scene/stubModule.h"

namespace scene::main {

struct State {
    // The first sub-screen that enterTransitionFinish opens: 0 home page, 1 chapter list, 3
    // big-city hub, 4 arena result, 5 club, 6 arena.
    int nextSubWidget = 0;
    sceneManager::SubWidgetModule* subWidget = nullptr;
    std::optional<int> openedFirst;  // the first sub-screen the fade in opened (none yet here)
    stubModule::Log log;
};
State& state();

sceneManager::SceneModule sceneModule();

// Exits the current sub-screen at once and records m; then builds m into the hub's root with the
// hub's module as its parent module, calls callback when given, and plays m's entrance unless
// noEffect. With m null it only exits the current sub-screen.
void createSubWidget(sceneManager::SubWidgetModule* m, bool noEffect = false,
                     const std::function<void()>& callback = {});

// Shows the hub's bottom button bar (here: records "showBottomPanel" in the log; the hub and the
// live room's own bar are not built yet).
void showBottomPanel();

void reset();

}  // namespace scene::main
