// The follow handler: the answers to follows and unfollows, the two lists it replaces, being
// followed, the followers page, the follow form of a private line and the purchase of friend
// places with the friend limit.
#include "handler/fllow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db.h"
#include "common/template/gamedata.h"
#include "handlerFixture.h"
#include "platform/engine/console.h"
#include "platform/host/host.h"
#include "scene/attentionConfirmList.h"
#include "scene/push.h"
#include "scene/sceneManager.h"

namespace {

namespace userdata = logic::userdata;
using logic::userdata::data;

// Events, alerts and spinner closings are written to one log, so each comparison checks their
// order too. Requests to the server do not appear there; they are read from the frames the fake
// host has kept.
class FllowFixture : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        registerModule(handler::fllow::exports());
        record({"ON_FOLLOW", "ON_FOLLOW_FAILED", "ON_CANCEL_FOLLOW", "ON_UNFOLLOW_FAILED",
                "ON_GET_FOLLOW_INFO", "ON_GET_FOLLOW_LIST", "ON_GET_FRIEND_LIST",
                "LOADINGMIN_CHANGE", "ON_ADD_FRIEND_CNT_SUCCESS", "ADD_PRIVATE_MESSAGE",
                "NEW_PUSH_MESSAGE"});
        popup::Screens screens;
        screens.messageBox = [this](const std::string& text, const popup::MessageBox&) {
            log.push_back("alert " + text);
        };
        // The flag is kept in the log text, because closing at once and an ordinary close are
        // different outcomes to the tests.
        screens.closeSpinner = [this](bool now) { log.push_back(now ? "spinner closed now" : "spinner closed"); };
        popup::install(std::move(screens));
    }
    // Each frame must be valid JSON, or the parse throws; a frame without a functionName shows up
    // as an empty string instead of being passed over.
    static std::vector<std::string> sentNames() {
        std::vector<std::string> names;
        for (const auto& frame : platform::host::fakeBackend().sent) {
            names.push_back(Json::parse(frame.text).value("functionName", ""));
        }
        return names;
    }
    // The braces give a JSON object because each inner pair starts with a string. The experience
    // and dear values are the same in every row, so rows differ by id and name alone.
    static Json row(std::int64_t charId, const std::string& name) {
        return {{"charId", charId}, {"charName", name}, {"activeExp", 100}, {"dear", 5}};
    }
    // The ids come in the map's own order, and the expectations are written in ascending order to
    // match, whatever the order of arrival.
    static std::vector<std::int64_t> idsOf(const userdata::IdRecordMap& list) {
        std::vector<std::int64_t> ids;
        for (const auto& [id, record] : list) ids.push_back(id);
        return ids;
    }
};

using fllow_follows = FllowFixture;
using fllow_lists = FllowFixture;
using fllow_messages = FllowFixture;
using fllow_limit = FllowFixture;

