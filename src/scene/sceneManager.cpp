#include "scene/sceneManager.h"
#include "platform/resets.h"

#include <algorithm>
#include <map>

#include "scene/battle/scene.h"
#include "client/bridge.h"
#include "common/system/core.h"
#include "scene/login/createrole.h"
#include "scene/login/qmlogin.h"
#include "scene/login/register.h"
#include "scene/login/scene.h"
#include "scene/login/serverlist.h"
#include "platform/engine/director.h"
#include "platform/engine/texture.h"
#include "scene/alert.h"
#include "scene/alertV2.h"
#include "scene/battleLoadingScene.h"
#include "scene/battlequest.h"
#include "scene/black.h"
#include "scene/chat.h"
#include "scene/dailyGift.h"
#include "scene/fastlogin.h"
#include "scene/loading.h"
#include "scene/main.h"
#include "scene/multiBattle/main.h"
#include "scene/newCreate.h"
#include "scene/newGuide.h"
#include "scene/tips.h"
#include "scene/tool.h"

namespace scene::sceneManager {
namespace {

namespace core = common::system::core;
using platform::engine::Director;
using platform::engine::Node;
using platform::engine::NodeKind;

// The module behind each id, as each scene unit builds it.
std::map<int, SceneModule> loadedTable() {
    std::map<int, SceneModule> table;
    table[SceneType::mainScene] = scene::main::sceneModule();
    table[SceneType::loginScene] = login::scene::sceneModule();
    table[SceneType::chatScene] = scene::chat::sceneModule();
    table[SceneType::fastScene] = scene::fastlogin::sceneModule();
    table[SceneType::multiBattleScene] = scene::multiBattle::main::sceneModule();
    table[SceneType::tvbattleScene] = battle::scene::sceneModule();
    table[SceneType::battlequest] = scene::battlequest::sceneModule();
    table[SceneType::loading] = scene::loading::sceneModule();
    table[SceneType::serverScene] = login::serverlist::sceneModule();
    table[SceneType::black] = scene::black::sceneModule();
    table[SceneType::daily] = scene::dailyGift::sceneModule();
    table[SceneType::createrole] = login::createrole::sceneModule();
    table[SceneType::newCreate] = scene::newCreate::sceneModule();
    table[SceneType::loginqmScene] = login::qmlogin::sceneModule();
    table[SceneType::registerScene] = login::register_::sceneModule();
    table[SceneType::battleLoadingScene] = scene::battleLoadingScene::sceneModule();
    table[SceneType::newGuide] = scene::newGuide::sceneModule();
    // The opening picture story (scene/gamePlot) is built with the screens but has no id: no
    // switch reaches it.
    return table;
}

struct ManagerState {
    std::map<int, SceneModule> modules = loadedTable();
    std::optional<int> currentScene;
    NodePtr scene;
    EngineHooks engine{[] { platform::engine::textureCache().removeUnusedTextures(); }};
};

ManagerState& state() {
    static ManagerState s;
    return s;
}

void call(const std::function<void()>& hook) {
    if (hook) core::xpcall(hook);
}

// The popups of a scene root that ends. An entry is exited unless its module has since opened a
// root other than the one it attached (a box reopened on the next scene during the fade keeps
// living); entries attached to another root of the same module are left for that root's end.
void exitPopupsOf(SceneModule& module, const NodePtr& root) {
    if (!module.subScene) return;
    std::vector<SubSceneEntry> ending;
    std::vector<SubSceneEntry> kept;
    for (SubSceneEntry& entry : *module.subScene) {
        const NodePtr attachedTo = entry.sceneRoot.lock();
        if (attachedTo && attachedTo != root) {
            kept.push_back(std::move(entry));
        } else {
            ending.push_back(std::move(entry));
        }
    }
    if (kept.empty()) {
        module.subScene.reset();
    } else {
        module.subScene = std::move(kept);
    }
    for (const SubSceneEntry& entry : ending) {
        SubSceneModule* popup = entry.module;
        const NodePtr attached = entry.attached.lock();
        if (popup->this_ && popup->this_ != attached) continue;
        call(popup->exit);
    }
}

// The lifecycle dispatcher of a module, called for the events of one of its roots. A root's
// "exit" that arrives after the module made a newer root (a switch back within the fade) leaves
// the module's hooks and `this_` alone: it would release the scene that is running.
void dispatch(int id, const NodePtr& root, const std::string& event) {
    SceneModule* module = Scene(id);
    if (!module) return;
    const bool current = module->this_ == root;
    if (event == "exit") exitPopupsOf(*module, root);
    if (!current) return;
    if (event == "enter") call(module->enter);
    if (event == "enterTransitionFinish") call(module->enterTransitionFinish);
    if (event == "exitTransitionStart") call(module->exitTransitionStart);
    if (event == "exit") {
        call(module->exit);
        // The hook may have switched back to this scene, which made a new root.
        if (module->this_ == root) module->this_.reset();
    }
}

}  // namespace

SceneModule* Scene(int id) {
    auto found = state().modules.find(id);
    return found == state().modules.end() ? nullptr : &found->second;
}

bool runAfterLoadingEnd(int id) {
    SceneModule* module = Scene(id);
    if (!module || !module->afterLoadingEnd) return false;
    const std::function<void()> once = std::move(module->afterLoadingEnd);
    module->afterLoadingEnd = nullptr;
    core::xpcall(once);
    return true;
}

bool setSceneModule(int id, SceneModule module) {
    SceneModule* slot = Scene(id);
    if (!slot) return false;
    *slot = std::move(module);
    return true;
}

std::optional<int> currentScene() { return state().currentScene; }

const NodePtr& scene() { return state().scene; }

NodePtr runningRoot() {
    if (!state().currentScene) return nullptr;
    const SceneModule* module = Scene(*state().currentScene);
    return module ? module->this_ : nullptr;
}

bool runningSceneHasRoot() { return runningRoot() != nullptr; }

void change(int id) {
    if (state().currentScene == id) return;
    SceneModule* next = Scene(id);
    if (!next) return;
    const std::optional<int> previous = state().currentScene;
    tool::registerMainWidget(next);
    if (!next->eventHandler) {
        next->eventHandler = [id](const NodePtr& root, const std::string& event) {
            dispatch(id, root, event);
        };
    }
    state().scene = Node::create(NodeKind::Scene, next->path);
    Director::instance().replaceScene(state().scene, kFadeSeconds);
    if (state().engine.removeUnusedTextures) call(state().engine.removeUnusedTextures);
    NodePtr root;
    if (next->create) core::xpcall([&] { root = next->create(); });
    next->this_ = root;
    if (id == SceneType::mainScene)
        scene::main::state().nextSubWidget = previous == SceneType::chatScene ? 3 : 0;
    if (root) {
        const NodeWeak bound = root;
        const auto handler = next->eventHandler;
        root->setEventHandler([bound, handler](const std::string& event) {
            if (const NodePtr held = bound.lock()) handler(held, event);
        });
        state().scene->addChild(root);
    } else {
        core::print("change: the scene", id, "made no root");
    }
    bridge::clearColor();
    state().currentScene = id;
    tips::exit();
    alert::closeNotice();  // the notice stands in a scene of its own, which is replaced too
}

void addSubScene(SubSceneModule& module, int z) {
    const NodePtr root = runningRoot();
    if (!root) {
        core::print("addSubScene: the running scene has no root; currentScene",
                    state().currentScene);
        return;
    }
    if (module.this_) root->addChild(module.this_, z);
    SceneModule* running = Scene(*state().currentScene);
    if (!running->subScene) running->subScene.emplace();
    running->subScene->push_back(SubSceneEntry{&module, module.this_, root});
}

void removeSubScene(const SubSceneModule& module) {
    if (!runningSceneHasRoot()) return;
    SceneModule* running = Scene(*state().currentScene);
    if (!running->subScene) return;
    std::erase_if(*running->subScene,
                  [&](const SubSceneEntry& entry) { return entry.module == &module; });
}

EngineHooks& engineHooks() { return state().engine; }

void reset() { state() = ManagerState{}; }

TAVO_RESET_LATE(reset);

}  // namespace scene::sceneManager
