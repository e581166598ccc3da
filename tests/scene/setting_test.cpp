// The settings menu in the main scene: its rows by build and account, its entrance, the rows'
// actions, the locked invitation row, the log-out, and the sub-screens it hosts in its place.
#include "scene/setting.h"

#include <gtest/gtest.h>

#include "handler/others.h"
#include "scene/alert.h"
#include "scene/arenaRankList.h"
#include "scene/bind.h"
#include "scene/contacts.h"
#include "scene/main.h"
#include "scene/roleinfo2.h"
#include "scene/subScreenStub.h"
#include "scene/sysetting.h"
#include "settingFixture.h"
#include "support/pictures.h"

namespace {

using namespace settingtest;

// The empty subclass only gives the tests a suite name; setup and helpers come from
// SettingScreens.
class setting_menu : public SettingScreens {};

// The two cases differ in both switches at once. Going from the first to the second drops
// szBarText04 and szBarText08, so seven rows become five, and the others keep their order.
TEST_F(setting_menu, theRowsFollowTheBuildAndTheAccount) {
    struct Case {
        const char* name;
        bool appStore;
        bool quickLogin;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"own build, quick login", false, true,
         {"szBarText01", "szBarText02", "szBarText04", "szBarText05", "szBarText08",
          "szBarText06", "szBarText07"}},
        {"App Store, bound", true, false,
         {"szBarText01", "szBarText02", "szBarText05", "szBarText06", "szBarText07"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set before openMenu(), which builds the rows from them. On the second
        // pass the main scene is already running, so the change inside openMenu() does nothing and
        // createSubWidget makes the menu again.
        deploy::state().isappstore = c.appStore;
        logic::userdata::data().UserInfo.setChangeUserName(c.quickLogin);
        openMenu();
        EXPECT_EQ(rowNames(), c.rows);
        double above = 0;
        for (std::size_t i = 0; i < menu::state().rows.size(); ++i) {
            const ui::WidgetPtr widget = menu::state().rows[i].widget;
            ASSERT_TRUE(widget);
            EXPECT_TRUE(widget->isVisible());
            // The icon has the same picture in each row and stays hidden. What tells the rows
            // apart is the label image, named after the row: szBarText01 shows
            // text/szBarText01.png.
            const auto icon = scene::tool::findChild(widget, "img_icon_0");
            EXPECT_EQ(icon->texture(), "text/HyBarIcon_01.png");
            EXPECT_FALSE(icon->isVisible());
            EXPECT_EQ(scene::tool::findChild(widget, "img_info_0")->texture(),
                      "text/" + c.rows[i] + ".png");
            EXPECT_FALSE(scene::tool::findChild(widget, "count_bg")->isVisible());
            // World y grows upwards, so a lower row has the smaller value and the difference to
            // the row above is one row height. The first row has nothing above it and only
            // supplies the starting value.
            const double y = widget->worldBounds().y;
            if (i > 0) {
                EXPECT_DOUBLE_EQ(above - y, menu::kRowHeight) << "row " << i;
            }
            above = y;
        }
        // Only the case with seven rows is saved as a picture.
        if (!c.appStore) support::savePicture(*scene::sceneManager::scene(), "sevenRows");
    }
}

TEST_F(setting_menu, theEntranceShowsTheTopPanelAndSlidesTheRowsInOneAfterAnother) {
    openMenu();
    // openMenu() has already played the entrance out, so these are the resting places that the
    // slide must end at.
    std::vector<double> rest;
    for (const menu::Row& each : menu::state().rows) rest.push_back(each.widget->position().x);
    scene::main::hideTopPanel();
    advance(0.4);
    const scene::main::State& hub = scene::main::state();
    // Makes sure the top bar has really moved away; otherwise its return at the end would prove
    // nothing.
    ASSERT_NE(hub.topWidget.obj->position().y, hub.topRest.y);
    // Called directly to replay the entrance on a menu that is already open, followed by a single
    // frame so that the rows are caught near their start.
    menu::onEnter();
    frames(1);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // The distance a row still has to travel to the right. Its upper bound grows by one
        // stagger per row: row 0 is at most kRowSlide behind, row 2 at most kRowSlide + 2 *
        // kRowStagger. The lower bound of 80 percent leaves room for the one frame already played.
        const double behind = rest[i] - menu::state().rows[i].widget->position().x;
        EXPECT_GT(behind, 0.8 * (menu::kRowSlide + menu::kRowStagger * static_cast<double>(i)))
            << "row " << i;
        EXPECT_LE(behind, menu::kRowSlide + menu::kRowStagger * static_cast<double>(i));
    }
    advance(kEntrance);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        EXPECT_DOUBLE_EQ(menu::state().rows[i].widget->position().x, rest[i]);
    }
    EXPECT_DOUBLE_EQ(hub.topWidget.obj->position().y, hub.topRest.y) << "the top bar came back";
    EXPECT_TRUE(menu::state().this_->isVisible());
}

