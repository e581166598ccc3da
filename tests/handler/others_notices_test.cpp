// The "others" handlers of notices and chat: the login's notices, system notices, world chat
// and room notifications.
#include "handler/others.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler/othersFixture.h"
#include "common/db.h"
#include "scene/announce.h"
#include "scene/announceList.h"
#include "scene/push.h"
#include "scene/pushlist2.h"
#include "scene/random.h"
#include "scene/sceneManager.h"

namespace {

using namespace othersTest;

// ---- The login's notices and pinned lines ----

TEST_F(others_handlers, contextListFilesNoticesKeepingThirtyAndOrdersThePinnedLines) {
    record({"ON_GET_CONTEXT_LIST"});
    // 29 old notices and 3 new ones make 32, two over the limit of 30, so {"old", 0} and {"old",
    // 1} are dropped from the front.
    for (int i = 0; i < 29; ++i) data().announceList.push_back(Json{{"old", i}});
    // Notices stay queued while time is left on them; the ticker's countdown starts at once.
    const Json notices = Json::array({Json{{"id", 1}, {"outTime", 9000}},
                                      Json{{"id", 2}, {"outTime", 9000}},
                                      Json{{"id", 3}, {"outTime", 9000}}});
    const Json pinned = Json::array({Json{{"p", 1}}, Json{{"p", 2}}, Json{{"p", 3}}});
    others::onGetContextList({notices, pinned});

    ASSERT_EQ(data().announceList.size(), 30u);
    EXPECT_EQ(data().announceList.front(), (Json{{"old", 2}}));  // the two oldest went
    EXPECT_EQ(data().announceList.back(), notices[2]);
    ASSERT_EQ(data().sysQueue.size(), 3u);
    // Only the id is compared here, so the check doesn't depend on the other fields of a queued
    // notice.
    EXPECT_EQ(data().sysQueue[2].value("id", 0), 3);
    // The pinned lines are stored in reverse of the order in which they came.
    EXPECT_EQ(Json(data().topMessage),
              Json::array({Json{{"p", 3}}, Json{{"p", 2}}, Json{{"p", 1}}}));
    EXPECT_TRUE(scene::announce::state().sysTimer);  // the ticker's countdown runs
    EXPECT_EQ(events, std::vector<std::string>{"ON_GET_CONTEXT_LIST"});
}

TEST_F(others_handlers, contextListThatIsNotAListChangesNothing) {
    record({"ON_GET_CONTEXT_LIST"});
    data().sysQueue = {Json{{"id", 9}}};
    // The first argument is a text instead of an array. The second is a valid list, yet the whole
    // answer is ignored: the queue keeps its one notice and no event is pushed.
    others::onGetContextList({"broken", Json::array()});
    EXPECT_EQ(data().sysQueue.size(), 1u);
    EXPECT_TRUE(events.empty());
}

// ---- System notices ----

TEST_F(others_handlers, systemNoticesAreFiledByKindAndTheLotteryHoldsThePlayersHints) {
    // A notice's type, whom it is about and whether the lottery is open decide together where it
    // is filed.
    struct Case {
        int type;
        bool aboutPlayer;
        bool lotteryOpen;
        const char* filedIn;  // "sysQueue", "oncMessage", "minMessage" or ""
        bool listed;          // added to the system announcement list
    };
    // Only type 4 looks at the other two inputs: it goes to minMessage, unlisted, when it is about
    // the player and the lottery is open, and to oncMessage otherwise. Type 3 is queued either
    // way. Type 7 is filed nowhere, but its event is still pushed.
    const std::vector<Case> cases = {
        {3, false, false, "sysQueue", true},   {3, true, true, "sysQueue", true},
        {4, false, false, "oncMessage", true}, {4, true, false, "oncMessage", true},
        {4, false, true, "oncMessage", true},  {4, true, true, "minMessage", false},
        {7, true, false, "", false},
    };
    for (const Case& c : cases) {
        // Each row starts with empty user data, so the player's id has to be set again after the
        // reset.
        logic::userdata::reset();
        data().UserInfo.record["id"] = 10;
        calls.clear();
        events.clear();
        // The listeners are dropped before record() adds them again; otherwise every row would add
        // one more and the event would be noted several times.
        event::reset();
        record({"NEW_SYSTEM_CONTEXT"});
        if (c.lotteryOpen) {
            scene::random::create();
        } else {
            scene::random::exit();
        }
        // The charId equals the player's id 10 when the notice is about the player, and is 11
        // otherwise.
        const Json notice = {{"id", 5}, {"type", c.type}, {"charId", c.aboutPlayer ? 10 : 11}};
        others::onSendSystemContext({notice});

        // Made a std::string so that the comparisons below compare text, not pointers.
        const std::string where = c.filedIn;
        const std::string label = std::to_string(c.type) + " " + where;
        EXPECT_EQ(data().sysQueue.size(), where == "sysQueue" ? 1u : 0u) << label;
        EXPECT_EQ(data().oncMessage.size(), where == "oncMessage" ? 1u : 0u) << label;
        EXPECT_EQ(data().minMessage.size(), where == "minMessage" ? 1u : 0u) << label;
        // The system announcement list files what it lists in announceList.
        EXPECT_EQ(data().announceList.size(), c.listed ? 1u : 0u) << label;
        EXPECT_EQ(events, std::vector<std::string>{"NEW_SYSTEM_CONTEXT " + notice.dump()}) << label;
    }
}

TEST_F(others_handlers, removingNoticeZeroDoesNothingAndAnotherIdRemovesEveryCopy) {
    record({"REMOVE_SYSTEM_CONTEXT"});
    // The id 7 is there once as a number and once as text, and there is an entry with id 0 that a
    // removal of 0 could hit.
    data().sysQueue = {Json{{"id", 0}}, Json{{"id", 7}}, Json{{"id", 8}}, Json{{"id", "7"}}};
    // Removing 0 leaves even the entry with id 0 in place and pushes no event.
    others::onRemoveSystemContext({0});
    EXPECT_EQ(data().sysQueue.size(), 4u);
    EXPECT_TRUE(events.empty());
    others::onRemoveSystemContext({7});
    // The number 7 also removes the entry whose id is the text "7".
    EXPECT_EQ(Json(data().sysQueue), Json::array({Json{{"id", 0}}, Json{{"id", 8}}}));
    EXPECT_EQ(events, std::vector<std::string>{"REMOVE_SYSTEM_CONTEXT 7"});
}

// ---- World chat ----

Json chatLine(int n, int type) {
    // The number n makes the lines distinct: n = 5 gives the text "话5", charId 5 and time 1005.
    // The tests use type 1 for a plain line and type 2 for a pinned one.
    return {{"context", "话" + std::to_string(n)},
            {"type", type},
            {"charId", n},
            {"name", "甲"},
            {"exp", 100},
            {"charmExp", 20},
            {"cost", 1},
            {"time", 1000 + n}};
}

TEST_F(others_handlers, plainChatLineGoesToTheBoardTheFeedAndTheCount) {
    record({"REFRESH_SETTING_NUM", "ON_ANNOUNCE_LIST"});
    const Json line = chatLine(1, 1);
    others::onSendChatContext({line});
    // This list keeps the line as it came, while the feed checked next gets an entry with
    // "announctType" 2 added.
    EXPECT_EQ(Json(data().announceListAche), Json::array({line}));
    ASSERT_EQ(data().allMessageList.size(), 1u);
    const Json expected = {{"announctType", 2}, {"context", "话1"}, {"cost", 1},
                           {"time", 1001},      {"exp", 100},       {"type", 1},
                           {"charId", 1},       {"name", "甲"},     {"charmExp", 20}};
    EXPECT_EQ(data().allMessageList[0], expected);
    EXPECT_TRUE(data().topMessage.empty());
    EXPECT_EQ(Json(data().announceList), Json::array({line}));  // the board's list
    // ON_ANNOUNCE_LIST is recorded as well, to show that a plain line doesn't push it.
    EXPECT_EQ(events, std::vector<std::string>{"REFRESH_SETTING_NUM"});
}

TEST_F(others_handlers, pinnedLinesKeepFiveAndTheFirstOfTheListGoes) {
    record({"ON_ANNOUNCE_LIST"});
    // The board is open over a scene: its pinned pages and bottom line show.
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    // The scene change needs time to finish before the board is opened over it.
    advance(0.6);
    ASSERT_TRUE(scene::announceList::create());
    // These four go straight into the list without the handler, so nothing of them is drawn on the
    // board.
    for (int n = 1; n <= 4; ++n) data().topMessage.push_back(chatLine(n, 2));
    const Json fifth = chatLine(5, 2);
    others::onSendChatContext({fifth});
    ASSERT_EQ(data().topMessage.size(), 5u);
    ASSERT_TRUE(scene::announceList::board());
    // Four lines and one more make five, which still fits, so just the new line is drawn and the
    // page list holds it alone.
    EXPECT_EQ(Json(scene::announceList::board()->topPages), Json::array({fifth}));
    EXPECT_EQ(Json(scene::announceList::board()->bottom), Json::array({fifth}));
    EXPECT_EQ(scene::announce::state().showList, "甲： 话5");

    const Json sixth = chatLine(6, 2);
    others::onSendChatContext({sixth});
    ASSERT_EQ(data().topMessage.size(), 5u);
    EXPECT_EQ(data().topMessage.front(), chatLine(2, 2));
    EXPECT_EQ(data().topMessage.back(), sixth);
    // The pinned pages are drawn again from the whole list.
    EXPECT_EQ(Json(scene::announceList::board()->topPages), Json(data().topMessage));
    EXPECT_EQ(scene::announce::state().showList, "甲： 话6");
    // The four lines put in by hand never passed through the handler and so are missing from the
    // board's list.
    EXPECT_EQ(Json(data().announceList), Json::array({fifth, sixth}));
    EXPECT_EQ(events, (std::vector<std::string>{"ON_ANNOUNCE_LIST", "ON_ANNOUNCE_LIST"}));
}

TEST_F(others_handlers, enteringTheChatRoomOpensTheSystemList) {
    record({"LOADINGMIN_CHANGE", "ON_ENTER_CHAT_ROOM"});
    scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);  // the list opens over it
    advance(0.6);
    others::onEnterChatRoom({Json()});
    // The spinner is closed first, then the entry is announced; the order is part of the check.
    EXPECT_EQ(events, (std::vector<std::string>{"LOADINGMIN_CHANGE", "ON_ENTER_CHAT_ROOM"}));
    EXPECT_TRUE(scene::pushlist2::shown());  // the system announcement list is open
}

