/*
 * Builds the settings menu from a row table, slides it in and out, and swaps sub-screens into its
 * place. create binds the layout, hooks up the slot that hosts the sub-screens and clones one
 * template button per row; a press then runs that row's handler. The functions share one State
 * record, and exit gives back what create set up, which is why create calls it first. onEnter and
 * onExit each take a new motion number, so a late callback of an earlier one cannot change what is
 * visible.
 */
#include "scene/setting.h"
#include "platform/resets.h"

#include "client/bridge.h"
#include "client/deploy.h"
#include "common/system/core.h"
#include "common/template/data/openFunction_new.h"
#include "common/template/gamedata.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "logic/init.h"
#include "logic/event.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "scene/alert.h"
#include "scene/arenaRankList.h"
#include "scene/bind.h"
#include "scene/contacts.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/pushSetting.h"
#include "scene/pushlist.h"
#include "scene/roleinfo2.h"
#include "scene/subScreenStub.h"
#include "scene/sysetting.h"
#include "scene/tool_utils.h"

namespace scene::setting {
namespace {

namespace core = common::system::core;
namespace steps = common::template_::data::openFunction_new;
using tool::WidgetDesc;

// The open menu's timers and listeners, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    // Built on the first call and kept, so the back handler that create registers is the same
    // object that exit and onBack remove.
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    // The names in this tree are the paths looked up later, such as "top_bar/label" and
    // "scroll/btn_tmp". Renaming one means changing the matching kit::need and findChild calls
    // too.
    root.add("top_bar", WidgetDesc::of("Button")
                            .func(screen().back)
                            .effect("system_02")
                            .add("label", WidgetDesc::of("Label")));
    root.add("scroll", WidgetDesc::of("ScrollView")
                           .add("btn_tmp", WidgetDesc::of("Button")
                                               .add("img_icon_0", WidgetDesc::of("ImageView"))
                                               .add("img_info_0", WidgetDesc::of("ImageView"))
                                               .add("count_bg", WidgetDesc::of("ImageView"))));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    return root;
}

void open(const char* key) {
    // A key without a module does nothing here. Passing null on to createSubWidget would mean a
    // return to the menu instead.
    if (SubWidgetModule* m = widgetID(key)) createSubWidget(m);
}

// The profile row: the role page of the player's own character over the main scene.
void onProfile() {
    State& s = state();
    // The role page is built in the main scene's root, not in the menu's slot, so the slot does
    // not bring the menu back afterwards; onCloseRoleInfo does.
    roleinfo2::create(s.thisParent, getRoleInfoByIndex(1),
                      roleinfo2::Opener{onCloseRoleInfo, {}});
}

void onInvite() {
    // The event is pushed on each press, even while the row is locked. Only the opening below
    // depends on clickEnabled, which applyStep has set.
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kInviteStep));
    for (const Row& row : state().rows) {
        if (row.openStep == kInviteStep && row.clickEnabled) open("invite");
    }
}

void onContact() { contacts::create(); }

void onAskLogout() {
    popup::MessageBox box;
    box.okFunc = onLogout;
    box.cancelFunc = [] {};
    popup::messageBox(kLogoutText, std::move(box));
}

// The row's unlock step greys a locked row, answers a press on it with the step's prompt and
// says through the control's guide record whether the row may act.
void applyStep(Row& row) {
    // The guide record is read after this call. A row without a widget or without a record counts
    // as locked.
    guide::openFunction::checkAndShowFunction(*row.openStep, row.widget);
    const guide::openFunction::guideRecord* record =
        row.widget ? guide::openFunction::guideOf(*row.widget) : nullptr;
    row.clickEnabled = record && record->clickEnabled;
}

