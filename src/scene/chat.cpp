#include "scene/chat.h"
#include "platform/resets.h"

namespace scene::chat {

State& state() {
    static State s;
    return s;
}

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module =
        stubModule::make("scene/chat", state().log, {true, false, true, true});
    module.enterTransitionFinish = [] {
        state().log.calls.push_back("enterTransitionFinish");
        stubModule::runAfterLoadingEnd(sceneManager::SceneType::chatScene);
    };
    return module;
}

void showTable() { state().log.calls.push_back("showTable"); }
void enterPve() { state().log.calls.push_back("enterPve"); }
void enterCoupePve() { stubModule::record(state().log, "enterCoupePve"); }
void hideVideo() { stubModule::record(state().log, "hideVideo"); }

void hideBottom() { stubModule::record(state().log, "hideBottom"); }

void showBottom() { stubModule::record(state().log, "showBottom"); }

void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace scene::chat
