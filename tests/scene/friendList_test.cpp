// The friend list under the social menu: its rows and their fields, the live state from the
// login server's anchor list, the friend-count strip, the row and head taps, and its lifecycle.
#include "scene/friendList.h"

#include <gtest/gtest.h>

#include "common/system/core.h"
#include "friendFixture.h"
#include "scene/buy.h"
#include "scene/privateChat.h"
#include "scene/roleinfo2.h"
#include "support/pictures.h"

namespace {

using namespace friendtest;

// A last login that many seconds before the synced clock, in milliseconds.
std::int64_t secondsAgo(double seconds) {
    // The cast cuts the fraction, so the stamp falls up to a millisecond early and the age read
    // from it comes out slightly above the number asked for, not below it.
    return static_cast<std::int64_t>((common::system::core::getSyncedTime() - seconds) * 1000);
}

// Gives null when no row carries the id. A test that goes on to use the row asserts it first, or
// passes it to tap(), which answers false for null.
ui::WidgetPtr rowOf(std::int64_t charId) {
    for (const friends::Row& row : friends::state().btnList) {
        if (row.id == charId) return row.widget;
    }
    return nullptr;
}

std::vector<std::int64_t> rowIds() {
    std::vector<std::int64_t> ids;
    for (const friends::Row& row : friends::state().btnList) ids.push_back(row.id);
    return ids;
}

std::string strip() { return friends::state().widget.at("number/label")->obj->text(); }

class friendList_rows : public SocialScreens {};

TEST_F(friendList_rows, aRowShowsTheFriendsLevelGradeIntimacyRankAndLogin) {
    // The order matters, because the arguments of openFriends are built before its body runs. If
    // openFriends had to open the menu itself, the fade and the entrance would play after
    // secondsAgo had read the clock, and the 59 second login could age into the next unit.
    openMenu();  // the clock stands still from here to the rows' drawing, but for 0.3 s
    // Friend 5 sets each field the row draws: 300 activeExp reads as level 3, 50000 charmExp as
    // grade 2, and 90000 s is 25 hours, shown as one day. Friend 6 keeps the zeros of person() and
    // has no isLogin, so its row shows the lowest values and the offline state.
    openFriends({person(5, "甲",
                        {{"activeExp", 300}, {"charmExp", 50000}, {"dear", 120}, {"pvpExp", 1200},
                         {"lastLoginTime", secondsAgo(90000)}, {"isLogin", true}}),
                 person(6, "乙", {{"lastLoginTime", secondsAgo(59)}})});
    // The order sent, rising ids and online first all give 5, 6 here, so this check alone does not
    // tell which of them orders the rows.
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{5, 6}));
    struct Case {
        std::int64_t charId;
        const char* name;
        const char* lv;
        const char* grade;
        const char* dear;
        const char* login;
        const char* rank;
        const char* state;
        bool online;
    };
    const Case cases[] = {
        {5, "甲", "3", "2", "120", "上次登录：1天前", "御神座『刃阵』", "在线", true},
        {6, "乙", "1", "0", "0", "上次登录：59秒前", "通神者", "离线", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::WidgetPtr row = rowOf(c.charId);
        ASSERT_TRUE(row);
        EXPECT_EQ(textIn(row, "btn_name"), c.name);
        EXPECT_EQ(textIn(row, "lv"), c.lv);
        EXPECT_EQ(textIn(row, "quality_img"), c.grade);
        EXPECT_EQ(textIn(row, "label_4"), c.dear);
        EXPECT_EQ(textIn(row, "label_3"), c.login);
        EXPECT_EQ(textIn(row, "pvpLevel"), c.rank);
        EXPECT_EQ(textIn(row, "state"), c.state);
        // The two backgrounds are checked as opposites, so a row that shows both or neither fails.
        EXPECT_EQ(shownIn(row, "online_bg"), c.online);
        EXPECT_EQ(shownIn(row, "offline_bg"), !c.online);
        EXPECT_FALSE(shownIn(row, "badge_icon"));
    }
    EXPECT_EQ(strip(), "好友数量 2/20");
    support::savePicture(*scene::sceneManager::scene(), "twoRows");
}