// The alert comes before the event, so that a box a listener opens replaces the handler's own.
TEST_F(fllow_follows, eachAnswerShowsItsAlertFirstAndPushesItsEventLast) {
    struct Case {
        const char* message;
        Json parameters;
        std::vector<std::string> log;
        std::vector<std::string> sent;
    };
    // Of these answers only a successful follow sends requests, first for the follow list and then
    // for the friend list. A successful unfollow asks for neither, since it edits the lists held.
    const std::vector<Case> cases = {
        {"onFollowSucceed", Json::array({1}), {"alert 关注成功", "ON_FOLLOW"},
         {"getFollowList", "getFriendList"}},
        {"onFollowFailed", Json::array({"好友已满"}),
         {"alert 好友已满", R"(ON_FOLLOW_FAILED ["好友已满"])"}, {}},
        {"onUnFollowSucceed", Json::array({77}), {"alert 取消关注成功！", "ON_CANCEL_FOLLOW [77]"}, {}},
        {"onUnFollowFailed", Json::array({"不能取消"}),
         {"alert 不能取消", R"(ON_UNFOLLOW_FAILED ["不能取消"])"}, {}},
        {"onGetFollowInfo", Json::array({true}), {"ON_GET_FOLLOW_INFO [true]"}, {}},
        {"onGetFollowInfo", Json::array({false}), {"ON_GET_FOLLOW_INFO [false]"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        log.clear();
        // The fake host gathers frames across the cases; without this the two requests of the
        // first case would be counted in the later ones.
        platform::host::fakeBackend().sent.clear();
        deliver(c.message, c.parameters);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(sentNames(), c.sent);
    }
}

TEST_F(fllow_follows, anUnfollowTakesThePlayerOutOfBothListsAndLeavesTheOthers) {
    data().attentionList = {{5, row(5, "甲")}, {6, row(6, "乙")}};
    data().friendList = {{5, row(5, "甲")}, {7, row(7, "丙")}};
    // The text is turned into the number 5 to find the rows, but the event passes on the parameter
    // as it came, so listeners must be ready for an id of either type.
    deliver("onUnFollowSucceed", {"5"});  // an id sent as a text
    EXPECT_EQ(idsOf(data().attentionList), std::vector<std::int64_t>{6});
    EXPECT_EQ(idsOf(data().friendList), std::vector<std::int64_t>{7});
    EXPECT_EQ(log, (std::vector<std::string>{"alert 取消关注成功！", R"(ON_CANCEL_FOLLOW ["5"])"}));
}

// The two list requests of a follow each wake only the screens waiting for their own list, and
// a listener finds the list already replaced.
TEST_F(fllow_lists, eachListAnswerClosesTheSpinnerAndWakesOnlyItsOwnListeners) {
    // The single old row makes the order visible: a listener woken before the replacement would
    // see a size of 1, one woken after it sees 2.
    data().attentionList = {{9, row(9, "旧")}};
    std::vector<std::size_t> sizesSeen;
    logic::event::listen("ON_GET_FOLLOW_LIST", [&sizesSeen](const std::vector<Json>&) {
        sizesSeen.push_back(data().attentionList.size());
    });
    // The outer array is the parameter list and the inner one its only parameter, the rows.
    // Without the outer one each row would arrive as a parameter of its own.
    deliver("onGetFollowList", Json::array({Json::array({row(1, "甲"), row(2, "乙")})}));
    // On this path the spinner is closed through LOADINGMIN_CHANGE, pushed before the list's
    // event, so screens redraw after it.
    EXPECT_EQ(log, (std::vector<std::string>{"LOADINGMIN_CHANGE [true]", "ON_GET_FOLLOW_LIST"}));
    EXPECT_EQ(sizesSeen, std::vector<std::size_t>{2});
    EXPECT_EQ(idsOf(data().attentionList), (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(data().friendList.empty());

    log.clear();
    deliver("onGetFriendList", Json::array({Json::array({row(3, "丙")})}));
    EXPECT_EQ(log, (std::vector<std::string>{"LOADINGMIN_CHANGE [true]", "ON_GET_FRIEND_LIST"}));
    EXPECT_EQ(idsOf(data().friendList), std::vector<std::int64_t>{3});
    EXPECT_EQ(idsOf(data().attentionList), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(fllow_lists, theAnswerReplacesTheListWholeByCharId) {
    struct Case {
        const char* name;
        Json parameters;
        std::vector<std::int64_t> ids;
        std::string firstName;  // of the first row kept
    };
    // In the last case three of the four rows fall out: 1.5 is no whole number, one row has no id
    // and "junk" is no object. Only row 8 is left, and the bad rows do not spoil it.
    const Case cases[] = {
        {"a later row of one id replaces the earlier", Json::array({Json::array({row(4, "先"), row(4, "后")})}),
         {4}, "后"},
        {"missing", Json::array(), {}, ""},
        {"null", Json::array({nullptr}), {}, ""},
        {"not a list", Json::array({"junk"}), {}, ""},
        {"ids sent as texts are numbers", Json::array({Json::array({{{"charId", "12"}, {"charName", "丁"}}})}),
         {12}, "丁"},
        {"rows without a whole id are left out",
         Json::array({Json::array({{{"charId", 1.5}}, {{"charName", "无"}}, "junk", row(8, "戊")})}),
         {8}, "戊"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old row 99 is put back for each case, so an empty result means that a missing, null
        // or wrong parameter clears the list and does not leave it as it was.
        data().friendList = {{99, row(99, "旧")}};
        deliver("onGetFriendList", c.parameters);
        EXPECT_EQ(idsOf(data().friendList), c.ids);
        if (!c.ids.empty()) {
            const Json& first = data().friendList.begin()->second;
            // For the two rows of id 4 this must be the name in the later one, as each row is
            // written over an earlier row with the same id.
            EXPECT_EQ(first["charName"], c.firstName);
            EXPECT_EQ(first["charId"], c.ids.front()) << "the id is kept as a number";
        }
    }
    // The rows are kept as received otherwise.
    deliver("onGetFollowList",
            Json::array({Json::array({Json{{"charId", 3}, {"extra", {1, 2}}, {"isLogin", 0}}})}));
    // A field the handler has no use for, such as extra, is kept, and isLogin stays 0 instead of
    // becoming a boolean. Only charId is rewritten.
    EXPECT_EQ(data().attentionList.at(3), (Json{{"charId", 3}, {"extra", {1, 2}}, {"isLogin", 0}}));
}

TEST_F(fllow_lists, aRowReadsItsFieldsAndItsOnlineAndFriendMarks) {
    struct Case {
        Json row;
        bool isLogin;
        bool isFriend;
    };
    // The two marks are read by different rules. For isLogin an absent field or false means
    // offline, while 0 counts as online; isFriend needs the boolean true, so 1 is not enough.
    // Reading both by one rule would break the second or the third case.
    const Case cases[] = {
        {{{"charId", 1}}, false, false},
        {{{"charId", 1}, {"isLogin", false}, {"isFriend", 1}}, false, false},
        {{{"charId", 1}, {"isLogin", 0}, {"isFriend", true}}, true, true},
        {{{"charId", 1}, {"isLogin", true}, {"isFriend", false}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.dump());
        const auto entry = handler::fllow::readFollowEntry(c.row);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->isLogin, c.isLogin);
        EXPECT_EQ(entry->isFriend, c.isFriend);
    }
    // The id may be a text here too. The login time of 1,700,000,000,000 does not fit in 32 bits,
    // so the entry has to hold it in a wider type.
    const auto full = handler::fllow::readFollowEntry(
        {{"charId", "7"}, {"charName", "甲"}, {"activeExp", 300}, {"charmExp", 40}, {"dear", 120},
         {"pvpExp", 9}, {"lastLoginTime", 1'700'000'000'000}});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->charId, 7);
    EXPECT_EQ(full->charName, "甲");
    EXPECT_EQ(full->dear, 120);
    EXPECT_EQ(full->lastLoginTime, 1'700'000'000'000);
    // A row without an id yields no entry at all, not one with id 0; a value that is no object is
    // handled the same way by the reader for followers.
    EXPECT_FALSE(handler::fllow::readFollowEntry({{"charName", "无"}}));
    EXPECT_FALSE(handler::fllow::readBeFollowEntry(Json("junk")));
}

TEST_F(fllow_lists, theFollowersPageGoesToTheSocialMenuEmptyWhenMissing) {
    struct Case {
        const char* name;
        Json parameters;
        Json handed;
    };
    // The list is the third parameter, and the two numbers before it are not handed on. In the
    // last case the row without an id is dropped and the id "6" becomes the number 6.
    const Case cases[] = {
        {"no list", Json::array({1, 0}), Json::array()},
        {"null", Json::array({1, 0, nullptr}), Json::array()},
        {"rows, one without an id",
         Json::array({2, 30, Json::array({row(5, "甲"), {{"charName", "无"}}, {{"charId", "6"}}})}),
         Json::array({row(5, "甲"), {{"charId", 6}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The log of received calls is emptied, so the size of 1 below shows that each answer is
        // handed over once, even when it holds no list.
        scene::attentionConfirmList::reset();
        deliver("onGetBeFollowPush", c.parameters);
        EXPECT_EQ(log, std::vector<std::string>{"LOADINGMIN_CHANGE [true]"});
        const auto& handed = scene::attentionConfirmList::log().received;
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0].name, "addBtnList");
        // The whole list travels as one argument, so the receiver gets an empty array and not an
        // empty argument list when there are no followers.
        EXPECT_EQ(handed[0].args, std::vector<Json>{c.handed});
    }
}

// The follow form of a private line joins the conversation for the private chat and is not kept.
TEST_F(fllow_messages, aPrivateLineJoinsTheConversationAndIsPassedOnAsReceived) {
    // This earlier line must survive, which shows that a message is appended to a conversation
    // already held. Character 9 has none, so its conversation is created by the message.
    data().privateMessageList[8].messageList.push_back(Json{{"context", "早"}});
    deliver("onSendMessage", {8, "甲", 2, 0, "你好"});
    // The id sent as "9" becomes the number 9 both as the key and in the stored line, while the
    // event keeps the text. Of the five parameters only the first and the last enter the stored
    // line.
    deliver("onSendMessage", {"9", "乙", 1, 33, "在吗"});
    EXPECT_EQ(data().privateMessageList.at(8).messageList,
              (std::vector<Json>{{{"context", "早"}},
                                 {{"isMe", false}, {"context", "你好"}, {"charId", 8}}}));
    EXPECT_EQ(data().privateMessageList.at(9).messageList,
              (std::vector<Json>{{{"isMe", false}, {"context", "在吗"}, {"charId", 9}}}));
    EXPECT_EQ(log, (std::vector<std::string>{R"(ADD_PRIVATE_MESSAGE [8,"甲",2,0,"你好"])",
                                             R"(ADD_PRIVATE_MESSAGE ["9","乙",1,33,"在吗"])"}));
    EXPECT_TRUE(data().pushMessageCache.empty());
}

TEST_F(fllow_messages, theMessagesWithoutEffectChangeNothing) {
    data().attentionList = {{5, row(5, "甲")}};
    for (const char* message : {"onAddFriend", "onApplyToFriend", "onAgreeToFriend",
                                "onDelOneBeFollowPushSucceed", "onClearBeFollowPushSucceed"}) {
        SCOPED_TRACE(message);
        platform::engine::CapturedLines lines;
        deliver(message, {5});
        // A message nobody has registered prints a line with these words. Its absence shows that
        // the names are known and do nothing on purpose, which an empty log alone could not tell.
        EXPECT_FALSE(lines.contains("not register"));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(idsOf(data().attentionList), std::vector<std::int64_t>{5});
    EXPECT_TRUE(platform::host::fakeBackend().sent.empty());
}

// A refused purchase closes the spinner at once and says why, rather than leaving the player
// before a spinner that waits out its time.
TEST_F(fllow_messages, aRefusedPurchaseClosesTheSpinnerAndShowsTheServersText) {
    // The spinner is closed by a direct call here, not through LOADINGMIN_CHANGE as in the
    // successful answers, and before the alert appears.
    deliver("onAddFollowCntFailed", {"购买失败"});
    EXPECT_EQ(log, (std::vector<std::string>{"spinner closed now", "alert 购买失败"}));
}

// Being followed shows a banner without data (a tap only closes it) and keeps the record for the
// message center, which tells a friendship from a follow by `isFriend`.
class fllow_beFollow : public FllowFixture {
protected:
    void SetUp() override {
        FllowFixture::SetUp();
        ASSERT_TRUE(logic::db::startDatabases());
        // This is the bePushCharId of each message built below, so the messages are addressed to
        // the player. Time is then moved on after the change of scene, before the first one
        // arrives.
        data().UserInfo.setId(10);
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        advance(0.6);
    }
    // The banner takes its name from charName in the message. The list rows in the cases carry
    // other names, so a banner built from a row would be noticed.
    static Json message(std::int64_t follower, std::int64_t messageId) {
        return {{"bePushCharId", 10}, {"messageId", messageId}, {"charId", follower},
                {"mType", 4},         {"time", 1000},           {"charName", "小明"}};
    }
};

TEST_F(fllow_beFollow, aFollowerBecomesAFriendWhenThePlayerFollowedThemAlready) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> following, friends;  // before
        std::string banner;
        bool storedAsFriend;
        std::vector<std::int64_t> followingAfter, friendsAfter;
    };
    // The follower is player 5 in each case. In the last one 5 moves from the followed {5, 6} to
    // the friends, leaving {6} and {5}. That case has to stay last, because the checks after the
    // loop read the row it leaves behind.
    const Case cases[] = {
        {"already a friend", {}, {5}, "你已经和玩家小明成为好友", true, {}, {5}},
        {"in neither list", {6}, {7}, "玩家小明关注了你", false, {6}, {7}},
        {"followed by the player", {5, 6}, {}, "你已经和玩家小明成为好友", true, {6}, {5}},
    };
    // Counting up gives the three messages the ids 1, 2 and 3, so none repeats an earlier one.
    std::int64_t messageId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().attentionList.clear();
        data().friendList.clear();
        for (std::int64_t id : c.following) data().attentionList[id] = row(id, "关注");
        for (std::int64_t id : c.friends) data().friendList[id] = row(id, "好友");
        data().pushMessageCache.clear();
        // The case before ends with NEW_PUSH_MESSAGE in the log, which would break the check that
        // the delivery itself logs nothing.
        log.clear();
        deliver("onBeFollow", Json::array({message(5, ++messageId)}));
        EXPECT_EQ(scene::push::shown(), c.banner);
        EXPECT_FALSE(scene::push::shownData()) << "the banner opens nothing";
        ASSERT_EQ(data().pushMessageCache.size(), 1u);
        // A plain follow is stored without the key, not with a false value, so the test asks for
        // its presence before reading it.
        EXPECT_EQ(data().pushMessageCache[0].contains("isFriend"), c.storedAsFriend);
        if (c.storedAsFriend) {
            EXPECT_EQ(data().pushMessageCache[0]["isFriend"], true);
        }
        EXPECT_EQ(idsOf(data().attentionList), c.followingAfter);
        EXPECT_EQ(idsOf(data().friendList), c.friendsAfter);
        EXPECT_TRUE(log.empty()) << "no list is redrawn";
        // The event comes from a timer, not from the delivery: the log is still empty above and
        // holds the single event once 0.3 seconds have passed.
        advance(0.3);
        EXPECT_EQ(log, std::vector<std::string>{"NEW_PUSH_MESSAGE"});
    }
    // The moved row keeps its fields and is marked a friend.
    EXPECT_EQ(data().friendList.at(5)["charName"], "关注");
    EXPECT_EQ(data().friendList.at(5)["isFriend"], true);
}

TEST_F(fllow_limit, aPurchaseSetsTheBoughtPlacesAndShowsTheNewLimit) {
    std::string error;
    // The limit is looked up by level in the game's tables, so they must be loaded before the
    // answer arrives; the text of a failed load is shown with the assertion.
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    data().UserInfo.setActiveExp(50);  // level 1: 20 places
    deliver("onAddFollowCntSucceed", {5});
    EXPECT_EQ(data().UserInfo.moreUserCnt(), 5);
    // The 25 in the alert is 20 places of the level plus the 5 bought, so the count has to be
    // stored before the text is made. Unlike the answers to a follow, the event comes before the
    // alert here.
    EXPECT_EQ(log, (std::vector<std::string>{"LOADINGMIN_CHANGE [true]",
                                             "ON_ADD_FRIEND_CNT_SUCCESS [5]",
                                             "alert 购买成功，好友上限已扩充至25个"}));
}

TEST_F(fllow_limit, theLimitIsTheLevelsPlacesPlusTheBoughtOnes) {
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    struct Case {
        std::int64_t activeExp;
        std::optional<std::int64_t> bought;  // none: the field is absent
        std::int64_t limit;
    };
    // Each limit is a sum: 20 with nothing bought, 20 + 5 at 99 experience, 28 + 0 at 6120 and 100
    // + 10 at 6261398. An absent count adds nothing.
    const Case cases[] = {
        {0, std::nullopt, 20}, {99, 5, 25}, {6120, 0, 28}, {6261398, 10, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activeExp);
        // The record outlives a case, so the field is removed first; otherwise a case without
        // bought places would inherit the count of an earlier one.
        data().UserInfo.record.erase("moreUserCnt");
        if (c.bought) data().UserInfo.setMoreUserCnt(*c.bought);
        data().UserInfo.setActiveExp(c.activeExp);
        EXPECT_EQ(handler::fllow::friendLimit(), c.limit);
    }
}

}  // namespace
