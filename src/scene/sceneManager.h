// The scene manager: which top-level scene runs (`currentScene`), the switch between scenes by
// `SceneType` id through the engine's 0.5 s fade, with the lifecycle hooks of the scene modules,
// and the popups (sub scenes) attached to the running scene's root, which close when that scene
// ends. Owns the table of scene modules (one record per id, built from each scene unit at load),
// the running id and the container of the latest switch; driven by the start-up flow and every
// screen that switches or opens a popup.
//
// Also the records of the three screen contracts: a scene module, a popup module (sub scene) and
// a sub-screen module that a host screen builds inside one of its nodes.
#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "client/popup.h"

namespace scene::sceneManager {

using platform::engine::NodePtr;
using platform::engine::NodeWeak;

// The scene ids by name; they live with the popup seam, which the handlers speak through.
namespace SceneType = popup::SceneType;

// The fade of a scene switch, in seconds.
inline constexpr double kFadeSeconds = 0.5;

// A popup: its root, built before it is attached, and `exit`, which closes it and takes its root
// off the tree. Exit is safe twice: the scene's end exits the popups still attached.
struct SubSceneModule {
    NodePtr this_;
    std::function<void()> exit;
};

// One attach of a popup to a scene: the module, the popup root it attached and the scene root it
// went onto (both weakly: the popup may have closed and reopened since).
struct SubSceneEntry {
    SubSceneModule* module = nullptr;
    NodeWeak attached;
    NodeWeak sceneRoot;
};

// A top-level scene. `create` builds the scene and answers its root, which the manager keeps in
// `this_` until the root's "exit"; the hooks run on the root's node events. `afterLoadingEnd` is
// the one-shot first sub-screen of the hubs, run by their `enterTransitionFinish` instead of the
// default. `eventHandler` is installed once by the first switch to the module; it is called with
// the root the event belongs to.
struct SceneModule {
    std::string path;  // the unit behind the id ("scene/main")
    NodePtr this_;
    std::function<NodePtr()> create;
    std::function<void()> enter;
    std::function<void()> enterTransitionFinish;
    std::function<void()> exitTransitionStart;
    std::function<void()> exit;
    std::function<void(bool flag)> setTouchEnabled;
    std::function<void()> afterLoadingEnd;
    std::function<void(const NodePtr& root, const std::string& event)> eventHandler;
    std::optional<std::vector<SubSceneEntry>> subScene;  // none until the first attach
};

// A sub-screen: built by its host into one of the host's nodes. `create(parent, parentModule,
// args)` builds it into parent and answers its root (kept in `this_`); parentModule is the host's
// record as the host hands it (the hub hands its SceneModule*), args the host's own further
// arguments. `onEnter` and `onExit` play the entrance and the exit and call their function, when
// given, once done; `exit` gives back everything and is safe when already closed.
struct SubWidgetModule {
    NodePtr this_;
    std::function<NodePtr(const NodePtr& parent, const std::any& parentModule,
                          const std::vector<std::any>& args)>
        create;
    std::function<void(std::function<void()> func)> onEnter;
    std::function<void(std::function<void()> func)> onExit;
    std::function<void()> exit;
    std::function<void(bool flag)> setTouchEnabled;
};

// The module of an id, or null for an id that the table does not hold.
SceneModule* Scene(int id);
// The hubs' one-shot first sub-screen: takes `afterLoadingEnd` of the scene's module, clears it
// and runs it; false when none was set.
bool runAfterLoadingEnd(int id);
// Replaces the module behind an id (tests, and the program's own wrappers of a screen); false for
// an id that is not one of SceneType.
bool setSceneModule(int id, SceneModule module);

std::optional<int> currentScene();
// The container of the latest switch.
const NodePtr& scene();
// The running scene's root, or null while none runs or it has none.
NodePtr runningRoot();
bool runningSceneHasRoot();

// Switches to the scene: nothing for the running id or one the table does not hold. currentScene
// names the new scene at once; the old scene's popups and `exit` run when the fade ends.
void change(int id);

// Attaches the popup's root to the running scene's root at z and records it in that scene's
// `subScene`; printed, with nothing attached, when the running scene has no root.
void addSubScene(SubSceneModule& module, int z);
// Takes every entry of the module out of the running scene's `subScene`.
void removeSubScene(const SubSceneModule& module);

// What the manager needs of the engine's texture cache: the switch drops the textures no node
// uses (the cache's removeUnusedTextures unless a test puts its own; empty, it drops nothing).
struct EngineHooks {
    std::function<void()> removeUnusedTextures;
};
EngineHooks& engineHooks();

// No scene, the table as loaded (tests).
void reset();

}  // namespace scene::sceneManager
