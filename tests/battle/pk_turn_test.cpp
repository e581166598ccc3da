// The duel's turns on one client: the loading handshake, the turn timer, the opponent's relayed
// moves, the timed-out turns with the watchdog, and the report.
#include <gtest/gtest.h>

#include "battle/duelFixture.h"
#include "battle/pk.h"
#include "platform/engine/console.h"

namespace core = battle::core;
namespace pk = battle::pk;
namespace view = battle::view;
using battle::conf::UserAction;
using support::duelStart;
using support::playerA;
using support::playerB;

namespace {

class pk_turn : public support::ArenaFixture {
protected:
    // The duel as side `local`'s client sees it, played up to the loading handshake.
    void start(int64_t local) {
        bf = pk::startPkBattle(duelStart(), local, false);
        ASSERT_TRUE(bf);
        walk = std::make_unique<support::DuelWalk>(bf);
        walk->play();
    }
    const view::cmd::roundActionStart* lastTimer() {
        const view::cmd::roundActionStart* found = nullptr;
        for (const auto& [round, list] : bf->play.playList)
            for (const auto& command : list)
                if (const auto* timer = view::payloadOf<view::cmd::roundActionStart>(command))
                    found = timer;
        return found;
    }
    std::vector<Json> sentNamed(const std::string& name, size_t from = 0) {
        std::vector<Json> found;
        for (const Json& envelope : support::sentSince(from))
            if (envelope["functionName"] == name) found.push_back(envelope);
        return found;
    }

    std::shared_ptr<core::battleField> bf;
    std::unique_ptr<support::DuelWalk> walk;
};

TEST_F(pk_turn, nothingMovesBeforeBothClientsHaveLoaded) {
    start(playerB);
    EXPECT_EQ(sentNamed("PKLoadingFinish").size(), 1u);
    EXPECT_EQ(bf->actionTeam, &bf->team1);
    EXPECT_EQ(lastTimer(), nullptr);
    EXPECT_EQ(support::countOfKind(*bf, "waitAllAction"), 0);
    pk::onPkLoadingFinish(*bf);
    EXPECT_EQ(support::lastKind(*bf), "waitAllAction");
}

TEST_F(pk_turn, sideBActsFirstAndEachSideSeesItsOwnTimer) {
    struct Case {
        int64_t local;
        bool self;
        double second;
        const char* img;
    };
    for (const Case c : {Case{playerB, true, 15, "tvUI/round1.png"},
                         Case{playerA, false, 17, "tvUI/round5.png"}}) {
        SCOPED_TRACE(c.local);
        start(c.local);
        pk::onPkLoadingFinish(*bf);
        EXPECT_EQ(bf->actionTeam, &bf->team2);
        const auto* timer = lastTimer();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->self, c.self);
        EXPECT_EQ(timer->teamId, 2);
        EXPECT_EQ(timer->second, c.second);
        EXPECT_EQ(timer->img, c.img);
        EXPECT_TRUE(pk::waitsForMoveOf(*bf, 2));
    }
}

TEST_F(pk_turn, localMovesAreSentWithoutTheirSideBeforeTheyApply) {
    start(playerB);
    pk::onPkLoadingFinish(*bf);
    const size_t from = host().sent.size();
    core::battleAction link;
    link.type = battle::conf::code(UserAction::swap);
    ASSERT_TRUE(core::netValidator(*bf, 2, link, false));
    const auto pushed = sentNamed("pushPKAction", from);
    ASSERT_EQ(pushed.size(), 1u);
    const Json move = pushed[0]["parameters"][0];
    EXPECT_EQ(move["type"], battle::conf::code(UserAction::swap));
    EXPECT_FALSE(move.contains("teamId"));
    walk->play();
    EXPECT_EQ(bf->actionTeam, &bf->team1);  // the turn passed to side A
    EXPECT_TRUE(pk::waitsForMoveOf(*bf, 1));
}

TEST_F(pk_turn, relayedMovesOfTheOpponentOnlyApplyToItsSide) {
    start(playerA);  // the first turn is the opponent's
    pk::onPkLoadingFinish(*bf);
    ASSERT_TRUE(pk::waitsForMoveOf(*bf, 2));
    const size_t commands = support::commandCount(*bf, bf->play.roundNum);
    struct Case {
        const char* name;
        Json sender;
        Json move;
        const char* printed;  // empty: nothing printed
    };
    const Case dropped[] = {
        {"the echo of a local move", playerA, support::linkMoveJson(*bf), ""},
        {"a player of another duel", 999, support::linkMoveJson(*bf), "is not the opponent"},
        {"a sender that is no id", "502", support::linkMoveJson(*bf), "is not the opponent"},
        {"a move of no known kind", playerB, Json{{"type", 99}}, "duel move dropped"},
        {"a path of no positions", playerB, Json{{"type", 1}, {"list", Json::array({1, 2})}},
         "duel move dropped"},
    };
    for (const Case& c : dropped) {
        SCOPED_TRACE(c.name);
        platform::engine::CapturedLines printed;
        pk::onPushPKAction(*bf, c.sender, c.move);
        EXPECT_TRUE(bf->netActionQueue.empty());
        EXPECT_EQ(support::commandCount(*bf, bf->play.roundNum), commands);
        if (*c.printed) {
            EXPECT_TRUE(printed.contains(c.printed)) << printed.joined();
        } else {
            EXPECT_TRUE(printed.lines().empty()) << printed.joined();
        }
    }
    // The opponent's link applies to side B at once and the turn comes to side A.
    pk::onPushPKAction(*bf, Json(playerB), support::linkMoveJson(*bf));
    EXPECT_TRUE(bf->netActionQueue.empty());
    EXPECT_EQ(bf->actionTeam, &bf->team1);
    EXPECT_TRUE(pk::waitsForMoveOf(*bf, 1));
    EXPECT_GT(support::countOfKind(*bf, "startMoveEffect"), 0);
}

