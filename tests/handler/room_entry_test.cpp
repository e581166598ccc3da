// Entering a room: the room record, its feed and lines, the bonus stages, the guards and the scene
// the answer leads to; and leaving it.
#include <gtest/gtest.h>

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "logic/video.h"
#include "common/system/core.h"
#include "handler/roomFixture.h"
#include "scene/chat.h"
#include "scene/mainIcon.h"

namespace roomTest {
namespace {

namespace core = common::system::core;

// The entry message's parameters, with the lists and records a case puts in.
Json entry(std::int64_t roomId, Json topList, Json lines, Json gameType, Json pve, Json guards) {
    // The parameters are known by position alone, so their order must be kept: index 2 is read as
    // currectOnline, index 3 as onlineMax and index 4 as exp. A test can therefore spoil one value
    // by its index.
    return Json::array({roomId, "Ann", 3, 20, 150, std::move(topList), std::move(lines),
                        Json::array({1}), "bg/1.png", 2, "hello", std::move(gameType),
                        std::move(pve), std::move(guards)});
}
// The short form for tests that look at something other than the lists: both lists are empty, and
// the bonus record and the guards are null.
Json entry(std::int64_t roomId, Json gameType = 0) {
    return entry(roomId, Json::array(), Json::array(), std::move(gameType), Json(), Json());
}
// Returns text, not an object: the elements of both lists are strings that each hold JSON of their
// own, and the handler parses them one by one.
Json line(int type, std::int64_t time, const std::string& context, const std::string& context2) {
    return Json{{"type", type}, {"charId", 5},         {"charName", "Bo"},
                {"time", time}, {"context", context}, {"context2", context2}}
        .dump();
}

using room_entry = RoomFixture;

TEST_F(room_entry, buildsTheRoomRecordFromTheAnswer) {
    // The character that takes the place of the slash when a file id becomes a file name: "p/b"
    // turns into "p_b".
    deploy::state().splitURLChar = "_";
    const double now = core::getSyncedTime();
    // The end times are in milliseconds while the synced clock counts seconds, hence the factor
    // 1000. The first seat has 600 seconds left and the second ended a second ago.
    const Json guards = Json::array({
        {{"guardId", 1}, {"charId", 31}, {"charName", "Cy"}, {"endTime", (now + 600) * 1000}},
        {{"guardId", 2}, {"charId", 32}, {"charName", "Di"}, {"endTime", (now - 1) * 1000}},
        {{"guardId", 3.5}, {"charId", 33}, {"charName", "Ed"}, {"endTime", (now + 600) * 1000}},
    });
    // The times are out of order on purpose. The rows must come out sorted as 10, 20, 30, with the
    // line types 2, 3 and 4 turned into the row types 1, 2 and 3.
    const Json feed = Json::array({line(3, 30, "v/a", "12"), line(1, 10, "text", ""),
                                   line(2, 10, "p/b", "0"), line(4, 20, "m/c", "t/d")});
    const Json pve = {{"point", {{"12", "2"}, {"x", 1}}}, {"expireTime", 5000}};
    deliver("onEnterRoomSucceed", entry(7, feed, Json::array(), 0, pve, guards));

    ASSERT_TRUE(data().currentRoom);
    const userdata::CurrentRoom& room = *data().currentRoom;
    EXPECT_EQ(room.id, 7);
    EXPECT_EQ(room.name, "Ann");
    EXPECT_EQ(room.currectOnline, 3);
    EXPECT_EQ(room.onlineMax, 20);
    EXPECT_EQ(room.exp, 150);
    EXPECT_EQ(room.background, "bg/1.png");
    EXPECT_EQ(room.bgm, Json(2));
    EXPECT_EQ(room.title, "hello");
    EXPECT_EQ(room.giftList, Json::array({1}));
    ASSERT_TRUE(room.pveInfo);
    // The point keys arrive as text and the count may too: "12" with "2" becomes the numbers 12
    // and 2.
    EXPECT_EQ(room.pveInfo->point, (userdata::IdCountMap{{12, 2}})) << "the key that is no number left out";
    EXPECT_EQ(room.pveInfo->expireTime, 5000);
    ASSERT_EQ(room.guardList.size(), 1u) << "the past seat and the seat of no whole number are left out";
    // The guards are keyed by charId, not by guardId.
    EXPECT_EQ(room.guardList.at(31).charName, "Cy");

    const auto& rows = data().topChatList;
    ASSERT_EQ(rows.size(), 3u) << "the text line is not in the feed";
    EXPECT_EQ(rows[0].type, 1);
    EXPECT_EQ(rows[0].fileName, "p_b");
    EXPECT_EQ(rows[1].type, 3);
    EXPECT_EQ(rows[1].fileName, "m_c");
    // A line of type 4 carries two file ids, the second of them in context2, and both get the same
    // replacement.
    EXPECT_EQ(rows[1].imgFileName, "t_d");
    EXPECT_EQ(rows[2].type, 2);
    // For a line of type 3 context2 is the length, sent as text.
    EXPECT_EQ(rows[2].seconds, 12);
    EXPECT_EQ(rows[2].time, 30);
}

TEST_F(room_entry, readsTheListsElementByElement) {
    // Newest first on the wire; one element is not JSON, one holds a file id outside the folder.
    const Json lines = Json::array({line(1, 3, "third", ""), "{not json", line(1, 1, "first", "")});
    // The 17 is no string at all; it too must be passed over without losing the good line beside
    // it.
    const Json feed = Json::array({line(2, 1, "../x", "0"), line(3, 9, "v/ok", "3"), 17});
    deliver("onEnterRoomSucceed", entry(7, feed, lines, 0, Json(), Json()));
    ASSERT_EQ(data().messageList.size(), 2u);
    EXPECT_EQ(data().messageList[0]["context"], "first");
    EXPECT_EQ(data().messageList[1]["context"], "third");
    ASSERT_EQ(data().topChatList.size(), 1u);
    EXPECT_EQ(data().topChatList[0].type, 2);

    // A second entry right after the first, with empty lists, so anything still in them would be
    // left from room 7.
    Json counts = entry(8);
    counts[2] = 2.5;
    counts[3] = "many";
    deliver("onEnterRoomSucceed", counts);
    // 2.5 is a number and "many" is not, yet both are read as 0 and the entry still goes through.
    EXPECT_EQ(data().currentRoom->currectOnline, 0) << "a count that is no whole number";
    EXPECT_EQ(data().currentRoom->onlineMax, 0);
    EXPECT_TRUE(data().messageList.empty()) << "each entry sets the lists anew";
    EXPECT_TRUE(data().topChatList.empty());
    EXPECT_FALSE(data().currentRoom->pveInfo);
    EXPECT_TRUE(data().currentRoom->guardList.empty());
}

// A room is the player's own when its id equals the player's id, so entry(kMe) stands for it.
TEST_F(room_entry, theOwnRoomAsksForItsEffect) {
    inRoom(7);
    host().sent.clear();
    deliver("onEnterRoomSucceed", entry(kMe));
    const auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    // The last parameter is the string "{}", not an empty object; the dumped text shows the
    // difference.
    EXPECT_EQ(sent[0].dump(),
              R"({"functionName":"roomAction","parameters":[8001,"openSpecialPveEffect","{}"]})");
    deliver("onEnterRoomSucceed", entry(9));
    EXPECT_TRUE(takeSent().empty()) << "another owner's room";
}

TEST_F(room_entry, theTableKindDecidesTheScene) {
    struct Case {
        const char* what;
        Json gameType;
        bool sceneRuns;
        std::vector<int> changes;
        bool bigScreen;
        std::vector<std::string> chatCalls;
    };
    // The table kind matters when the room scene is not running: 0 and 1 lead to it, 2 does not.
    // When it runs already, the scene is rebuilt in place and no change is asked for.
    const std::vector<Case> cases = {
        {"no table", 0, false, {popup::SceneType::chatScene}, false, {}},
        {"a dice table", 1, false, {popup::SceneType::chatScene}, true, {}},
        {"a dungeon table", 2, false, {}, false, {}},
        {"another room while the room runs", 0, true, {}, false, {"rebuild"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This must come before roomSceneRuns, which puts the root into the same state; the other
        // way round the root would be wiped.
        scene::chat::state() = {};
        popups.changes.clear();
        roomSceneRuns(c.sceneRuns);
        deliver("onEnterRoomSucceed", entry(7, c.gameType));
        EXPECT_EQ(popups.changes, c.changes);
        EXPECT_EQ(scene::chat::state().notInitRoom, c.bigScreen);
        EXPECT_EQ(scene::chat::state().log.calls, c.chatCalls);
        EXPECT_TRUE(data().currentRoom) << "the room is entered in every case";
    }
}

TEST_F(room_entry, aFailureShowsItsTextAndChangesNothing) {
    inRoom(7);
    deliver("onEnterRoomFailed", Json::array({"房间已满"}));
    // An answer without a text shows no box, so the count stays at one.
    deliver("cantEnterRoom", Json::array({Json::object()}));
    ASSERT_EQ(popups.messages.size(), 1u);
    EXPECT_EQ(popups.messages[0].text, "房间已满");
    EXPECT_EQ(data().currentRoom->id, 7);
    EXPECT_TRUE(popups.changes.empty());
}

using room_leave = RoomFixture;

TEST_F(room_leave, leavingForgetsTheRoomTheIconTheVideoAndTheQuietMusic) {
    inRoom(7);
    scene::mainIcon::create(7);
    video::setVideoRealID("stream-7");
    deploy::state().musicVolume = 0.6;
    // The playing volume is set below the player's setting, so that the return to 0.6 can be seen.
    AudioEngine::setMusicVolume(0.1);
    // The id is the player's own, so this is the player leaving and not another member.
    deliver("onLeaveRoom", Json::array({kMe, "Me"}));
    EXPECT_FALSE(data().currentRoom);
    EXPECT_FALSE(scene::mainIcon::isOpen());
    EXPECT_FALSE(video::getVideoRealID());
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0.6);
    EXPECT_TRUE(popups.changes.empty()) << "the scene stays";
}

}  // namespace
}  // namespace roomTest