void buildRows() {
    State& s = state();
    const ui::WidgetPtr rowTemplate = kit::need(s.widget, "scroll/btn_tmp");
    // Without the template the rows keep a null widget, which is why the later loops test
    // row.widget before using it.
    if (!rowTemplate) return;
    rowTemplate->setVisible(false);
    rowTemplate->setTouchEnabled(false);
    for (Row& row : s.rows) {
        const ui::WidgetPtr copy = rowTemplate->clone();
        copy->setVisible(true);
        if (auto icon = std::dynamic_pointer_cast<ui::ImageView>(
                tool::findChild(copy, "img_icon_0", "ImageView"))) {
            icon->loadTexture(imageFile(row.icon));
            icon->setVisible(false);
        }
        if (auto info = std::dynamic_pointer_cast<ui::ImageView>(
                tool::findChild(copy, "img_info_0", "ImageView"))) {
            info->loadTexture(imageFile(row.name));
        }
        if (const ui::WidgetPtr count = tool::findChild(copy, "count_bg")) count->setVisible(false);
        // Set before applyStep runs, since that passes this widget to the unlock step and reads
        // the guide record from it.
        row.widget = copy;
        // The rows play no click sound.
        const std::function<void()> handler = row.handler;
        copy->setTouchEnabled(true);
        // The listener holds its own copy of the handler, so it does not depend on the Row, which
        // goes away when exit clears the rows.
        copy->addTouchEventListener([handler](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp && handler) handler();
        });
        if (row.openStep) applyStep(row);
        if (s.list) s.list->pushItem(copy);
    }
}

void setRowsTouchEnabled(bool flag) {
    // Locked rows are switched like the others, because they must still receive the press that
    // their unlock step answers. Whether the press may act is a separate matter, kept in
    // clickEnabled.
    State& s = state();
    if (s.list) s.list->setTouchEnabled(flag);
    for (const Row& row : s.rows) {
        if (row.widget) row.widget->setTouchEnabled(flag);
    }
}

void hideCounts() {
    // The menu builds no count widgets of its own; the event is answered so that nothing stale
    // shows if a row ever gets one.
    for (const Row& row : state().rows) {
        if (!row.widget) continue;
        if (const ui::WidgetPtr count = tool::findChild(row.widget, "count_bg")) {
            count->setVisible(false);
        }
    }
}

void show(const NodePtr& node, bool shown) {
    if (node) node->setVisible(shown);
}

// The rows stand in the list by their centre, across the middle of the list.
double rowCentreX() {
    // A list 600 wide gives 300; with no bound scroll widget the answer is 0.
    const ui::WidgetPtr scroll = state().widget.at("scroll")->obj;
    return scroll ? scroll->contentSize().width / 2 : 0;
}

}  // namespace

// "szBarText01" becomes "text/szBarText01.png".
std::string imageFile(const std::string& name) { return "text/" + name + ".png"; }

// Gives five rows, and up to seven with the invitation and the account binding. Both conditions
// are read at the call, so a change in either shows only once create builds the menu again.
std::vector<Row> btnList() {
    const deploy::State& build = deploy::state();
    const logic::userdata::UserInfoRecord& user = logic::userdata::data().UserInfo;
    std::vector<Row> rows;
    rows.push_back({"szBarText01", kIcon, onProfile, std::nullopt, nullptr, true});
    rows.push_back({"szBarText02", kIcon, [] { open("sysetting"); }, std::nullopt, nullptr, true});
    if (!build.isappstore) {
        rows.push_back({"szBarText04", kIcon, onInvite, kInviteStep, nullptr, true});
    }
    rows.push_back({"szBarText05", kIcon, [] { open("code"); }, std::nullopt, nullptr, true});
    if (user.changeUserName()) {
        rows.push_back({"szBarText08", kIcon, [] { open("bindUser"); }, std::nullopt, nullptr,
                        true});
    }
    rows.push_back({"szBarText06", kIcon, onContact, std::nullopt, nullptr, true});
    rows.push_back({"szBarText07", kIcon, onAskLogout, std::nullopt, nullptr, true});
    return rows;
}

SubWidgetModule* widgetID(const std::string& key) {
    if (key == "sysetting") return &sysetting::subWidget();
    if (key == "bindUser") return &bind::subWidget();
    if (key == "invite") return &subScreenStub::module("scene/invite");
    if (key == "code") return &subScreenStub::module("scene/inviteCode");
    if (key == "pushSetting") return &pushSetting::subWidget();
    // "friend" is a known key without a module and answers null silently; another unmatched key is
    // printed first.
    if (key != "friend") core::print("setting: no sub-screen", key);
    return nullptr;
}

State& state() { return kit::stateOf<State>(); }