TEST_F(setting_menu, theInvitationRowOpensItsEntryOnlyOnceUnlocked) {
    std::vector<std::string> clicks;
    // The step arms its own listener of the click (which drops the earlier ones) as the menu is
    // built: count after that.
    const auto countClicks = [&clicks] {
        logic::event::listen("CLICK_OPEN_FUNCTION_17",
                             [&clicks](const std::vector<Json>&) { clicks.push_back("17"); });
    };
    openMenu();
    countClicks();
    ASSERT_TRUE(tapRow("szBarText04"));
    advance(kEntrance);
    // The locked row still raises the click event; what stays away is the sub-screen, as its empty
    // log and the empty slot show.
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(scene::subScreenStub::log("scene/invite").calls.empty());
    EXPECT_EQ(menu::state().slot.child, nullptr);
    EXPECT_TRUE(menu::state().this_->isVisible());
    ASSERT_TRUE(scene::alert::this_()) << "a press on the locked row shows the step's prompt";
    EXPECT_EQ(scene::alert::widget().at("alert_bg/label")->obj->text(), "请先完成引导");
    scene::alert::exit();

    logic::userdata::data().UserInfo.setPvePointClear(3);  // the step's condition
    // The menu is opened again after the condition is met, and the listener has to be added again
    // for the reason given above.
    openMenu();
    countClicks();
    ASSERT_TRUE(tapRow("szBarText04"));
    advance(kEntrance);
    // Both halves of the test share the list, so 2 means one further click.
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(scene::subScreenStub::log("scene/invite").calls.front(), "create");
    EXPECT_FALSE(menu::state().this_->isVisible());
}

TEST_F(setting_menu, theProfileAndContactRowsOpenTheirScreens) {
    auto& user = logic::userdata::data().UserInfo;
    user.setId(77);
    user.setTid(5);
    user.setBadgeId(9);
    // The list is keyed by badge id, not by tid. The record is resolved in two steps: the user's
    // badge id 9 finds this entry, and the entry supplies badgeTid 301 and badgeExp 40.
    logic::userdata::data().BadgeList[9] = Json{{"tid", 301}, {"exp", 40}, {"breakTime", 2}};
    openMenu();
    ASSERT_TRUE(tapRow("szBarText01"));
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    const Json& record = scene::roleinfo2::state().data;
    EXPECT_EQ(record["roleName"], "玩家");
    EXPECT_EQ(record["masterId"], 77);
    EXPECT_EQ(record["roleTid"], 5);
    EXPECT_EQ(record["index"], 1);
    EXPECT_EQ(record["isLogin"], 1);
    EXPECT_EQ(record["needGetSimpleUserInfo"], false);
    EXPECT_EQ(record["badgeTid"], 301);
    EXPECT_EQ(record["badgeExp"], 40);
    EXPECT_FALSE(scene::roleinfo2::state().isPage) << "page mode off";

    user.setBadgeId(0);
    // With badge id 0 there is no entry to look up and the record carries a badgeTid of 0. The
    // record is asked for directly, so no further card has to be opened.
    EXPECT_EQ(menu::getRoleInfoByIndex(4)["badgeTid"], 0);
    scene::roleinfo2::exit();  // the card covers the menu until it closes

    ASSERT_TRUE(tapRow("szBarText06"));
    EXPECT_TRUE(scene::contacts::this_()) << "the contact popup is open";
}

