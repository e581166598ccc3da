#include "scene/multiBattle/main.h"
#include "platform/resets.h"

namespace scene::multiBattle::main {

stubModule::Log& log() {
    static stubModule::Log l;
    return l;
}

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module = stubModule::make("scene/multiBattle/main", log(),
                                                        stubModule::kLifecycle);
    module.enterTransitionFinish = [] {
        log().calls.push_back("enterTransitionFinish");
        sceneManager::runAfterLoadingEnd(sceneManager::SceneType::multiBattleScene);
    };
    return module;
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::multiBattle::main