SubWidgetModule& subWidget() { return kit::rootedModuleOf<create, onEnter, onExit, exit>(); }

NodePtr create(const NodePtr& parent) {
    // Must come before the assignments below, since exit also clears thisParent, the tree and the
    // rows.
    exit();
    State& s = state();
    s.thisParent = parent;
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    screen().life.attach(s.this_);
    kit::attach(s.slot, screen().life, s.this_, parent, std::any(&subWidget()), {}, onExit,
                onEnter);
    // Its sub-screens run their own entrance; one replaces another at once (the invitation
    // screens), and the menu's steps follow each other without a frame between them.
    s.slot.showList = [](bool shown) { show(state().this_, shown); };
    s.slot.touches = setRowsTouchEnabled;
    s.slot.enterChild = false;
    s.slot.swapAtOnce = true;
    s.slot.openDelay.reset();
    s.slot.returnDelay.reset();
    // The list has to exist before buildRows, which pushes each copy into it.
    s.list = widget::scrollList::create(
        s.widget.at("scroll")->objAs<ui::ScrollView>(), kit::need(s.widget, "scroll_bg/scroll_bar"),
        kit::need(s.widget, "scroll_bg"), kRowHeight, rowCentreX());
    s.rows = btnList();
    buildRows();
    // The list shows its first rows, whatever height the rows gave it.
    if (s.list && s.list->obj) s.list->obj->jumpToTop();
    screen().life.listen(kRefreshEvent, [](const std::vector<Json>&) { hideCounts(); });
    backList::setBackScene(screen().back);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    // If the entrance takes 1 and an exit starts before it ends, the exit takes 2. The entrance's
    // callback then finds 1 against 2 and leaves the visibility alone, but still calls func.
    const int motion = ++s.motion;
    main::showTopPanel();
    const ui::WidgetPtr bar = kit::need(s.widget, "top_bar");
    const ui::WidgetPtr label = kit::need(s.widget, "top_bar/label");
    // func is moved into the callback, so the parameter must not be used after this line.
    const auto done = [motion, func = std::move(func)] {
        if (state().motion == motion) show(state().this_, true);
        if (func) func();
    };
    if (bar) {
        tool::setBackButtonAndEnter(bar, label, done);
    } else {
        done();
    }
    // The first row starts 640 to the left, the second 690, the third 740. All take the same 0.3
    // s, so lower rows move faster. A row without a widget still counts towards the offset.
    double offset = kRowSlide;
    for (const Row& row : s.rows) {
        if (row.widget) {
            tool::createEnterEffect(row.widget, {-offset, 0, false, true}, kMoveSeconds);
        }
        offset += kRowStagger;
    }
}

void onExit(std::function<void()> func) {
    State& s = state();
    // The new number also stops a pending entrance callback from showing the menu again after this
    // exit.
    const int motion = ++s.motion;
    const ui::WidgetPtr bar = kit::need(s.widget, "top_bar");
    // A running entrance ends where it is: its rows and bar start their exit from there.
    for (const Row& row : s.rows) {
        if (row.widget) row.widget->stopAllActions();
    }
    const auto done = [motion, func = std::move(func)] {
        if (state().motion == motion) show(state().this_, false);
        if (func) func();
    };
    if (bar) {
        bar->stopAllActions();
        // Only the bar's exit carries the callback that hides the menu and calls func; the rows
        // slide out over the same kMoveSeconds. Without a bar the callback runs at once.
        tool::createExitEffect(bar, {0, -kTitleBarDrop, true, false}, kMoveSeconds, true, done);
    } else {
        done();
    }
    for (const Row& row : s.rows) {
        if (row.widget) {
            tool::createExitEffect(row.widget, {-kRowSlide, 0, true, false}, kMoveSeconds, true);
        }
    }
}

void exit() {
    // Also runs with nothing open, hence the tests on the list and the root. motion is left as it
    // is, so a callback from a closed menu cannot match the number that the next entrance takes.
    State& s = state();
    screen().life.exit();
    backList::removeList(screen().back);
    kit::clear(s.slot);
    if (s.list) s.list->removeScorll();
    s.list.reset();
    tool::cleanWidgetRef(s.widget);
    s.widget = WidgetDesc{};
    s.rows.clear();
    if (s.this_) s.this_->removeFromParent();
    s.this_ = nullptr;
    s.thisParent = nullptr;
}