// The cases stand on the unit boundaries: 60 s is already a minute and 3600 s an hour, while 7199
// s, one second short of two hours, still reads as one hour. 90000 s is a day and an hour, and the
// hour is dropped.
TEST_F(friendList_rows, theLastLoginShowsOnlyItsLargestWholeUnit) {
    const double now = common::system::core::getSyncedTime();
    struct Case {
        double ago;
        const char* text;
    };
    const Case cases[] = {{90000, "上次登录：1天前"}, {59, "上次登录：59秒前"},
                          {3600, "上次登录：1小时前"}, {7199, "上次登录：1小时前"},
                          {60, "上次登录：1分前"}};
    for (const Case& c : cases) {
        const auto millis = static_cast<std::int64_t>((now - c.ago) * 1000);
        EXPECT_EQ(friends::lastLoginText(millis), c.text) << c.ago;
    }
}

// ---- The live state -------------------------------------------------------------------------------

class friendList_live : public SocialScreens {
protected:
    // The friend list with an offline friend 6 and an online friend 5, and the anchor request's id.
    std::int64_t openTwo() {
        // Friend 6 is left without isLogin, so its row starts offline and a change to the live
        // state can only come from the anchor answer.
        openFriends({person(5, "甲", {{"isLogin", true}}), person(6, "乙")});
        EXPECT_FALSE(host().httpRequests.empty());
        // ASSERT cannot be used in a function that returns a value, and EXPECT lets the code run
        // on, so this return keeps back() off an empty list.
        if (host().httpRequests.empty()) return 0;
        // Each opening sends its own request, so the last one belongs to the list just opened,
        // also on the later passes of a table.
        EXPECT_EQ(host().httpRequests.back().url, "http://login.test/lg?type=12");
        return host().httpRequests.back().id;
    }
    // A result other than 0 stands for a request that failed, whatever the body holds. The frames
    // let the answer reach the rows before a test reads them.
    void reply(std::int64_t id, int result, const std::string& body) {
        host().respondHttp(id, {result, "", body});
        frames(2);
    }
};

