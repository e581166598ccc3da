// The social menu in the main scene: its entries, its back, the lists its entries open once the
// server has answered, adding a player by ID through the small card, and the sub-screens it hosts.
#include "scene/friend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "friendFixture.h"
#include "logic/userSummary.h"
#include "platform/engine/audio.h"
#include "platform/host/host.h"
#include "scene/attentionConfirmList.h"
#include "scene/backList.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo2.h"
#include "support/pictures.h"

namespace {

using namespace friendtest;

class friend_menu : public SocialScreens {};

TEST_F(friend_menu, theFriendButtonOpensTheThreeEntriesInOrder) {
    // Goes through the main scene's own button, not openMenu(), so the way from the bottom panel
    // to the menu is covered too. The fade has to end before the tap.
    scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
    advance(scene::sceneManager::kFadeSeconds + 0.1);
    ASSERT_TRUE(ui::testing::tap(
        *scene::main::state().bottomWidget.at("bottom_panel/friend_btn")->obj));
    advance(kEntrance);
    ASSERT_TRUE(menu::state().this_);
    EXPECT_EQ(scene::main::state().subWidget, &menu::subWidget());
    // The picture numbers are 01, 02 and 04, so they cannot be worked out from the entry's place.
    const char* const images[][2] = {{"HyBarIcon_01", "HyBarText_01"},
                                     {"HyBarIcon_02", "HyBarText_02"},
                                     {"HyBarIcon_04", "HyBarText_04"}};
    ASSERT_EQ(menu::state().rows.size(), 3u);
    double above = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const ui::WidgetPtr row = entry(i);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->isVisible());
        EXPECT_EQ(scene::tool::findChild(row, "image")->texture(),
                  "text/" + std::string(images[i][0]) + ".png");
        EXPECT_EQ(scene::tool::findChild(row, "name")->texture(),
                  "text/" + std::string(images[i][1]) + ".png");
        // y grows upwards, so the entry above minus this one gives one row height. The first entry
        // has none above it and only sets the value for the next.
        const double y = row->worldBounds().y;
        if (i > 0) {
            EXPECT_DOUBLE_EQ(above - y, menu::kRowHeight) << "entry " << i;
        }
        above = y;
    }
    EXPECT_TRUE(menu::state().this_->isTouchEnabled());
    EXPECT_FALSE(menu::state().widget.at("top_bar")->obj->isTouchEnabled());
    support::savePicture(*scene::sceneManager::scene(), "socialMenu");
    // Each entry sounds on press and on release.
    const auto& calls = platform::engine::audio::player().calls;
    // rfind with position 0 is a test of the start of the text, so whatever follows the sound's
    // name in the record does not matter.
    const auto click = [](const std::string& c) { return c.rfind("playEffect system_01", 0) == 0; };
    // calls is a reference to the player's own record, so the second count sees the sounds the tap
    // adds: one for the press and one for the release.
    const auto before = std::count_if(calls.begin(), calls.end(), click);
    ASSERT_TRUE(tap(entry(2)));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), click), before + 2);
}

TEST_F(friend_menu, theBackKeyShowsTheHomePage) {
    openMenu();
    // The posted event is handled on the next frame, hence the single frame before the checks.
    platform::host::postEvent("onBack", Json::array());
    frames(1);
    EXPECT_EQ(scene::main::state().subWidget, scene::main::widgetModule("homepage"));
    EXPECT_EQ(menu::state().this_, nullptr);
    // A handler left in the back list would still answer the key for a menu that is closed.
    for (const auto& handler : scene::backList::_list()) {
        EXPECT_NE(handler, menu::backHandler());
    }
}

TEST_F(friend_menu, anEntryLeavesAtOnceAndItsRowsStandBackInPlace) {
    openMenu();
    // The resting places are read before the exit starts, as the entries move during it and must
    // return to exactly these.
    std::vector<double> rest;
    for (std::size_t i = 0; i < 3; ++i) rest.push_back(entry(i)->position().x);
    bool done = false;
    menu::onExit([&done] { done = true; });
    EXPECT_FALSE(menu::state().this_->isVisible()) << "hidden at once";
    // 0.2 s falls inside the exit of 0.3 s and the next step, at 0.4 s, after it. That separates
    // the hiding, which is immediate, from the callback, which waits for the movement to end.
    advance(0.2);
    EXPECT_FALSE(done);
    EXPECT_LT(entry(0)->position().x, rest[0]) << "the entries move out";
    advance(0.2);
    EXPECT_TRUE(done) << "after 0.3 s";
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(entry(i)->position().x, rest[i]) << "entry " << i;
    }
}

