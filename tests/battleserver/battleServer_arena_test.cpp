// The battle-server program's arena checks over loopback: the arena played headless with both
// sides by the computer on the request's own shuffle stream, answered with the pvpId echoed and
// the requesting side's outcome; the same request gives the same answer in one process and in
// another. A request that is not sound is refused like a campaign one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleserver/battleServerFixture.h"

namespace {

// A badge of a side; `bonus` adds attack, defence and hit points.
Json badge(int64_t id, int64_t tid, int64_t bonus) {
    return {{"id", id},        {"tid", tid},          {"exp", 0},
            {"limitBreak", 0}, {"skillLv", 1},        {"atkAdd", bonus},
            {"defAdd", bonus}, {"hpAdd", bonus * 10}, {"equipList", Json::array()}};
}

// Ids count up from firstId and templates from 1, and the slots left over are null. side(11, 1, 0)
// is badge 11 of template 1 and three empty slots.
Json side(int64_t firstId, int count, int64_t bonus) {
    Json badges = Json::array();
    for (int i = 0; i < 4; ++i)
        badges.push_back(i < count ? badge(firstId + i, 1 + i, bonus) : Json());
    return {{"badge", badges}, {"roleList", {nullptr, nullptr}}, {"name", "side"}};
}

// The shuffle stream is computed, not drawn (7, 446, 885 and so on), so equal requests are equal
// in each run. pvpId is a Json because both numbers and texts are accepted.
Json arena(Json pvpId, Json self, Json oppo) {
    Json sequence = Json::array();
    for (int64_t i = 0; i < 40; ++i) sequence.push_back((i * 6421 + 7) % 997);
    return {{"pvpId", std::move(pvpId)},
            {"battleRandomQue", std::move(sequence)},
            {"self", std::move(self)},
            {"oppo", std::move(oppo)}};
}

using battleInit_pvpChecks = battleserver::ProgramTest;

TEST_F(battleInit_pvpChecks, theRequestersOutcomeWithThePvpIdEchoedAlikeInTwoRunsAndTwoProcesses) {
    struct Case {
        const char* name;
        Json parm;
        int succeed;  // -1: either, as long as both runs and processes agree
    };
    // The bonuses of 400 make the first two outcomes certain enough to assert, once for each side.
    // The text id in the second case checks that the echo keeps its type.
    const std::vector<Case> cases = {
        {"a strong side against one weak badge", arena(31, side(1, 4, 400), side(11, 1, 0)), 1},
        {"one weak badge against a strong side", arena("pvp-32", side(1, 1, 0), side(11, 4, 400)),
         0},
        {"even sides", arena(33, side(1, 3, 0), side(11, 3, 0)), -1},
    };
    Run other;
    ASSERT_TRUE(start(other, "battle_server_arena_other")) << other.printed();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& check = cases[i];
        for (int run = 0; run < 2; ++run) peer().send("pvpBattle", {70 + int(i), 9, check.parm});
        other.peer.send("pvpBattle", {70 + int(i), 9, check.parm});
        // Replies pile up over the cases: the main process has two for each case and the other
        // one. For the second case (i = 1) that means waiting for 4 and 2, then reading entries 2
        // and 3 here and entry 1 there.
        ASSERT_TRUE(main.waitForReplies("onEndPvpBattle", 2 * (i + 1))) << check.name << printed();
        ASSERT_TRUE(other.waitForReplies("onEndPvpBattle", i + 1)) << check.name << other.printed();
        const std::vector<Json> replies = peer().replies("onEndPvpBattle");
        const Json& first = replies[2 * i];
        EXPECT_EQ(first[0], 70 + int(i)) << check.name;
        EXPECT_EQ(first[1], 9) << check.name;
        EXPECT_EQ(first[2]["pvpId"], check.parm["pvpId"]) << check.name;
        ASSERT_TRUE(first[2]["succeed"] == 0 || first[2]["succeed"] == 1) << first.dump();
        // Even sides have no outcome known beforehand; there the agreement of the three replies is
        // what is tested.
        if (check.succeed >= 0) {
            EXPECT_EQ(first[2]["succeed"], check.succeed) << check.name;
        }
        EXPECT_EQ(replies[2 * i + 1], first) << check.name << ": a second run in one process";
        EXPECT_EQ(other.peer.replies("onEndPvpBattle")[i], first)
            << check.name << ": another process";
    }
    const std::string ids = "(charId 70, accountId 9)";
    std::size_t starts = 0;
    // The fragment also occurs in the lines that begin with "end pvpBattle", so only lines that
    // start with the name are counted. The ids belong to the first case, which was sent twice to
    // this process.
    for (const std::string& line : linesWith("pvpBattle " + ids))
        starts += line.rfind("pvpBattle ", 0) == 0;
    EXPECT_EQ(starts, 2u) << printed();
    ASSERT_EQ(linesWith("end pvpBattle " + ids).size(), 2u) << printed();
    EXPECT_NE(linesWith("end pvpBattle " + ids)[0].find(": succeed 1 in "), std::string::npos);
}

