// The room's lines: public lines pushed and, with the room scene down, kept; private lines kept in
// memory and in the local table.
#include <gtest/gtest.h>

#include "handler/roomFixture.h"

namespace roomTest {
namespace {

// n goes into both the text and the time, so a line can be told from its neighbours: n = 11 gives
// "l11". vipExp is always set, which lets a test see whether a handler removed it.
Json publicLine(int type, int n) {
    return Json{{"type", type}, {"charId", 5}, {"charName", "Bo"}, {"context", "l" + std::to_string(n)},
                {"context2", ""}, {"time", n}, {"vipExp", 40}};
}

using room_lines = RoomFixture;

// Of 60 lines the first ten must fall out, leaving l11 to l60, which is 50 lines with the oldest
// in front.
TEST_F(room_lines, withTheSceneDownTheLastFiftyLinesAreKept) {
    inRoom();
    roomSceneRuns(false);
    for (int n = 1; n <= 60; ++n) deliver("onSendUserContext", Json::array({1, publicLine(1, n)}));
    ASSERT_EQ(data().messageList.size(), userdata::kMessageLength);
    EXPECT_EQ(data().messageList.front()["context"], "l11");
    EXPECT_EQ(data().messageList.back()["context"], "l60");
}

// Each row must push exactly one event, whatever its type and whether or not the scene runs. Only
// keeping the line depends on those two: the scene must be down and the line must not be a
// picture.
TEST_F(room_lines, whatIsPushedAndWhatIsKept) {
    struct Case {
        const char* what;
        int type;
        bool sceneRuns;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a text line, scene down", 1, false, true},
        {"a comment-only line, scene down", 5, false, true},
        {"a picture, scene down", 2, false, false},
        {"a text line, scene up", 1, true, false},
        {"a comment-only line, scene up", 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inRoom();
        data().messageList.clear();
        log.clear();
        roomSceneRuns(c.sceneRuns);
        deliver("onSendUserContext", Json::array({1, publicLine(c.type, 1)}));
        ASSERT_EQ(log.size(), 1u);
        // A log entry is the event's name, a space and the arguments as a JSON array. Cutting
        // after the first space leaves the array, whose first element is the line.
        const Json pushed = Json::parse(log[0].substr(log[0].find(' ') + 1))[0];
        EXPECT_EQ(pushed.contains("vipExp"), c.type != 5) << "a comment-only line loses vipExp";
        EXPECT_EQ(data().messageList.size(), c.kept ? 1u : 0u);
        // The kept copy must lose vipExp for type 5 just as the pushed one does.
        if (c.kept) {
            EXPECT_EQ(data().messageList[0].contains("vipExp"), c.type != 5);
        }
    }
    // Type 1 with the scene down was kept in the first row above, so the absent room is the only
    // thing that stops it here.
    data().currentRoom.reset();
    data().messageList.clear();
    roomSceneRuns(false);
    deliver("onSendUserContext", Json::array({1, publicLine(1, 1)}));
    EXPECT_TRUE(data().messageList.empty()) << "no room, no line kept";
    // No expectation follows: the step requires only that text in place of a record does not throw
    // out of the call.
    deliver("onSendUserContext", Json::array({1, "not a record"}));
}

TEST_F(room_lines, privateLinesAreKeptBothWaysAndReadBackAtLogin) {
    inRoom(7);
    // The parameters name the other side: id, name, experience and text. The player is filled in
    // as sender here and as target for the incoming line below.
    deliver("onSendContextToRoomMemberSucceed", Json::array({12, "Cy", 30, "hi"}));
    deliver("onSendPrivateUserContext", Json::array({13, "Di", 50, "yo"}));
    // This refers to the list inside clubPmList, so it must not be used after the clear() further
    // down.
    const auto& kept = data().clubPmList[7];
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].charId, kMe);
    EXPECT_EQ(kept[0].charName, "Me");
    EXPECT_EQ(kept[0].targetCharId, 12);
    EXPECT_EQ(kept[0].targetCharName, "Cy");
    EXPECT_EQ(kept[0].context, "hi");
    EXPECT_EQ(kept[1].charId, 13);
    EXPECT_EQ(kept[1].targetCharId, kMe);
    EXPECT_EQ(kept[1].targetCharName, "Me");
    EXPECT_EQ(kept[1].vipExp, 50);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("CLUB_PRIVATE_MESSAGE", 0), 0u);

    // Memory is emptied first, so the two records found after initUserData can only have come from
    // the local table.
    data().clubPmList.clear();
    ASSERT_TRUE(userdata::initUserData(kMe));
    ASSERT_EQ(data().clubPmList[7].size(), 2u) << "both records are in the local table";
    EXPECT_EQ(data().clubPmList[7][1].context, "yo");

    data().currentRoom.reset();
    data().clubPmList.clear();
    log.clear();
    deliver("onSendPrivateUserContext", Json::array({13, "Di", 50, "late"}));
    EXPECT_TRUE(data().clubPmList.empty()) << "no room, nothing kept";
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace roomTest