// ---- The list entries -------------------------------------------------------------------------

class friend_entries : public SocialScreens {};

// Two presses bring two requests and two answers, but only the first answer may build the list.
// The second finds it open.
TEST_F(friend_entries, eachListOpensOnceOnTheFirstAnswerHoweverOftenItWasPressed) {
    struct Case {
        const char* name;
        std::size_t entry;
        const char* request;
        const char* answer;
        scene::sceneManager::SubWidgetModule* opened;
    };
    const Case cases[] = {
        {"friends", 0, "getFriendList", "onGetFriendList", &friends::subWidget()},
        {"follows", 1, "getFollowList", "onGetFollowList", &follows::subWidget()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMenu();
        host().sent.clear();
        ASSERT_TRUE(tap(entry(c.entry)));
        // The spinner covers the menu; a release that still reaches the entry asks again.
        ui::testing::fire(*entry(c.entry), ui::TouchEvent::releaseUp);
        EXPECT_EQ(sentOf(c.request).size(), 2u) << "each press asks";
        EXPECT_EQ(menu::state().slot.child, nullptr) << "nothing before the answer";
        int creates = 0;
        // The original is copied before it is replaced, and the wrapper holds that copy. Calling
        // through c.opened->create inside the wrapper would call the wrapper itself without end.
        const auto counted = c.opened->create;
        c.opened->create = [&creates, counted](const auto& parent, const auto& host,
                                               const auto& args) {
            ++creates;
            return counted(parent, host, args);
        };
        deliver(c.answer, {Json::array()});
        deliver(c.answer, {Json::array()});
        advance(kEntrance);
        // The module outlives this pass while the wrapper refers to the local counter, so the
        // original has to be put back here. Do not add an ASSERT between the replacement and this
        // line: it would leave the test with the wrapper in place.
        c.opened->create = counted;
        EXPECT_EQ(creates, 1);
        EXPECT_EQ(menu::state().slot.child, c.opened);
        EXPECT_FALSE(menu::state().this_->isVisible()) << "the menu hides under its list";
        // The next case calls openMenu() without a check, so it has to start from a closed menu.
        menu::exit();
    }
}

TEST_F(friend_entries, aListsBackBringsTheMenuBack) {
    openFriends({});
    ASSERT_TRUE(tap(friends::state().widget.at("top_bar/back_btn")->obj));
    advance(kEntrance);
    EXPECT_FALSE(friends::isOpen());
    EXPECT_EQ(menu::state().slot.child, nullptr);
    // The menu is the same one that was hidden under the list, shown again once the list has gone.
    EXPECT_TRUE(menu::state().this_->isVisible());
    // The menu's own back is the key's again.
    platform::host::postEvent("onBack", Json::array());
    frames(1);
    EXPECT_EQ(scene::main::state().subWidget, scene::main::widgetModule("homepage"));
}

// ---- Add by ID ----------------------------------------------------------------------------------

class friend_addById : public SocialScreens {
protected:
    void openBox() {
        openMenu();
        ASSERT_TRUE(tap(entry(2)));
        ASSERT_TRUE(scene::alert::this_());
    }
    // Stands for typing and pressing the confirm button. Whether the box closes depends on the
    // text, so the caller checks that.
    static void type(const std::string& text) {
        scene::alert::textInput()->setText(text);
        scene::alert::onOk();
    }
};

TEST_F(friend_addById, theBoxAsksForAnIdAndOnlyANumberClosesIt) {
    openBox();
    const auto box = scene::alert::box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, menu::kAddTitle);
    EXPECT_EQ(box->okLabel, scene::alert::countStr("添加"));
    EXPECT_EQ(box->cancelLabel, scene::alert::countStr("取消"));
    EXPECT_TRUE(box->input);
    EXPECT_EQ(scene::alert::textInput()->maxLength(), menu::kIdLength);
    // Looks the label up on every call, and so reads its state at that moment.
    const auto warned = [] {
        const ui::WidgetPtr warn = scene::kit::need(scene::alert::widget(), "alert_bg/warn");
        return warn && warn->isVisible();
    };
    host().sent.clear();
    // Empty input is a case of its own: it is refused like a bad id, but without the warning.
    type("");
    EXPECT_TRUE(scene::alert::this_()) << "empty: the box stays";
    EXPECT_FALSE(warned()) << "and says nothing";
    // Each text fails for its own reason: letters, a sign, an exponent, zero, and 2^53 + 1. The
    // box stays open after each, so the next can be typed into it.
    for (const char* text : {"abc", "12a", "-3", "1e5", "0", "9007199254740993"}) {
        SCOPED_TRACE(text);
        type(text);
        EXPECT_TRUE(scene::alert::this_());
        EXPECT_TRUE(warned());
    }
    EXPECT_TRUE(sentOf("getSimpleUserInfo").empty());
    type("7");
    EXPECT_FALSE(scene::alert::this_());
    // One message in all, with the id as the number 7 and not as the text typed.
    EXPECT_EQ(sentOf("getSimpleUserInfo"), std::vector<Json>{Json::array({7})});
}

