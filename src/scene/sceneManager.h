// The scene manager, in its headless form: which top-level scene runs (`currentScene`), the switch
// between scenes by `SceneType` id with its 0.5 s fade and lifecycle hooks, and the popups
// (sub scenes) attached to the running scene, which close when that scene ends. Owns the table of
// scene modules and the running id; driven by the start-up flow and every screen that switches.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "popup.h"

namespace scene::sceneManager {

// The scene ids by name; they live with the popup seam, which the handlers speak through.
namespace SceneType = popup::SceneType;

// The fade of a scene switch, in seconds.
inline constexpr double kFadeSeconds = 0.5;

// A popup attached to a scene: its module's name and its `exit`.
struct SubScene {
    std::string module;
    std::function<void()> exit;
};

// A scene module: `create` builds the scene (true when it made a root, the module's `this`); the
// hooks are called by name during the switch. Every id of SceneType starts with an empty module
// that makes a root, until its feature installs its own.
struct SceneModule {
    std::function<bool()> create;
    std::function<void()> enter;
    std::function<void()> enterTransitionFinish;
    std::function<void()> exitTransitionStart;
    std::function<void()> exit;
    bool hasRoot = false;            // `this` is present
    std::vector<SubScene> subScene;  // popups attached while the scene runs
};

// Installs a feature's module for an id of SceneType; false for an id that is not one.
bool setSceneModule(int id, SceneModule module);
// The module of an id, or nothing for an id that is not one of SceneType.
SceneModule* Scene(int id);

std::optional<int> currentScene();
// True while a scene runs and has its root: popups can attach.
bool runningSceneHasRoot();

// Switches to the scene: nothing for the running id or an unknown one. currentScene names the new
// scene at once; the old scene's popups and `exit` run when the fade ends.
void change(int id);

// Attaches a popup to the running scene; false (printed) when the running scene has no root.
bool addSubScene(SubScene popup);
void removeSubScene(const std::string& module);

// No scene, default modules (tests).
void reset();

}  // namespace scene::sceneManager
