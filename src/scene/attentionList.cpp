/*
 * Runs the follow list on top of the shared friendList helpers, adding the online marks, the head
 * tap and the unfollow. create binds the tree, draws a row per followed player and starts the
 * entrance; from then on rows and heads act through touch listeners. Pages opened from here only
 * hide the list, and their close callbacks show it again. The summary request and the unfollow
 * wait live outside the screen's own parts, so exit ends them separately before it closes those
 * parts.
 */
#include "scene/attentionList.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "scene/friend.h"
#include "scene/playerInfo.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo2.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"

namespace scene::attentionList {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
using common::template_::wholeField;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr const char* kUnfollowEvent = "ON_CANCEL_FOLLOW";

kit::Screen& screen() {
    // Built once and kept across openings, so create pushes the same back handler pointer each
    // time; the back stack compares handlers by pointer.
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

// The card's summary request: a later head tap replaces the earlier wait; the close ends it.
kit::ScreenLife& cardLife() {
    static kit::ScreenLife l;
    return l;
}

void openRolePage(std::int64_t charId) {
    State& s = state();
    if (!s.this_) return;
    // The list is hidden, not closed: its rows and waits stay, and onCloseRoleInfo brings it back.
    s.this_->setVisible(false);
    roleinfo2::create(s.thisParent, getRoleInfoByIndex(charId),
                      roleinfo2::Opener{onCloseRoleInfo, {}}, false);
}

// Does nothing without a wait, so both the success listener and exit can call it in either order.
void endUnfollowWait() {
    State& s = state();
    if (s.unfollowWait) event::unListen(kUnfollowEvent, s.unfollowWait);
    s.unfollowWait.reset();
}

// The unfollow from the card: sent at once; the row goes when the server's success comes.
void unfollow(std::int64_t charId) {
    State& s = state();
    // While a wait is held, a further unfollow reuses its listener instead of making a second one.
    // The row that goes is the one named by the event's first argument; an event with no argument
    // or no whole number there removes none.
    if (!s.unfollowWait) {
        s.unfollowWait = event::makeListener([](const std::vector<Json>& args) {
            endUnfollowWait();
            if (const auto id = wholeNumber(args.empty() ? Json() : args.front()))
                removeBtnByCharId(*id);
        });
    }
    // Listening starts before the request is sent, so a success that comes at once is still heard.
    event::listen(kUnfollowEvent, s.unfollowWait);
    core::call(logic::interface::unFollow, charId);
}

void openCard(const Json& summary) {
    Json answer = summary;
    Json record = playerInfo::initSimpleUserInfoWithInit(answer);
    const std::int64_t charId = wholeField(record, "charId").value_or(0);
    roleSimpleInfo::Buttons buttons;
    // The button actions capture the id and the record by value, because they run after openCard
    // has returned.
    buttons.func1 = [charId] { unfollow(charId); };
    buttons.func2 = [record] { friendList::openChat(state(), record, onClosePrivateChat); };
    buttons.func3 = [charId] { openRolePage(charId); };
    buttons.name1 = kUnfollowCaption;
    buttons.name2 = kChatCaption;
    buttons.name3 = kDetailCaption;
    // The card tells the list through the opener when the profile card it opens closes.
    roleSimpleInfo::create(record, 1, std::move(buttons),
                           std::any(roleinfo2::Opener{onClosePlayerInfo, {}}));
}

ui::WidgetPtr drawRow(const ui::WidgetPtr& rowTemplate, const friendList::Row& row) {
    const ui::WidgetPtr drawn = rowTemplate->clone();
    drawn->setVisible(true);
    friendList::fillRow(drawn, row.data);
    // Exactly one of the two marks shows, since both are set from the same flag.
    kit::showChild(drawn, "online", row.data.isLogin);
    kit::showChild(drawn, "offline", !row.data.isLogin);
    const std::int64_t charId = row.id;
    if (auto icon =
            std::dynamic_pointer_cast<ui::ImageView>(kit::findDescendant(drawn, "char_icon"))) {
        // The picture wait is tied to the screen's listeners, not to the row.
        tool::loadRemoteImage(screen().life.listeners, icon, charId);
        icon->setTouchEnabled(true);
        icon->addTouchEventListener([charId](ui::TouchEvent phase, const ui::Touch&) {
            if (phase == ui::TouchEvent::releaseUp) onHead(charId);
        });
    }
    // The row's listener keeps its own copy of the record, as the row passed in is only a
    // reference.
    const Json partner = row.record;
    drawn->setTouchEnabled(true);
    drawn->addTouchEventListener([partner](ui::TouchEvent phase, const ui::Touch&) {
        if (phase == ui::TouchEvent::releaseUp)
            friendList::openChat(state(), partner, onClosePrivateChat);
    });
    return drawn;
}

WidgetDesc treeOf() {
    WidgetDesc row = friendList::rowFields();
    row.add("online", WidgetDesc::of("ImageView"));
    row.add("offline", WidgetDesc::of("ImageView"));
    return friendList::listTree(screen(), std::move(row));
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() {
    return kit::moduleOf<create, onEnter, onExit, exit, setTouchEnabled>();
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    if (s.this_) return nullptr;
    if (!friendList::openParts(s, screen(), subWidget(), kLayout, treeOf(), parent, parentModule,
                               onExit, onEnter, setTouchEnabled)) {
        return nullptr;
    }
    // Rows are built from the player state as it stands now; a later change there is not followed,
    // apart from removeBtnByCharId.
    friendList::buildRows(s, logic::userdata::data().attentionList, drawRow);
    onEnter();
    backList::setBackScene(screen().back);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    friendList::enterParts(state(), std::move(func));
}

// The background and the tab slide out over 0.3 seconds by -100 and -200. The callback is given to
// leaveBar alone, so neither slide carries it.
void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    if (const ui::WidgetPtr bg = kit::need(state().widget, "scroll_bg"))
        tool::createExitEffect(bg, {kScrollBgSlide, 0, true, false}, kMoveSeconds, true);
    if (const ui::WidgetPtr tab = kit::need(state().widget, "tab_btn"))
        tool::createExitEffect(tab, {kTabSlide, 0, true, false}, kMoveSeconds, true);
    friendList::leaveBar(state(), std::move(func));
    friendList::leaveRows(state());
}

void exit() {
    // closeParts is not given this request or the unfollow wait, so without these two steps they
    // would outlast the list.
    cardLife().exit();
    endUnfollowWait();
    friendList::closeParts(state(), screen(), subWidget());
}

void onBack() { friendList::backToMenu(screen()); }

const backList::backHandler& backHandler() { return screen().back; }

void createSubWidget(SubWidgetModule* m) { friendList::fillSlot(state(), m, "attentionList:"); }

void onClosePrivateChat() { friendList::showAgain(state()); }
void onCloseRoleInfo() { friendList::showAgain(state()); }
void onCloseBadgeInfo() { friendList::showAgain(state()); }
void onClosePlayerInfo() { friendList::showAgain(state()); }

void setTouchEnabled(bool flag) { friendList::setPartsTouchEnabled(state(), screen(), flag); }

Json getRoleInfoByIndex(std::int64_t id) { return friend_::getRoleInfoByIndex(id); }

void removeBtnByCharId(std::int64_t charId) {
    friendList::removeRow(state().btnList, state().list.get(), charId);
}

void onHead(std::int64_t charId) {
    if (!state().this_) return;
    cardLife().exit();
    cardLife().requestSummary(charId, [](const std::optional<Json>& summary) {
        // The answer may come after the list has closed, so the root is tested again here as well
        // as at the tap. A failed request brings no summary and opens no card.
        if (summary && state().this_) openCard(*summary);
    });
}

void reset() {
    // exit goes first because it needs the listener held in the state to stop listening; a fresh
    // State would have lost it.
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::attentionList