// Up to 2^53 a double holds every whole number exactly. 9007199254740993 would round to
// 9007199254740992, which is another id, so it is refused. Leading zeros are fine, but a space, a
// plus sign, a decimal point or a full-width digit is not, although common number parsers take
// some of these. The long run of nines does not fit 64 bits and gives no id rather than a wrapped
// one.
TEST_F(friend_addById, theIdReadsDigitsOnlyUpToTwoToTheFiftyThird) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> id;
    };
    const Case cases[] = {
        {"7", 7}, {"007", 7}, {"9007199254740992", 9007199254740992}, {"9007199254740993", {}},
        {"", {}}, {"0", {}},  {" 7", {}},  {"+7", {}}, {"7.0", {}},  {"１", {}},
        {"99999999999999999999999999999999999999", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu::playerId(c.text), c.id) << c.text;
    }
}

TEST_F(friend_addById, theCardOfTheAskedPlayerFollowsOrOpensTheRolePage) {
    openBox();
    type("7");
    // The menu waits for 7, so a summary of 9 is passed over. It must not end the wait either,
    // because the next answer, with the right id, still has to open the card.
    answerSummary({{"charId", 9}, {"charName", "别人"}});
    EXPECT_FALSE(scene::roleSimpleInfo::state().this_) << "another request's summary";
    answerSummary({{"charId", 7}, {"charName", "小七"}, {"tid", 3}});
    ASSERT_TRUE(scene::roleSimpleInfo::state().this_);
    EXPECT_EQ(scene::roleSimpleInfo::state().type, 2);
    EXPECT_EQ(scene::roleSimpleInfo::state().buttons.name1, "关注");
    EXPECT_EQ(scene::roleSimpleInfo::state().buttons.name2, "查看详细");
    EXPECT_EQ(scene::roleSimpleInfo::state().data["charId"], 7);
    // Drops the earlier summary request, so the check below sees only what the button sends.
    host().sent.clear();
    scene::roleSimpleInfo::onBtn1("releaseUp");
    EXPECT_EQ(sentOf("follow"), std::vector<Json>{Json::array({7})});

    // Asked again, the second button: the role page over the hidden menu, which comes back.
    ASSERT_TRUE(tap(entry(2)));
    type("7");
    answerSummary({{"charId", 7}, {"charName", "小七"}});
    ASSERT_TRUE(scene::roleSimpleInfo::state().this_);
    scene::roleSimpleInfo::onBtn2("releaseUp");
    // The page gets the id and asks for the summary itself, though one has just been shown on the
    // card.
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_EQ(scene::roleinfo2::state().data["masterId"], 7);
    EXPECT_EQ(scene::roleinfo2::state().data["needGetSimpleUserInfo"], true);
    EXPECT_FALSE(scene::roleinfo2::state().isPage);
    // Here the menu is hidden under the role page, unlike the friend list, which stays visible
    // when a head opens that page.
    EXPECT_FALSE(menu::state().this_->isVisible());
    scene::roleinfo2::exit();
    EXPECT_TRUE(menu::state().this_->isVisible());
}

