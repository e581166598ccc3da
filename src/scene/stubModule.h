// The stand-in scene modules of the screens that are not built yet: each is a real headless
// record with its own root (an empty node named after its unit) and hooks that only record that
// they were called, so the scene switch, popups and callers run against it. Owns nothing: each
// stub unit keeps its log.
#pragma once
#include <string>
#include <vector>

#include "scene/sceneManager.h"

namespace scene::stubModule {

// The hook calls in order: "create", "enter", "enterTransitionFinish", "exitTransitionStart",
// "exit", "setTouchEnabled true" / "setTouchEnabled false".
struct Log {
    std::vector<std::string> calls;
};

// Which optional hooks the screen's contract has (create and exit it always has).
struct Hooks {
    bool enter = false;
    bool enterTransitionFinish = false;
    bool exitTransitionStart = false;
    bool setTouchEnabled = false;
};
inline constexpr Hooks kLifecycle{true, true, true, false};

sceneManager::SceneModule make(std::string path, Log& log, Hooks hooks = {});

// The hubs' one-shot first sub-screen: takes `afterLoadingEnd` of the scene's module, clears it
// and runs it; false when none was set.
bool runAfterLoadingEnd(int id);

}  // namespace scene::stubModule
