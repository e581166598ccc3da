#include "scene/chat.h"
#include "platform/resets.h"

#include "scene/announce.h"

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
    // The room's ticker: opened on entering and closed as the room starts to leave.
    const auto create = module.create;
    module.create = [create] {
        sceneManager::NodePtr root = create();
        state().root = root;
        return root;
    };
    module.enter = [] {
        state().log.calls.push_back("enter");
        if (const sceneManager::NodePtr root = state().root.lock()) announce::create(root);
    };
    module.exitTransitionStart = [] {
        state().log.calls.push_back("exitTransitionStart");
        announce::stopAnnounce();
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
