#include "scene/sceneManager.h"

#include <algorithm>
#include <map>

#include "common/system/core.h"
#include "scene/alert.h"
#include "scene/alertV2.h"
#include "scene/tips.h"

namespace scene::sceneManager {
namespace {

namespace core = common::system::core;

const int kSceneIds[] = {
    SceneType::mainScene,
    SceneType::loginScene,
    SceneType::chatScene,
    SceneType::fastScene,
    SceneType::multiBattleScene,
    SceneType::tvbattleScene,
    SceneType::battlequest,
    SceneType::loading,
    SceneType::serverScene,
    SceneType::black,
    SceneType::daily,
    SceneType::createrole,
    SceneType::newCreate,
    SceneType::loginqmScene,
    SceneType::registerScene,
    SceneType::battleLoadingScene,
    SceneType::newGuide,
};

SceneModule emptyModule() {
    SceneModule module;
    module.create = [] { return true; };
    return module;
}

struct ManagerState {
    std::map<int, SceneModule> modules;
    std::optional<int> currentScene;
    ManagerState() {
        for (int id : kSceneIds) modules[id] = emptyModule();
    }
};

ManagerState& state() {
    static ManagerState s;
    return s;
}

void call(const std::function<void()>& hook) {
    if (hook) core::xpcall(hook);
}

// The end of the old scene's fade: its popups first, then its own exit; its root goes.
void endScene(int id) {
    SceneModule* module = Scene(id);
    if (!module) return;
    std::vector<SubScene> popups = std::move(module->subScene);
    module->subScene.clear();
    for (const SubScene& popup : popups) call(popup.exit);
    call(module->exit);
    // The root of a scene that is running again (changed back during the fade) stays.
    if (state().currentScene != id) module->hasRoot = false;
    alertV2::containerEnded(id);
}

}  // namespace

bool setSceneModule(int id, SceneModule module) {
    auto found = state().modules.find(id);
    if (found == state().modules.end()) return false;
    found->second = std::move(module);
    return true;
}

SceneModule* Scene(int id) {
    auto found = state().modules.find(id);
    return found == state().modules.end() ? nullptr : &found->second;
}

std::optional<int> currentScene() { return state().currentScene; }

bool runningSceneHasRoot() {
    if (!state().currentScene) return false;
    const SceneModule* module = Scene(*state().currentScene);
    return module && module->hasRoot;
}

void change(int id) {
    if (state().currentScene == id) return;
    SceneModule* next = Scene(id);
    if (!next) return;
    const std::optional<int> previous = state().currentScene;
    if (previous) {
        if (SceneModule* old = Scene(*previous)) call(old->exitTransitionStart);
    }
    bool made = false;
    if (next->create) core::xpcall([&] { made = next->create(); });
    next->hasRoot = made;
    call(next->enter);
    state().currentScene = id;
    tips::exit();
    alert::closeNotice();  // the notice's own scene is replaced too
    core::performWithDelay(
        [previous, id] {
            if (previous) endScene(*previous);
            if (SceneModule* module = Scene(id)) call(module->enterTransitionFinish);
        },
        kFadeSeconds);
}

bool addSubScene(SubScene popup) {
    if (!runningSceneHasRoot()) {
        core::print("addSubScene: the running scene has no root", state().currentScene);
        return false;
    }
    Scene(*state().currentScene)->subScene.push_back(std::move(popup));
    return true;
}

void removeSubScene(const std::string& module) {
    if (!runningSceneHasRoot()) return;
    std::erase_if(Scene(*state().currentScene)->subScene,
                  [&](const SubScene& popup) { return popup.module == module; });
}

void reset() { state() = ManagerState{}; }

}  // namespace scene::sceneManager
