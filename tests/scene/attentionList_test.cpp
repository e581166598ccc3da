// The follow list under the social menu: its rows, the player card its heads open (unfollow, chat,
// role page), and its lifecycle, which differs from the friend list's.
#include "scene/attentionList.h"

#include <gtest/gtest.h>

#include "friendFixture.h"
#include "scene/privateChat.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo2.h"
#include "support/pictures.h"

namespace {

using namespace friendtest;

// Looks the player up in the list's current rows and gives null when no row has the id.
ui::WidgetPtr rowOf(std::int64_t charId) {
    for (const friends::Row& row : follows::state().btnList) {
        if (row.id == charId) return row.widget;
    }
    return nullptr;
}

// The ids come out in the order of the rows, so comparing them checks the order as well as who is
// listed.
std::vector<std::int64_t> rowIds() {
    std::vector<std::int64_t> ids;
    for (const friends::Row& row : follows::state().btnList) ids.push_back(row.id);
    return ids;
}

class attentionList_rows : public SocialScreens {};

TEST_F(attentionList_rows, anEmptyListShowsNoRowsAndAsksNoAnchorList) {
    openMenu();
    // Counted after the menu has opened, so that requests made by the menu itself do not enter the
    // comparison below.
    const std::size_t requests = host().httpRequests.size();
    openFollows({});
    EXPECT_TRUE(follows::state().btnList.empty());
    EXPECT_TRUE(follows::state().this_->isVisible());
    EXPECT_EQ(host().httpRequests.size(), requests);
}

TEST_F(attentionList_rows, aRowShowsItsOnlineMarkAndTheLastLogin) {
    openMenu();
    // The login time is stored in milliseconds while the clock gives seconds, hence the factor
    // 1000. A login 3600 seconds before now must read as one hour ago in label_3.
    const double now = common::system::core::getSyncedTime();
    openFollows({person(5, "甲", {{"isLogin", true}, {"dear", 30}}),
                 person(6, "乙", {{"lastLoginTime", static_cast<std::int64_t>((now - 3600) * 1000)}})});
    struct Case {
        std::int64_t charId;
        bool online;
        const char* dear;
    };
    // Row 6 is given neither isLogin nor dear: it has to show the offline mark alone and a dear of
    // 0.
    for (const Case& c : {Case{5, true, "30"}, Case{6, false, "0"}}) {
        SCOPED_TRACE(c.charId);
        const ui::WidgetPtr row = rowOf(c.charId);
        // Stops the test here when the row is missing, before a null widget is handed to the
        // lookups below.
        ASSERT_TRUE(row);
        EXPECT_EQ(shownIn(row, "online"), c.online);
        EXPECT_EQ(shownIn(row, "offline"), !c.online);
        EXPECT_EQ(textIn(row, "label_4"), c.dear);
        EXPECT_FALSE(shownIn(row, "badge_icon"));
    }
    EXPECT_EQ(textIn(rowOf(6), "label_3"), "上次登录：1小时前");
    EXPECT_FALSE(follows::state().widget.at("top_bar/guide")->obj->isVisible());
}

// ---- The player card ------------------------------------------------------------------------------

class attentionList_card : public SocialScreens {
protected:
    // The list of 5 and 6, with the card of 5 opened from its head.
    void openCardOf5() {
        // Turns an age in seconds into a login stamp in milliseconds: ago(7200) is two hours back
        // and ago(300) five minutes back.
        const auto ago = [](double seconds) {
            return static_cast<std::int64_t>((common::system::core::getSyncedTime() - seconds) * 1000);
        };
        openFollows({person(5, "甲", {{"dear", 120}, {"lastLoginTime", ago(7200)}}),
                     person(6, "乙", {{"lastLoginTime", ago(300)}})});
        // Drops what opening the list has sent, so that the check after the tap sees only the
        // tap's own request.
        host().sent.clear();
        // A failed ASSERT in this helper leaves only the helper; the test that called it goes on
        // running.
        ASSERT_TRUE(tap(scene::kit::findDescendant(rowOf(5), "char_icon")));
        EXPECT_EQ(sentOf("getSimpleUserInfo"), std::vector<Json>{Json::array({5})});
        EXPECT_FALSE(scene::privateChat::isOpen()) << "the head is not the row";
        // The tap only asks for the summary, and the card waits for the answer. An answer for
        // player 6 must not open it, since 5 was the one asked for; the answer for 5 then does.
        answerSummary({{"charId", 6}, {"charName", "乙"}});
        EXPECT_FALSE(scene::roleSimpleInfo::state().this_) << "another player's summary";
        answerSummary({{"charId", 5}, {"charName", "甲"}, {"dear", 120}});
        ASSERT_TRUE(scene::roleSimpleInfo::state().this_);
    }
};

TEST_F(attentionList_card, theHeadOpensTheCardWithItsThreeActions) {
    openCardOf5();
    const auto& card = scene::roleSimpleInfo::state();
    EXPECT_EQ(card.type, 1);
    EXPECT_EQ(card.buttons.name1, "取消关注");
    EXPECT_EQ(card.buttons.name2, "私聊");
    EXPECT_EQ(card.buttons.name3, "查看详细");
    // Lets the entrance finish, so that the picture shows the card at rest.
    advance(0.3);  // the card's entrance
    support::savePicture(*scene::sceneManager::scene(), "cardOpen");
}

TEST_F(attentionList_card, anUnfollowRemovesOnlyThatRowOnceTheServerConfirms) {
    openCardOf5();
    // The button only sends the request with the id of the card's player. The row stays until
    // ON_CANCEL_FOLLOW arrives, so a refused unfollow would leave the list as it was.
    scene::roleSimpleInfo::onBtn1("releaseUp");
    EXPECT_EQ(sentOf("unFollow"), std::vector<Json>{Json::array({5})});
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{5, 6})) << "not before the success";
    // The first success ends the wait that the button began and takes row 5 out. The second, for
    // 6, finds no wait and must not touch the list, even though 6 is still in it.
    logic::event::pushEvent("ON_CANCEL_FOLLOW", {5});
    EXPECT_EQ(rowIds(), std::vector<std::int64_t>{6});
    // The wait is over: a later success elsewhere leaves the rows.
    logic::event::pushEvent("ON_CANCEL_FOLLOW", {6});
    EXPECT_EQ(rowIds(), std::vector<std::int64_t>{6});
}

