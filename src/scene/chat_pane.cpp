// The room scene's adventure pane and the operations whose full forms come with the room's other
// parts (the media feed, the album and member panels, the tables, the tasks):
// until then the pane opens the campaign lists it hosts and the
// rest records its calls in the scene's log or does nothing.
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <string>

#include "logic/event.h"
#include "logic/roomAction.h"
#include "scene/albumEffect.h"
#include "scene/announce.h"
#include "scene/battlequest.h"
#include "scene/coupePveConfirm.h"
#include "scene/guide/openFunction.h"
#include "scene/loadingMin.h"
#include "scene/pveJudgeResult.h"
#include "scene/pveResult.h"
#include "scene/roomLevelAlert.h"
#include "scene/roomProtect.h"
#include "scene/roomRank.h"

namespace scene::chat {

namespace {

using namespace detail;

constexpr int kPaneButtonStep = 601;  // SECOND_PVE_PVEOPEN_BTN

sceneManager::SceneModule* roomModule() {
    return sceneManager::Scene(sceneManager::SceneType::chatScene);
}

// The pane itself, made on the room's root when missing; null while the room does not stand.
NodePtr showPane() {
    State& s = state();
    if (!s.this_) return nullptr;
    if (!s.pane) {
        s.pane = platform::engine::Node::create(platform::engine::NodeKind::Node, "pve_pane");
        s.this_->addChild(s.pane);
    }
    s.pane->setVisible(true);
    liftTicker(true);
    return s.pane;
}

// The chapter list in the pane, in the view.
void openList(bool mainLine) {
    battlequest::setZhuxian(mainLine);
    battlequest::state().topBarOffSet = -30;
    battlequest::create(state().pane, std::any(roomModule()), true, 90);
    battlequest::onEnter();
}

// A page's panel shown in its area (made visible and touchable), at the area's origin.
void hangPanel(std::string_view area, const std::function<NodePtr()>& make) {
    const ui::WidgetPtr node = screen().at(area);
    if (!node) return;
    screen().setOffered(area, true);
    if (const NodePtr panel = make()) node->addChild(panel);
}

void record(const char* name, std::vector<Json> args = {}) {
    stubModule::record(state().log, name, std::move(args));
}

}  // namespace

void detail::liftTicker(bool lifted) {
    const NodePtr root = state().this_;
    if (root && announce::tickerParent() == root) announce::setBandLifted(lifted);
}

// ---- The pages' requests -------------------------------------------------------------------------

// Page 3 asks for the owner's album; the album handler's "ON_GET_ALBUM_PHOTO_LIST" hangs the
// guardian panel, which shows the album.
void onPhotoAlbum() {
    loadingMin::create();
    state().awaitingAlbum = true;
    logic::roomAction::getAlbumPhotoList(roomId());
}

void onGetAlbumPhotoList() {
    State& s = state();
    if (!s.awaitingAlbum) return;
    s.awaitingAlbum = false;
    if (!s.this_ || s.selectedPage != 3) return;
    hangPanel(kAlbumArea, [] {
        roomProtect::exit();
        return roomProtect::create(state().this_);
    });
}

void onDetail() {
    loadingMin::create();
    logic::roomAction::send(roomId(), "getRoomMember");
}

// The member answer (the handler stored the members and their count): the count shown and, while
// page 4 is open, the member panel in its area. A late answer after the page was left hangs
// nothing there.
void onGetRoomMember(const Json&) {
    State& s = state();
    if (!s.this_) return;
    setRoomOnline();
    if (s.selectedPage != 4) return;
    hangPanel(kMembersArea, [] {
        roomRank::exit();
        return roomRank::create(state().this_);
    });
}

// ---- The parts that come later -------------------------------------------------------------------

void changeTalkOrType(bool) {}
void initPveView() {}
void refreshFloatMainLayout(int) {}
void setTable(bool) {}
void closeGuardPanel() { roomProtect::exit(); }
void closeRankPanel() { roomRank::exit(); }
void openLevelPanel() { roomLevelAlert::create(); }
void onRecruit() {}
void onGetSimpleUserInfoRecruitEnter(const std::optional<Json>&) {}
void onChangeActive(const std::vector<Json>&) {}
void timeStringChange(const std::vector<Json>&) {}
void refreshAlbumCanLookNum(const std::vector<Json>&) {}
void playNextRecord(const std::vector<Json>&) {}
void closeAlbumEffect() { albumEffect::exit(); }
void stopTaskTimer() {}

// ---- Adventure pane, pending operations ------------------------------------------------------

void showTable() { record("showTable"); }
void hideTable() { record("hideTable"); }

void enterPve() {
    record("enterPve");
    if (!showPane()) return;
    if (battlequest::isOpen()) return;
    openList(true);
}

void battleTouch() {
    record("battleTouch");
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
    record("enterCoupePve");
    if (!showPane()) return;
    if (!coupePveConfirm::isOpen()) {
        coupePveConfirm::create(s.pane, std::any(roomModule()), true, 90.0);
    }
    coupePveConfirm::onEnter();
}

void exitCoupe() {
    record("exitCoupe");
    if (state().pane) state().pane->setVisible(false);
    liftTicker(false);
    coupePveConfirm::exit();
}

void hideBottom() { record("hideBottom"); }
void showBottom() { record("showBottom"); }

void enterPveResult() {
    record("enterPveResult");
    pveJudgeResult::create(pveResult::state().info, [] {
        const NodePtr pane = showPane();
        if (!pane) return;
        pveResult::create(pane, std::any(roomModule()), true);
        pveResult::onEnter();
    });
}

void onExitPve() {
    record("onExitPve");
    if (battlequest::isOpen()) battlequest::exit();
    if (state().pane) state().pane->removeFromParent();
    state().pane = nullptr;
    liftTicker(false);
}

void afterPveAlbumCheck() { record("afterPveAlbumCheck"); }


void rebuild() { record("rebuild"); }
void onRoomTaskState(const Json& taskState, const Json& todayTaskCnt) {
    record("onRoomTaskState", {taskState, todayTaskCnt});
}

// ---- The tables' calls, recorded until their parts of the room are built ----

void checkDownload(const platform::engine::NodePtr& slot, std::int64_t charId) {
    record("checkDownload", {charId});
    auto widget = std::dynamic_pointer_cast<platform::engine::ui::Widget>(slot);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener(
        [charId](platform::engine::ui::TouchEvent event, const platform::engine::ui::Touch&) {
            if (event == platform::engine::ui::TouchEvent::releaseUp)
                record("openProfile", {charId});
        });
}
widget::scrollList::Host scrollHost() {
    // The room's scroll hooks come with its chat lists; until then the list scrolls alone.
    return widget::scrollList::Host{};
}

}  // namespace scene::chat