void createSubWidget(SubWidgetModule* m) {
    // A sub-screen takes the menu's place, so there must be a menu. With one open, a null m goes
    // through to the slot and means the return to it.
    if (!state().this_) {
        core::print("setting: the menu is not open; no sub-screen opened");
        return;
    }
    kit::fill(state().slot, m);
}

void onCloseRoleInfo() {
    main::showBottomPanel();
    main::showTopPanel();
    show(state().this_, true);
}

// Brings back the two panels only; unlike onCloseRoleInfo it does not touch the menu's own
// visibility.
void onClosePlayerInfo() {
    main::showTopPanel();
    main::showBottomPanel();
}

Json getRoleInfoByIndex(int) {
    const logic::userdata::UserData& data = logic::userdata::data();
    const logic::userdata::UserInfoRecord& user = data.UserInfo;
    Json record = {{"roleName", user.name()},
                   {"roleTid", user.tid()},
                   {"masterId", user.id()},
                   {"index", 1},
                   {"isLogin", 1},
                   {"needGetSimpleUserInfo", false}};
    for (const char* field : {"activeExp", "fansCount", "believer", "roomId", "sign", "sex",
                              "createTime", "recruitOpen", "voiceFile", "tid"}) {
        record[field] = user.field(field);
    }
    // Set first so that the key is present even without a badge. An id of 0 or less, or one that
    // BadgeList does not hold as an object, leaves 0 here and adds none of the other three badge
    // keys.
    record["badgeTid"] = 0;
    const std::int64_t badgeId = user.badgeId();
    if (badgeId > 0) {
        const auto badge = data.BadgeList.find(badgeId);
        if (badge != data.BadgeList.end() && badge->second.is_object()) {
            record["badgeTid"] = badge->second.value("tid", Json(0));
            record["badgeExp"] = badge->second.value("exp", Json(0));
            record["badgeBreakTime"] = badge->second.value("breakTime", Json(0));
            record["badgeInfo"] = badge->second;
        }
    }
    return record;
}

void onBack() {
    // Leaving goes through the main scene, which hosts the menu and puts the home page in its
    // place.
    main::createSubWidget(main::widgetModule("homepage"));
    backList::removeList(screen().back);
}

const backList::backHandler& backHandler() { return screen().back; }

void onLogout() {
    // The token and the mark go before the host reports the close, so that the report finds the
    // server-select scene and nothing reconnects.
    logic::nc::disConnect();
    logic::setting::saveSetting("loginToken", "");
    bridge::clearPush();
    logic::nc::state().reConnectFlag = false;
    sceneManager::change(sceneManager::SceneType::serverScene);
    // The 0.8 s delay outlasts the 0.5 s fade of the switch. It is started through core rather
    // than screen().life, whose timers belong to the menu that the switch closes.
    core::performWithDelay([] { handler::init::sdkAccountSwitch(); }, kAccountSwitchDelaySeconds);
}

void onAchievement() {
    // The board opens in the menu's place at its running quests.
    arenaRankList::perCurrentRank() = arenaRankList::rankInfo().at("questRunning");
    createSubWidget(&arenaRankList::subWidget());
}

// widgetID answers null for this key, so the call takes the path without a module, unlike open,
// which would stop there.
void onFriend() { createSubWidget(widgetID("friend")); }

void onPushSetting() { open("pushSetting"); }

void onMessage() { pushlist::create(); }

int getNum() {
    // What is still waiting: the world-chat lines the chat board has not shown yet and every
    // incoming private line of a chat not opened since; showing them empties those lists.
    const logic::userdata::UserData& d = logic::userdata::data();
    // With 3 world-chat lines and two private chats holding 2 and 4 lines, the result is 3 + 2 + 4
    // = 9.
    std::size_t waiting = d.announceListAche.size();
    for (const auto& [peer, unread] : d.privateMessageListAche)
        waiting += unread.messageList.size();
    return static_cast<int>(waiting);
}

void reset() {
    // Assigned into the existing record, so references that state() gave out earlier stay valid.
    // The module record is separate and needs its root cleared on its own.
    state() = State{};
    subWidget().this_ = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::setting