TEST_F(attentionList_card, theCardsChatAndDetailHideTheListUntilTheyClose) {
    openCardOf5();
    // The chat opens for the player of the card, hides the list under it and shows it again on its
    // exit. The role page further down has to keep the same pairing of hide and show.
    scene::roleSimpleInfo::onBtn2("releaseUp");
    ASSERT_TRUE(scene::privateChat::isOpen());
    EXPECT_EQ(scene::privateChat::partnerId(), 5);
    EXPECT_FALSE(follows::state().this_->isVisible());
    scene::privateChat::exit();
    EXPECT_TRUE(follows::state().this_->isVisible());

    // The detail button is tried on a new card, reached again through the head and a fresh
    // summary. That the head can be tapped a second time also shows that the list came back usable
    // from the chat.
    ASSERT_TRUE(tap(scene::kit::findDescendant(rowOf(5), "char_icon")));
    answerSummary({{"charId", 5}, {"charName", "甲"}});
    ASSERT_TRUE(scene::roleSimpleInfo::state().this_);
    scene::roleSimpleInfo::onBtn3("releaseUp");
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_EQ(scene::roleinfo2::state().data["masterId"], 5);
    EXPECT_FALSE(follows::state().this_->isVisible());
    scene::roleinfo2::exit();
    EXPECT_TRUE(follows::state().this_->isVisible());
}

// ---- Lifecycle -----------------------------------------------------------------------------------

class attentionList_screen : public SocialScreens {};

TEST_F(attentionList_screen, aRowOpensThePrivateChatWithItsEntry) {
    const Json row = person(5, "甲", {{"dear", 150}});
    openFollows({row});
    // The tap goes to the row itself and not to its head, so the chat opens directly, without the
    // summary request and the card in between.
    ASSERT_TRUE(tap(rowOf(5)));
    ASSERT_TRUE(scene::privateChat::isOpen());
    EXPECT_EQ(scene::privateChat::partnerId(), 5);
    scene::privateChat::exit();
    EXPECT_TRUE(follows::state().this_->isVisible());
}

TEST_F(attentionList_screen, openingWhileOpenChangesNothing) {
    openFollows({person(5, "甲")});
    const platform::engine::NodePtr root = follows::state().this_;
    // The data now names other players, so a second create that rebuilt the rows would show 7 and
    // 8. Instead it returns null, and both the root node and row 5 stay as they were.
    setList(data().attentionList, {person(7, "丙"), person(8, "丁")});
    EXPECT_EQ(follows::create(follows::state().thisParent, std::any(&menu::subWidget())), nullptr);
    EXPECT_EQ(follows::state().this_, root);
    EXPECT_EQ(rowIds(), std::vector<std::int64_t>{5});
}

TEST_F(attentionList_screen, theExitMovesThePartsOutAndPutsThemBack) {
    openFollows({person(5, "甲")});
    const char* const paths[] = {"scroll_bg", "tab_btn", "top_bar"};
    std::vector<platform::engine::Vec2> rest;
    // The resting places are read before the exit starts, in the order of paths, so that rest[i]
    // belongs to paths[i] in the checks below.
    for (const char* path : paths) rest.push_back(follows::state().widget.at(path)->obj->position());
    bool done = false;
    follows::onExit([&done] { done = true; });
    // A look at the parts while they are still moving: the list and the tabs have gone towards
    // smaller x, the top bar towards smaller y.
    advance(0.15);
    EXPECT_LT(follows::state().widget.at("scroll_bg")->obj->position().x, rest[0].x);
    EXPECT_LT(follows::state().widget.at("tab_btn")->obj->position().x, rest[1].x);
    EXPECT_LT(follows::state().widget.at("top_bar")->obj->position().y, rest[2].y);
    // After 0.45 seconds in all, the callback has run and each part is back at its exact resting
    // place. Without that, a part would keep the offset of the exit.
    advance(0.3);
    EXPECT_TRUE(done);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const platform::engine::Vec2 at = follows::state().widget.at(paths[i])->obj->position();
        EXPECT_DOUBLE_EQ(at.x, rest[i].x) << paths[i];
        EXPECT_DOUBLE_EQ(at.y, rest[i].y) << paths[i];
    }
}

TEST_F(attentionList_screen, theBackReturnsToTheMenu) {
    openFollows({});
    // The back key comes in as a host event, not as a direct call, so a frame is run to deliver
    // it. The menu then gets the time of its entrance before its visibility is checked.
    platform::host::postEvent("onBack", Json::array());
    frames(1);
    advance(kEntrance);
    EXPECT_FALSE(follows::isOpen());
    EXPECT_TRUE(menu::state().this_->isVisible());
}

}  // namespace