TEST_F(friend_addById, anUnknownIdSaysSoAndEndsTheWait) {
    openBox();
    type("8");
    // The refusal carries an empty record and so names no id. It can be matched only with the
    // request that is waiting.
    refuseSummary();
    EXPECT_EQ(boxText(), "玩家不存在");
    scene::alert::exit();
    // The wait has to end with the refusal. If it stayed open, the next summary of player 8, asked
    // for by some other screen, would bring up the add card.
    EXPECT_EQ(logic::userSummary::openRequests(), 0u);
    // A summary asked by another screen afterwards opens no add card.
    answerSummary({{"charId", 8}, {"charName", "迟到"}});
    EXPECT_FALSE(scene::roleSimpleInfo::state().this_);
}

// ---- The hosted sub-screens --------------------------------------------------------------------

class friend_host : public SocialScreens {};

TEST_F(friend_host, theFollowersOpenOnTheirFirstPageAndLaterPagesOnlyJoin) {
    openMenu();
    host().sent.clear();
    // A press arrives as pushDown and then releaseUp. Sending on both would ask for the first page
    // twice.
    menu::onAttentionConfirmList("pushDown");
    EXPECT_TRUE(sentOf("getBeFollowPush").empty()) << "on release only";
    menu::onAttentionConfirmList("releaseUp");
    EXPECT_EQ(sentOf("getBeFollowPush"), std::vector<Json>{Json::array({1})});
    const Json page1 = Json::array({person(5, "甲")});
    const Json page2 = Json::array({person(6, "乙")});
    // With no follower list open, a page that arrives opens it. While it is open, a further page
    // is passed to it, so create is counted once below but two pages are received.
    menu::onGetBeFollowList(page1);
    advance(kEntrance);
    EXPECT_EQ(menu::state().slot.child, &scene::attentionConfirmList::subWidget());
    menu::onGetBeFollowList(page2);
    advance(kEntrance);
    const auto& log = scene::attentionConfirmList::log();
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "create"), 1);
    ASSERT_EQ(log.received.size(), 2u);
    // The first page is recorded as received too, which is why the second stands at index 1, as a
    // single argument.
    EXPECT_EQ(log.received[1].args, std::vector<Json>{page2});
    // Its return brings the menu back, and the next first page opens it again.
    menu::createSubWidget(nullptr);
    advance(kEntrance);
    EXPECT_EQ(menu::state().slot.child, nullptr);
    EXPECT_TRUE(menu::state().this_->isVisible());
    // After the return the menu must have forgotten that the list was open, or this page would be
    // handed to a screen that has gone.
    menu::onGetBeFollowList(page1);
    advance(kEntrance);
    EXPECT_EQ(menu::state().slot.child, &scene::attentionConfirmList::subWidget());
}

// Three sources are tried: id 10 is the player, so the record is filled from UserInfo; 44 is a key
// of RoleList; 77 is in neither.
TEST_F(friend_host, theRolePageRecordKnowsThePlayerTheirRolesAndOthers) {
    data().UserInfo.setTid(5);
    data().RoleList[44] = Json{{"id", 300}, {"charId", 44}, {"tid", 12}};
    const Json own = menu::getRoleInfoByIndex(10);
    EXPECT_EQ(own["index"], 10);
    EXPECT_EQ(own["masterId"], 10);
    EXPECT_EQ(own["roleTid"], 5);
    // The player's own record gives the login state as the number 1, not as true, and the badge as
    // 0 when none was set.
    EXPECT_EQ(own["isLogin"], 1);
    EXPECT_EQ(own["badgeTid"], 0);
    // The fields change names on the way: the role's id 300 becomes roleId and its tid 12 becomes
    // roleTid, while charId stays.
    const Json role = menu::getRoleInfoByIndex(44);
    EXPECT_EQ(role["charId"], 44);
    EXPECT_EQ(role["roleTid"], 12);
    EXPECT_EQ(role["roleId"], 300);
    EXPECT_EQ(role["needGetSimpleUserInfo"], true);
    // The whole record is compared, so an unknown id yields just these two fields, and the page
    // has to fetch the rest.
    EXPECT_EQ(menu::getRoleInfoByIndex(77), (Json{{"masterId", 77}, {"needGetSimpleUserInfo", true}}));
}

}  // namespace