TEST_F(setting_menu, aConfirmedLogOutLeavesAtOnceAndSwitchesTheAccountLater) {
    // A stored token is needed first, or the check that the log-out empties it would pass without
    // any work done.
    logic::setting::saveSetting("loginToken", "tok");
    openMenu();
    ASSERT_TRUE(tapRow("szBarText07"));
    EXPECT_EQ(boxText(), menu::kLogoutText);
    // Cancelling must leave the scene alone and the menu usable, since the same row is tapped
    // again next.
    scene::alert::onCancel();
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::mainScene);

    ASSERT_TRUE(tapRow("szBarText07"));
    // Calls made while the menu was opened must not count towards the log-out.
    platform::host::clearBridgeCalls();
    scene::alert::onOk();
    // No time has passed since the confirmation: the scene change and the emptied token are
    // immediate, and only the account switch waits.
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::serverScene);
    EXPECT_EQ(logic::setting::value("loginToken"), "");
    // The two steps bracket the delay, ending 0.1 seconds before it and 0.1 seconds after it. The
    // switch still happens although the scene with the menu has been left by then.
    advance(menu::kAccountSwitchDelaySeconds - 0.1);
    EXPECT_FALSE(bridgeCalled("accountSwitch"));
    advance(0.2);
    EXPECT_TRUE(bridgeCalled("accountSwitch"));
}

TEST_F(setting_menu, theStoresBindPathPlaysTheMenusExitThenShowsTheBindingScreen) {
    scene::sceneManager::change(SceneType::mainScene);
    advance(scene::sceneManager::kFadeSeconds + 0.1);
    // Done by hand instead of through openMenu(), which would also play the entrance out. Here the
    // request for the binding screen follows with no time in between.
    scene::main::createSubWidget(&menu::subWidget());
    menu::createSubWidget(menu::widgetID("bindUser"));
    EXPECT_EQ(scene::bind::state().this_, nullptr) << "not before the menu has gone";
    EXPECT_TRUE(menu::state().this_->isVisible());
    // One wait covers the menu's exit and the creation of the binding screen that follows it.
    advance(kEntrance);
    EXPECT_FALSE(menu::state().this_->isVisible());
    ASSERT_TRUE(scene::bind::state().this_);
    EXPECT_TRUE(scene::bind::state().this_->isVisible());
    EXPECT_EQ(menu::state().slot.child, &scene::bind::subWidget());
}

TEST_F(setting_menu, aSubScreenClosesOnlyAfterTheMenusEntranceOnItsReturn) {
    openMenu();
    ASSERT_TRUE(tapRow("szBarText02"));
    advance(kEntrance);
    ASSERT_TRUE(scene::sysetting::state().this_);
    // The row widget still exists, so tapRow() finds it; false means that the touch did not land
    // on it.
    EXPECT_FALSE(tapRow("szBarText01")) << "the rows take no touches meanwhile";

    // Leaves only the messages that the return from the sub-screen causes.
    host().sent.clear();
    scene::sysetting::onBack();
    // The return has two stages: the sub-screen moves out first, then the menu plays its entrance.
    // This step ends just inside the second stage, where the sub-screen has not sent its switches
    // yet.
    advance(scene::sysetting::kMoveSeconds + 0.05);
    EXPECT_TRUE(menu::state().this_->isVisible()) << "the menu is back and plays its entrance";
    EXPECT_TRUE(sent().empty()) << "the switches wait for the menu's entrance";
    advance(kEntrance);
    // The switches travel as one string of number and state pairs joined by semicolons. The text
    // is compared exactly, so the order and the absence of a pair for 1 count too.
    const std::string switches =
        R"({"functionName":"setPushSwitch","parameters":["0,true;2,true;3,true;4,true"]})";
    EXPECT_EQ(sent(), std::vector<std::string>{switches});
    EXPECT_EQ(scene::sysetting::state().this_, nullptr);
    EXPECT_EQ(menu::state().slot.child, nullptr);
    EXPECT_TRUE(tapRow("szBarText01"));
    scene::roleinfo2::exit();  // the profile card that row opened lies over the menu

    // Closing the menu with a sub-screen open exits that one at once.
    ASSERT_TRUE(tapRow("szBarText02"));
    advance(kEntrance);
    // The message is expected without any advance after the hub changes its sub-screen, unlike the
    // return above, which waits for two animations.
    host().sent.clear();
    scene::main::createSubWidget(scene::main::widgetModule("homepage"));
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(menu::state().this_, nullptr);
}