// ---- Room notifications ----

TEST_F(others_handlers, roomNotificationsShowTheBannerAndKeepTheMessage) {
    // The databases are started before the first notification, and the test stops here if that
    // fails.
    ASSERT_TRUE(logic::db::startDatabases());
    // The same id as "bePushCharId" in both messages, which makes them notifications for this
    // player.
    data().UserInfo.record["id"] = 10;
    scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);  // the banner's scene
    advance(0.6);
    const Json charge = {
        {"bePushCharId", 10}, {"messageId", 1}, {"mType", 6}, {"time", 5}, {"charName", "阿花"}};
    const Json recruit = {{"bePushCharId", 10}, {"messageId", 2},     {"mType", 7},
                          {"time", 6},          {"charName", "小李"}, {"lv", 3}};
    others::onChargeReturn({charge});
    EXPECT_EQ(scene::push::shown(), "阿花在你的房间充值啦！");
    others::onPushUpgradeRecruit({recruit});
    // The "lv" of 3 fills in the star count of the text.
    EXPECT_EQ(scene::push::shown(), "小李从你空间招募的使者亲密进阶至3星！");
    ASSERT_EQ(data().pushMessageCache.size(), 2u);
    // Messages are cached in the order of arrival, so index 1 is the recruit message, and its
    // extra field "lv" is kept.
    EXPECT_EQ(data().pushMessageCache[1].value("lv", 0), 3);
}

}  // namespace