TEST_F(battleInit_pvpChecks, anUnsoundRequestGetsNoReplyAndOneLineWithTheIds) {
    struct Malformed {
        const char* name;
        Json parm;
        const char* why;
    };
    // Each request starts out sound and is spoiled in one place, so the reason can be matched to
    // that one change.
    Json noId = arena(1, side(1, 2, 0), side(11, 2, 0));
    noId.erase("pvpId");
    Json emptySequence = arena(2, side(1, 2, 0), side(11, 2, 0));
    emptySequence["battleRandomQue"] = Json::array();
    Json noOppo = arena(3, side(1, 2, 0), side(11, 2, 0));
    noOppo.erase("oppo");
    Json unknownBadge = arena(4, side(1, 2, 0), side(11, 2, 0));
    // Index 1 is slot 2 in the message, and the opponent's ids start at 11, hence badge 12 on side
    // 2.
    unknownBadge["oppo"]["badge"][1]["tid"] = 99999;
    Json fiveSlots = arena(5, side(1, 2, 0), side(11, 2, 0));
    // The added slot is null, yet the request is refused: the limit is on the length of the list,
    // not on the badges in it.
    fiveSlots["self"]["badge"].push_back(nullptr);
    const std::vector<Malformed> cases = {
        {"parm not a record", Json::array(), "parm is not a record"},
        {"no pvpId", noId, "pvpId is neither a whole number nor a text"},
        {"empty sequence", emptySequence, "battleRandomQue is empty"},
        {"no opponent", noOppo, "oppo is not a side record"},
        {"an unknown badge of the opponent", unknownBadge,
         "side 2 slot 2: badge 12 names template 99999, which has no row"},
        {"five badge slots", fiveSlots, "self badge is not a list of at most 4 slots"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each case has a charId of its own, 200 to 205, so its line can be told from those of the
        // other cases.
        const std::string ids = "(charId " + std::to_string(200 + i) + ", accountId 5)";
        peer().send("pvpBattle", {200 + int(i), 5, cases[i].parm});
        // A refused request gets no reply to wait for, so the log line is the sign that it has
        // been handled.
        ASSERT_TRUE(main.waitForLine(ids)) << cases[i].name << printed();
        const std::vector<std::string> lines = linesWith(ids);
        ASSERT_EQ(lines.size(), 1u) << cases[i].name << printed();
        EXPECT_EQ(lines[0], "pvpBattle refused " + ids + ": " + cases[i].why) << cases[i].name;
    }
    // The next one is answered, and nothing before it.
    peer().send("pvpBattle", {300, 5, arena(6, side(1, 2, 0), side(11, 2, 0))});
    ASSERT_TRUE(main.waitForReplies("onEndPvpBattle", 1)) << printed();
    EXPECT_EQ(peer().replies("onEndPvpBattle")[0][0], 300);
}

}  // namespace
