// The duel's set-up: the local and remote sides, the battle's switches, the start records it
// refuses, and the start through the message handlers.
#include <gtest/gtest.h>

#include "battle/duelFixture.h"
#include "battle/pk.h"
#include "common/system/core.h"
#include "platform/engine/console.h"

namespace core = battle::core;
namespace pk = battle::pk;
namespace rpc = common::system::core;
using support::duelStart;
using support::playerA;
using support::playerB;

namespace {

class pk_start : public support::ArenaFixture {};

// Each row starts the same duel for the other player. With playerB local, selfTeamId is 2 and the
// remote is playerA; with playerA local it is 1 and playerB. The switches checked further down
// have to come out alike for both.
TEST_F(pk_start, theLocalSideFollowsRoleIdB) {
    struct Case {
        int64_t local;
        int64_t selfTeamId;
        int64_t remote;
    };
    for (const Case c : {Case{playerB, 2, playerA}, Case{playerA, 1, playerB}}) {
        SCOPED_TRACE(c.local);
        auto bf = pk::startPkBattle(duelStart(), c.local, false);
        // A null battle has to stop the test here, because the next checks dereference it.
        ASSERT_TRUE(bf);
        EXPECT_EQ(bf->selfTeamId, c.selfTeamId);
        EXPECT_EQ(bf->t1->id, c.selfTeamId);  // the local side is the battle's own
        ASSERT_NE(pk::duelOf(*bf), nullptr);
        EXPECT_EQ(pk::duelOf(*bf)->remoteCharId, c.remote);
        EXPECT_EQ(pk::duelOf(*bf)->localCharId, c.local);
        EXPECT_EQ(bf->normalBgm, "01");
        EXPECT_EQ(bf->sceneMap, "0");
        // This holds in both rows, so the opening turn depends on the side and not on who is
        // local.
        EXPECT_EQ(bf->actionTeam, &bf->team1);  // so that the first turn goes to side B
        EXPECT_TRUE(bf->noExit);
        EXPECT_FALSE(bf->superTimeCounter);
        EXPECT_TRUE(bf->actionRound);
        EXPECT_TRUE(bf->netSender && bf->loadingEnd && bf->turnTimeout);
        EXPECT_EQ(support::lastKind(*bf), "waitForOppoFinish");
    }
}

// The two lists are empty for different reasons: side B's record brings no list, side A's brings
// one with null slots only. Side B's fighter in slot 2 is still there, so a missing list costs no
// fighter.
TEST_F(pk_start, aSideWithoutRoleListHasNoBlessingRoles) {
    auto bf = pk::startPkBattle(duelStart(), playerA, false);
    ASSERT_TRUE(bf);
    EXPECT_TRUE(bf->team2.slaveList.empty());
    EXPECT_TRUE(bf->team1.slaveList.empty());  // both of side A's slots are null
    EXPECT_NE(battle::role::slot(bf->team2, 2), nullptr);
}

TEST_F(pk_start, recordsThatDoNotCheckStartNoDuel) {
    // Copies the valid record and replaces one field, so a refusal can be tied to that field.
    // Passing Json() stores a null and keeps the key, which is why the missing-key case erases it
    // instead.
    const auto with = [](const char* field, Json value) {
        Json info = duelStart();
        info[field] = std::move(value);
        return info;
    };
    struct Case {
        const char* name;
        Json info;
        const char* printed;
    };
    // The third column is a fragment of the expected line and tells which check refused the
    // record. 1e19 is a number, but it lies above the int64_t maximum of about 9.22e18, so it
    // cannot become an id.
    const Case cases[] = {
        {"not a record", Json("duel"), "not a record"},
        {"roleIdA missing", [] { Json i = duelStart(); i.erase("roleIdA"); return i; }(),
         "character ids"},
        {"roleIdB a text", with("roleIdB", "502"), "character ids"},
        {"roleIdA past the whole numbers", with("roleIdA", 1e19), "character ids"},
        {"no sequence", with("battleRandomQue", Json()), "battleRandomQue"},
        {"playerB not a side", with("playerB", 4), "a side does not check"},
        {"an unknown badge", with("playerA", support::sideRecord({support::badgeRecord(1, 999, 9)})),
         "battle refused"},
        {"a side without badges", with("playerB", support::sideRecord({})), "battle refused"},
        // The local player here is side A's.
        {"the local player on neither side", with("roleIdA", 599), "not a duel of the local"},
        {"the local player on both sides", with("roleIdB", playerA), "not a duel of the local"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps a line printed by an earlier row from satisfying this
        // one.
        platform::engine::CapturedLines printed;
        EXPECT_EQ(pk::startPkBattle(c.info, playerA, false), nullptr);
        EXPECT_TRUE(printed.contains(c.printed)) << printed.joined();
    }
}

TEST_F(pk_start, theStartRegistersTheHandlersOfTheNewDuel) {
    rpc::setIsClient(true);
    {
        // The block ends this capture before the later one opens. The failed start must also leave
        // no handler behind, or the checks after the second start would prove nothing.
        platform::engine::CapturedLines printed;
        pk::onStartPk(Json(), duelStart());  // no local player known
        EXPECT_TRUE(printed.contains("local character is not known"));
        EXPECT_FALSE(rpc::hasListener("onPushPKAction"));
    }
    // The local id comes through a callback, which has to be set before onStartPk, since the start
    // takes its side from it.
    pk::setLocalCharId([] { return std::optional<int64_t>(playerB); });
    pk::onStartPk(Json(), duelStart());
    // Asserted because the listeners are dereferenced below.
    ASSERT_TRUE(rpc::hasListener("onPushPKAction"));
    ASSERT_TRUE(rpc::hasListener("onPkLoadingFinish"));
    // Malformed arguments are refused by the handler itself.
    platform::engine::CapturedLines printed;
    (*rpc::listener("onPushPKAction"))({Json(playerA)});
    EXPECT_TRUE(printed.contains("needs the sender and the move"));

    // The duel keeps the player it started for: B's moves stay echoes, A's are the opponent's.
    pk::setLocalCharId([] { return std::optional<int64_t>(playerA); });
    // Drops the line about the malformed arguments, so that the next check sees only what the echo
    // prints.
    printed.clear();
    (*rpc::listener("onPushPKAction"))({Json(playerB), Json{{"type", 99}}});
    // Type 99 is no known kind, yet nothing is printed: the sender is compared first, and the
    // local player's own move is left before it is decoded. The same move from playerA gets as far
    // as decoding and is reported.
    EXPECT_TRUE(printed.lines().empty()) << printed.joined();
    (*rpc::listener("onPushPKAction"))({Json(playerA), Json{{"type", 99}}});
    EXPECT_TRUE(printed.contains("duel move dropped: unknown kind")) << printed.joined();
}

}  // namespace