// An entry counts as live when its first element is the friend's id and its third is 1, each as a
// number or as text. In the bad entries case an object, a short array and an id that is no number
// come before the good entry, so one of them must not end the reading. The failed request carries
// a good body, which shows that the result is looked at and not the body alone.
TEST_F(friendList_live, aFriendTheAnchorListShowsLiveGetsTheLiveState) {
    struct Case {
        const char* name;
        int result;
        std::string body;
        bool live;
    };
    const Case cases[] = {
        {"live", 0, R"({"errCode":0,"list":[[6,"x",1]]})", true},
        {"the third element as text", 0, R"({"errCode":0,"list":[[6,"x","1"]]})", true},
        {"the id as text", 0, R"({"errCode":0,"list":[["6","x",1]]})", true},
        {"not live", 0, R"({"errCode":0,"list":[[6,"x",0]]})", false},
        {"another player", 0, R"({"errCode":0,"list":[[7,"x",1]]})", false},
        {"bad entries skipped", 0, R"({"errCode":0,"list":[{"a":1},[6],["x","y",1],[6,"x",1]]})",
         true},
        {"an error code", 0, R"({"errCode":1,"list":[[6,"x",1]]})", false},
        {"no list", 0, R"({"errCode":0})", false},
        {"not JSON", 0, "<html>", false},
        {"a failed request", -1, R"({"errCode":0,"list":[[6,"x",1]]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t id = openTwo();
        reply(id, c.result, c.body);
        const ui::WidgetPtr offline = rowOf(6);
        ASSERT_TRUE(offline);
        EXPECT_EQ(textIn(offline, "state"), c.live ? "直播中" : "离线");
        EXPECT_EQ(shownIn(offline, "online_bg"), c.live);
        EXPECT_EQ(shownIn(offline, "offline_bg"), !c.live);
        // No case lists player 5, so this row must keep its state whether the answer is good or
        // bad.
        EXPECT_EQ(textIn(rowOf(5), "state"), "在线") << "the online friend is not live";
        // Closing the list through the menu shows the menu again, so the next pass can tap its
        // entry. The advance lets that return finish first.
        menu::createSubWidget(nullptr);
        advance(kEntrance);
    }
}

// The request outlives the list that sent it. Its answer names friend 6 as live, yet it must not
// fill the state that exit() emptied.
TEST_F(friendList_live, aReplyAfterTheListClosedFindsNoRows) {
    const std::int64_t id = openTwo();
    friends::exit();
    reply(id, 0, R"({"errCode":0,"list":[[6,"x",1]]})");
    EXPECT_TRUE(friends::state().btnList.empty());
    EXPECT_TRUE(friends::state().charPlayList.empty());
}

// ---- The strip ---------------------------------------------------------------------------------------

class friendList_strip : public SocialScreens {};

TEST_F(friendList_strip, theCountStandsAgainstTheLevelsPlacesAndTheBoughtOnes) {
    // An empty answer still opens the list, with no rows and a count of 0.
    openFriends({});
    EXPECT_TRUE(friends::state().btnList.empty());
    EXPECT_EQ(strip(), "好友数量 0/20") << "level 1, no places bought";
    // Visibility and touch are checked apart, since a control can lose one and keep the other.
    for (const char* hidden : {"number/btn_add", "top_bar/guide"}) {
        const ui::WidgetPtr button = friends::state().widget.at(hidden)->obj;
        EXPECT_FALSE(button->isVisible()) << hidden;
        EXPECT_FALSE(button->isTouchEnabled()) << hidden;
    }
    // A purchase answered while the list is open.
    deliver("onAddFollowCntSucceed", {5});
    // The 5 bought places are added to the 20 of the level, and the open list redraws its strip on
    // the event without being built again.
    EXPECT_EQ(strip(), "好友数量 0/25");
    // Closed: the strip listens no longer.
    friends::exit();
    // A listener left behind would go on reacting to purchases for a list whose label is gone.
    EXPECT_EQ(logic::event::listenerCount("ON_ADD_FRIEND_CNT_SUCCESS"), 0u);
}

TEST_F(friendList_strip, theHiddenExpansionOffersFivePlacesAndSendsThePurchase) {
    openFriends({person(5, "甲")});
    // Called directly, because the button that leads here is hidden and takes no touch.
    friends::onAddFriendPlaces();
    ASSERT_TRUE(scene::buy::shown());
    const scene::buy::BuyDialog& dialog = *scene::buy::shown();
    EXPECT_EQ(dialog.title, "好友目录扩充");
    EXPECT_EQ(dialog.label, "现有好友数量");
    // One friend stands against the twenty places of level 1. The 5 in the effect text is what a
    // purchase adds, not part of this total.
    EXPECT_EQ(dialog.value, "1/20");
    EXPECT_EQ(dialog.effect, "此次操作将增加5个好友上限");
    EXPECT_EQ(dialog.priceRow, 4);
    // Cleared once the dialog is up, so the message counted below is the one that the confirm
    // sent.
    host().sent.clear();
    scene::buy::pressConfirm();
    EXPECT_EQ(sentOf("addMoreFollowCnt").size(), 1u);
}

// ---- Taps and lifecycle ------------------------------------------------------------------------------

class friendList_screen : public SocialScreens {};

TEST_F(friendList_screen, aRowOpensThePrivateChatAndItsCloseBringsTheListBack) {
    const Json friendRow = person(5, "甲", {{"dear", 150}});
    openFriends({friendRow});
    // tap() holds only if the touch is taken by this very widget, so it also shows that nothing
    // lies over the row.
    ASSERT_TRUE(tap(rowOf(5)));
    ASSERT_TRUE(scene::privateChat::isOpen());
    EXPECT_EQ(scene::privateChat::partnerId(), 5);
    // The list is hidden and not closed: its node stays in the state, which lets the chat's exit
    // show the same list again.
    EXPECT_FALSE(friends::state().this_->isVisible());
    scene::privateChat::exit();
    EXPECT_TRUE(friends::state().this_->isVisible());
}

TEST_F(friendList_screen, aHeadOpensTheRolePageOverTheList) {
    openFriends({person(5, "甲")});
    // The head lies inside the row, so it has to take the touch itself. If the touch went to the
    // row, the private chat would open instead.
    ASSERT_TRUE(tap(scene::kit::findDescendant(rowOf(5), "char_icon")));
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    // The page is handed only the id and the request to fetch a summary, not the row's record.
    EXPECT_EQ(scene::roleinfo2::state().data,
              (Json{{"masterId", 5}, {"needGetSimpleUserInfo", true}}));
    EXPECT_FALSE(scene::privateChat::isOpen()) << "the head is not the row";
    EXPECT_TRUE(friends::state().this_->isVisible());
    scene::roleinfo2::exit();
    EXPECT_TRUE(friends::state().this_->isVisible());
}

TEST_F(friendList_screen, openingWhileOpenRebuildsAndARemovalTakesOneRow) {
    openFriends({person(5, "甲"), person(6, "乙")});
    // The parent and the old node are kept before create() replaces the state. Holding the old
    // node lets its parent be asked for after it has left the tree.
    const platform::engine::NodePtr parent = friends::state().thisParent;
    const platform::engine::NodePtr first = friends::state().this_;
    // The player state is changed directly, with no server answer, so the new rows show that
    // create() reads its friends from there.
    setList(data().friendList, {person(7, "丙"), person(8, "丁"), person(9, "戊")});
    friends::create(parent, std::any(&menu::subWidget()));
    EXPECT_NE(friends::state().this_, first);
    EXPECT_EQ(first->parent(), nullptr) << "the old list is gone";
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{7, 8, 9}));
    // Only the row goes. The record of friend 8 stays in the player state, so the count below is
    // still 3 while two rows are left.
    friends::removeBtnByCharId(8);
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{7, 9}));
    EXPECT_EQ(friends::getFriendListCount(), 3u) << "the player state keeps its rows";
}

TEST_F(friendList_screen, theExitMovesThePartsOutAndPutsThemBack) {
    openFriends({person(5, "甲")});
    const ui::WidgetPtr bar = friends::state().widget.at("top_bar")->obj;
    const ui::WidgetPtr number = friends::state().widget.at("number")->obj;
    // These are the resting places after the entrance, which the end of the exit has to restore.
    const platform::engine::Vec2 barAt = bar->position(), numberAt = number->position(),
                                 rowAt = rowOf(5)->position();
    bool done = false;
    friends::onExit([&done] { done = true; });
    // A time inside the exit: the bar has a lower y, the number strip a greater x and the row a
    // lower x than at rest.
    advance(0.15);
    EXPECT_LT(bar->position().y, barAt.y);
    EXPECT_GT(number->position().x, numberAt.x);
    EXPECT_LT(rowOf(5)->position().x, rowAt.x);
    // At 0.45 s in all the callback has run and the parts are back. A part left at its offset
    // would be out of place if the same nodes were shown again.
    advance(0.3);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(bar->position().y, barAt.y);
    EXPECT_DOUBLE_EQ(number->position().x, numberAt.x);
    EXPECT_DOUBLE_EQ(rowOf(5)->position().x, rowAt.x);
}

}  // namespace