TEST_F(pk_turn, aMoveThatArrivesOutOfTurnWaitsForTheNextWait) {
    start(playerB);
    pk::onPkLoadingFinish(*bf);
    ASSERT_TRUE(pk::waitsForMoveOf(*bf, 2));  // the local side's turn
    // Side A's move of its coming turn arrives early (the local client still shows its own turn).
    core::battleAction empty;
    empty.type = battle::conf::code(UserAction::swap);
    pk::onPushPKAction(*bf, Json(playerA), core::actionToJson(empty));
    EXPECT_EQ(bf->netActionQueue.entries.size(), 1u);
    const int64_t round = bf->play.roundNum;
    core::battleAction link;
    link.type = battle::conf::code(UserAction::swap);
    ASSERT_TRUE(core::netValidator(*bf, 2, link, false));
    walk->play();
    // Side A's turn took the queued move at its wait: the turn is side B's again, in a new round.
    EXPECT_TRUE(bf->netActionQueue.empty());
    EXPECT_EQ(bf->play.roundNum, round + 1);
    EXPECT_TRUE(pk::waitsForMoveOf(*bf, 2));
}

TEST_F(pk_turn, onlyTheActingSidesClientEndsATimedOutTurn) {
    start(playerB);
    pk::onPkLoadingFinish(*bf);
    size_t from = host().sent.size();
    pk::turnTimeout(*bf, 1);  // not the acting side: nothing
    EXPECT_TRUE(sentNamed("pushPKAction", from).empty());

    pk::turnTimeout(*bf, 2);  // the local side's own turn ran out: its empty link is sent
    const auto pushed = sentNamed("pushPKAction", from);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0]["parameters"][0]["list"], Json::array());
    EXPECT_EQ(bf->actionTeam, &bf->team1);

    from = host().sent.size();
    pk::turnTimeout(*bf, 1);  // the opponent's turn ran out here: this client sends nothing
    EXPECT_TRUE(sentNamed("pushPKAction", from).empty());
    EXPECT_EQ(bf->actionTeam, &bf->team1);
    // Its empty link comes late, inside the slack, and keeps the duel going.
    advance(battle::conf::turnWatchdogSlackSeconds - 1);
    core::battleAction empty;
    empty.type = battle::conf::code(UserAction::swap);
    pk::onPushPKAction(*bf, Json(playerA), core::actionToJson(empty));
    advance(5);
    EXPECT_EQ(bf->status, "running");
    EXPECT_TRUE(pk::waitsForMoveOf(*bf, 2));
}

TEST_F(pk_turn, aSilentOpponentEndsTheDuelAsDisconnected) {
    start(playerB);
    pk::onPkLoadingFinish(*bf);
    pk::turnTimeout(*bf, 2);
    walk->play();
    pk::turnTimeout(*bf, 1);
    advance(battle::conf::turnWatchdogSlackSeconds - 0.5);
    EXPECT_EQ(bf->status, "running");
    platform::engine::CapturedLines printed;
    advance(1);
    EXPECT_TRUE(printed.contains("duel ended as disconnected")) << printed.joined();
    EXPECT_EQ(support::lastKind(*bf), "missionFailed");
    const auto* failed = view::payloadOf<view::cmd::missionFailed>(
        bf->play.playList.rbegin()->second.back());
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->img.has_value());
    // A move that comes after the end is dropped; the report names no winner, once.
    pk::onPushPKAction(*bf, Json(playerA), support::linkMoveJson(*bf));
    EXPECT_TRUE(bf->netActionQueue.empty());
    const size_t from = host().sent.size();
    core::onLeaveScene(*bf);
    core::onLeaveScene(*bf);
    const auto reports = sentNamed("endPkBattle", from);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["parameters"], Json::array({0}));
    EXPECT_EQ(host().sent.back().mode, 1);
}

TEST_F(pk_turn, theReportNamesTheWinner) {
    struct Case {
        const char* status;
        int64_t winner;
        const char* lastKind;
    };
    for (const Case c : {Case{"victory", playerB, "missionCompleted"},
                         Case{"lose", playerA, "missionFailed"}}) {
        SCOPED_TRACE(c.status);
        start(playerB);
        bf->status = c.status;
        core::battleEndCallBack(*bf);
        EXPECT_EQ(support::lastKind(*bf), c.lastKind);
        const size_t from = host().sent.size();
        core::onLeaveScene(*bf);
        core::onLeaveScene(*bf);
        const auto reports = sentNamed("endPkBattle", from);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0]["parameters"], Json::array({c.winner}));
    }
}

}  // namespace
