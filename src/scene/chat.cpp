#include "scene/chat.h"
#include "platform/resets.h"

#include <string>

#include "scene/guide/openFunction.h"
#include "logic/event.h"
#include "scene/announce.h"
#include "scene/battlequest.h"
#include "scene/coupePveConfirm.h"
#include "scene/pveJudgeResult.h"
#include "scene/pveResult.h"

namespace scene::chat {

namespace {
constexpr int kPaneButtonStep = 601;  // SECOND_PVE_PVEOPEN_BTN
}  // namespace

State& state() {
    static State s;
    return s;
}

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module =
        stubModule::make("scene/chat", state().log, {true, false, true, true});
    module.enterTransitionFinish = [] {
        state().log.calls.push_back("enterTransitionFinish");
        sceneManager::runAfterLoadingEnd(sceneManager::SceneType::chatScene);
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
    // The adventure pane and the chapter list in it close with the room.
    const auto exit = module.exit;
    module.exit = [exit] {
        exit();
        battlequest::exit();
        if (state().pane) state().pane->removeFromParent();
        state().pane.reset();
    };
    module.exitTransitionStart = [] {
        state().log.calls.push_back("exitTransitionStart");
        announce::stopAnnounce();
    };
    return module;
}

bool isOpen() {
    const sceneManager::SceneModule* room = sceneManager::Scene(sceneManager::SceneType::chatScene);
    return room != nullptr && room->this_ != nullptr;
}

void showTable() { state().log.calls.push_back("showTable"); }
void hideTable() { state().log.calls.push_back("hideTable"); }

namespace {

// The screens of the pane draw their own title bar across the room's top band, where the ticker
// stands: the ticker is lifted off while the pane shows and comes back when it goes.
void liftTicker(bool lifted) {
    const sceneManager::NodePtr root = state().root.lock();
    if (root && announce::tickerParent() == root) announce::setBandLifted(lifted);
}

// The pane itself, made on the room's root when missing; null while the room does not stand.
sceneManager::NodePtr showPane() {
    State& s = state();
    const sceneManager::NodePtr root = s.root.lock();
    if (!root) return nullptr;
    if (!s.pane) {
        s.pane = platform::engine::Node::create(platform::engine::NodeKind::Node, "pve_pane");
        root->addChild(s.pane);
    }
    s.pane->setVisible(true);
    liftTicker(true);
    return s.pane;
}

}  // namespace

namespace {

// The chapter list in the pane, in the view.
void openList(bool mainLine) {
    battlequest::setZhuxian(mainLine);
    battlequest::state().topBarOffSet = -30;
    battlequest::create(state().pane,
                        std::any(sceneManager::Scene(sceneManager::SceneType::chatScene)), true,
                        90);
    battlequest::onEnter();
}

}  // namespace

void enterPve() {
    State& s = state();
    s.log.calls.push_back("enterPve");
    if (!showPane()) return;
    if (battlequest::isOpen()) return;
    openList(true);
}

void battleTouch() {
    stubModule::record(state().log, "battleTouch");
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kPaneButtonStep));
    if (!guide::openFunction::isGuideFinished(kPaneButtonStep)) return;
    if (!battlequest::isOpen()) {
        enterPve();
        return;
    }
    if (!battlequest::state().slot.child) {
        const bool mainLine = !battlequest::state().mainLineShown;
        battlequest::exit();
        if (showPane()) openList(mainLine);
        return;
    }
    battlequest::createSubWidget(nullptr);
}

// The lobby is made once in the pane; a lobby already open there becomes the guest's.
void enterCoupePve() {
    State& s = state();
    s.log.calls.push_back("enterCoupePve");
    if (!showPane()) return;
    if (!coupePveConfirm::isOpen()) {
        coupePveConfirm::create(
            s.pane, std::any(sceneManager::Scene(sceneManager::SceneType::chatScene)), true, 90.0);
    }
    coupePveConfirm::onEnter();
}

void exitCoupe() {
    state().log.calls.push_back("exitCoupe");
    if (state().pane) state().pane->setVisible(false);
    liftTicker(false);
    coupePveConfirm::exit();
}
void hideVideo() { stubModule::record(state().log, "hideVideo"); }

void hideBottom() { stubModule::record(state().log, "hideBottom"); }

void showBottom() { stubModule::record(state().log, "showBottom"); }

void enterPveResult() {
    stubModule::record(state().log, "enterPveResult");
    pveJudgeResult::create(pveResult::state().info, [] {
        const sceneManager::NodePtr pane = showPane();
        if (!pane) return;
        pveResult::create(pane, std::any(sceneManager::Scene(sceneManager::SceneType::chatScene)),
                          true);
        pveResult::onEnter();
    });
}

void onExitPve() {
    stubModule::record(state().log, "onExitPve");
    if (battlequest::isOpen()) battlequest::exit();
    if (state().pane) state().pane->removeFromParent();
    state().pane = nullptr;
    liftTicker(false);
}

void afterPveAlbumCheck() { stubModule::record(state().log, "afterPveAlbumCheck"); }

void clearPrivateList() { stubModule::record(state().log, "clearPrivateList"); }
void selectPrivateTab() { stubModule::record(state().log, "selectPrivateTab"); }
void addPrivateMessage(const Json& message) {
    stubModule::record(state().log, "addPrivateMessage", {message});
}

void rebuild() { stubModule::record(state().log, "rebuild"); }
void onGetRoomMember(const Json& rows) { stubModule::record(state().log, "onGetRoomMember", {rows}); }
void onGetRoomList() { stubModule::record(state().log, "onGetRoomList"); }
void onPushRoomList() { stubModule::record(state().log, "onPushRoomList"); }
void enterGameRoom() { stubModule::record(state().log, "enterGameRoom"); }
void onRoomTaskState(const Json& taskState, const Json& todayTaskCnt) {
    stubModule::record(state().log, "onRoomTaskState", {taskState, todayTaskCnt});
}

void checkDownload(const platform::engine::NodePtr& slot, std::int64_t charId) {
    stubModule::record(state().log, "checkDownload", {charId});
    auto widget = std::dynamic_pointer_cast<platform::engine::ui::Widget>(slot);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener(
        [charId](platform::engine::ui::TouchEvent event, const platform::engine::ui::Touch&) {
            if (event == platform::engine::ui::TouchEvent::releaseUp)
                stubModule::record(state().log, "openProfile", {charId});
        });
}
void initRoomList(bool ask, bool refresh) {
    stubModule::record(state().log, "initRoomList", {ask, refresh});
}
void createMultiBattleRoom() { stubModule::record(state().log, "createMultiBattleRoom"); }
void enterMultiBattleRoom(const logic::multiBattle::Setting& setting) {
    stubModule::record(state().log, "enterMultiBattleRoom",
                       {logic::multiBattle::toJson(setting, true)});
}
void onFloatChat() { stubModule::record(state().log, "onFloatChat"); }
widget::scrollList::Host scrollHost() {
    widget::scrollList::Host host;
    // The room's scroll hooks are its own; the stand-in has none.
    return host;
}
void updateCharRankList() { stubModule::record(state().log, "updateCharRankList"); }

void reset() {
    if (state().pane) state().pane->removeFromParent();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::chat