TEST_F(setting_menu, theTitleBarAndTheBackKeyOpenTheHomePage) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "title bar");
        openMenu();
        if (byKey) {
            // A posted event is handled in the frames that follow, so one frame has to run before
            // the result is read.
            platform::host::postEvent("onBack", Json::array());
            frames(1);
        } else {
            const ui::WidgetPtr bar = menu::state().widget.at("top_bar")->obj;
            ASSERT_TRUE(tap(bar));
        }
        EXPECT_EQ(scene::main::state().subWidget, scene::main::widgetModule("homepage"));
        // Leaving the menu by either way must also take its handler off the list of back handlers.
        for (const auto& handler : scene::backList::_list()) {
            EXPECT_NE(handler, menu::backHandler());
        }
    }
}

TEST_F(setting_menu, theAchievementsEntryOpensTheBoardAtItsRunningQuests) {
    openMenu();
    menu::onAchievement();
    // The board takes the menu's place only after the menu has left, hence the wait.
    advance(kEntrance);
    EXPECT_EQ(menu::state().slot.child, &scene::arenaRankList::subWidget());
    EXPECT_EQ(scene::arenaRankList::state().currentRank, "questRunning");
    EXPECT_TRUE(scene::arenaRankList::state().fromSetting);
}

TEST_F(setting_menu, theWaitingCountAddsUnseenChatLinesAndUnreadPrivateLines) {
    openMenu();
    logic::userdata::UserData& d = logic::userdata::data();
    // Lines already seen or read count nothing.
    d.announceList = {Json{{"context", "旧"}}, Json{{"context", "旧"}}};
    d.privateMessageList[7].messageList.assign(4, Json{{"context", "读过"}});
    EXPECT_EQ(menu::getNum(), 0);

    // L_onRPC finds its target by functionName, so the handlers have to be registered before the
    // messages are fed in.
    for (const auto& [name, handler] : handler::others::exports())
        common::system::core::regListner(name, handler);
    for (const char* text : {"一", "二"}) {
        common::system::core::L_onRPC(
            Json{{"functionName", "onSendChatContext"},
                 {"parameters", Json::array({{{"charId", 3}, {"name", "甲"}, {"type", 1},
                                              {"context", text}, {"time", 1000}}})}}
                .dump(),
            platform::host::Origin::server);
    }
    // Only the two lines that just arrived count; the two in announceList and the four of partner
    // 7 add nothing.
    EXPECT_EQ(menu::getNum(), 2);

    // Two partners' unread lines, and one whose list was emptied when the chat opened.
    d.privateMessageListAche[7].messageList.assign(2, Json{{"context", "新"}});
    d.privateMessageListAche[9].messageList.assign(1, Json{{"context", "新"}});
    // Indexing alone creates partner 11 with an empty list, which must add 0. The sum is 2 chat
    // lines + 2 + 1 + 0 = 5.
    d.privateMessageListAche[11];
    EXPECT_EQ(menu::getNum(), 5);

    d.announceListAche.clear();  // what the chat board does once it shows the lines
    // Clearing the chat lines takes off exactly their 2 and leaves the 3 private ones.
    EXPECT_EQ(menu::getNum(), 3);
}

}  // namespace
