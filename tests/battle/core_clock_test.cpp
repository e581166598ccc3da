// The battle clock: which fighters are due, the order of a render pass, the clock step's two
// outcomes, and the pacing commands after a pass.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "battle/battle.h"
#include "battle/core.h"
#include "battle/coreFixture.h"

namespace core = battle::core;
using battle::conf::ROLE_STATUS;
using battle::conf::timeMax;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// Fighters get ids 11, 12 and 14 on side 1, and -2 and -3 on side 2, because the empty slot
// between the monsters takes no id. The tests reach them through allRoles, which skips the gaps:
// index 0 is 11, 1 is 12 and 3 is -2.
class core_clock : public support::BattleFixture {
protected:
    // Side 1 in slots 1, 2 and 4, side 2 in slots 1 and 3.
    std::shared_ptr<core::battleField> gappedBattle() {
        auto bf = support::makeBattle(
            sideOf({badgeMember(11, 1, 100), badgeMember(12, 2, 100), std::nullopt,
                    badgeMember(14, 3, 100)}),
            sideOf({monsterMember(1, 100), std::nullopt, monsterMember(2, 100)}));
        // Swaps in threads that log the fighter's id on each turn, so a test reads the walking
        // order from turnLog instead of from the rules' own effects.
        support::restartThreads(*bf, support::logTurn);
        return bf;
    }
};

TEST_F(core_clock, allDueRunTeamOneThenTeamTwoInSlotOrder) {
    auto bf = gappedBattle();
    for (core::battleRole* role : support::allRoles(*bf)) role->resumeTime = 0;
    // The count doubles as an index: everything so far went to round 1's list, so
    // playList.at(1)[before] is the first command the step adds.
    const size_t before = support::commandCount(*bf);
    core::onRenderEnd(*bf);
    EXPECT_EQ(support::turnLog(), (std::vector<int64_t>{11, 12, 14, -2, -3}));
    // Everyone waits again: no delay, and the driver comes back for the next step.
    EXPECT_EQ(support::kindsOf(*bf, 1, before),
              (std::vector<std::string>{"nextActionDelay", "getNextAction"}));
    const auto* delay = battle::view::payloadOf<battle::view::cmd::nextActionDelay>(
        bf->play.playList.at(1)[before]);
    ASSERT_NE(delay, nullptr);
    // With every fighter back at timeMax there is no next time to wait for, and the delay is 0
    // rather than the distance to timeMax.
    EXPECT_EQ(delay->delay, 0);
}

// A step first moves the clock to the earliest resume time if that lies ahead, then runs whoever
// is due. From clock 1 with a fighter at 4.5 the clock becomes 4.5; from clock 5 with a fighter at
// 3 it stays 5 and the late fighter still runs. Even the 0.000005 gap is added to the clock.
TEST_F(core_clock, dueWithinToleranceAndClockOnlyMovesForward) {
    struct Case {
        const char* name;
        double clock;
        double resumeTime;
        bool runs;
        double clockAfter;
    };
    const Case cases[] = {
        {"exactly at the clock", 2, 2, true, 2},
        {"0.000005 after the clock counts as now", 2, 2.000005, true, 2.000005},
        {"an earlier resume time does not move the clock back", 5, 3, true, 5},
        {"later resume time moves the clock to it", 1, 4.5, true, 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all the battles of the test, so turns left from the previous case
        // would spoil the size check below.
        support::turnLog().clear();
        auto bf = gappedBattle();
        bf->play.time = c.clock;
        // Just fighter 11 gets a time; the others keep waiting at timeMax, so one turn is the
        // whole expected log.
        support::allRoles(*bf)[0]->resumeTime = c.resumeTime;
        core::onRenderEnd(*bf);
        EXPECT_EQ(support::turnLog().size(), c.runs ? 1u : 0u);
        EXPECT_DOUBLE_EQ(bf->play.time, c.clockAfter);
    }
}

// Asks isDue directly, without a clock step that would move the clock first. At clock 10 the edge
// lies between 0.000009 ahead, which is due, and 0.00002 ahead, which is not.
TEST_F(core_clock, isDueTolerance) {
    auto bf = gappedBattle();
    core::battleRole& role = *support::allRoles(*bf)[0];
    bf->play.time = 10;
    const std::pair<double, bool> cases[] = {
        {9, true}, {10.000009, true}, {10.00002, false}, {timeMax, false}};
    for (const auto& [resumeTime, due] : cases) {
        role.resumeTime = resumeTime;
        EXPECT_EQ(core::isDue(*bf, role), due) << resumeTime;
    }
}

// getMinResumeTime must pass over a DEAD fighter, or a leftover resume time of 2 would pull the
// clock to a turn that nobody takes. A PREDEAD one still counts, so the same 2 comes back as the
// minimum.
TEST_F(core_clock, deadFighterNeverHoldsTheClockPredeadDoes) {
    auto bf = gappedBattle();
    core::battleRole& role = *support::allRoles(*bf)[1];
    role.resumeTime = 2;
    role.status = ROLE_STATUS::DEAD;
    EXPECT_EQ(core::getMinResumeTime(*bf), timeMax);
    role.status = ROLE_STATUS::PREDEAD;
    EXPECT_EQ(core::getMinResumeTime(*bf), 2);
}

TEST_F(core_clock, nobodyDueCallsTheRoundHandlerWithTheStatusAndKeepsTheClock) {
    auto bf = gappedBattle();
    bf->play.time = 7.5;
    bf->roundStatus = "swapEffect";
    std::vector<std::string> seen;
    bf->endRoundHandler = [&](core::battleField&, const std::string& status) {
        seen.push_back(status);
    };
    const size_t before = support::commandCount(*bf);
    core::onRenderEnd(*bf);
    core::onRenderEnd(*bf);
    EXPECT_EQ(seen, (std::vector<std::string>{"swapEffect", "swapEffect"}));
    EXPECT_EQ(bf->play.time, 7.5);
    EXPECT_TRUE(support::turnLog().empty());
    EXPECT_EQ(support::commandCount(*bf), before);  // the handler pushes its own commands
}

// The delay is the earliest remaining resume time less the clock after the pass: the clock moves
// to 1, fighter 11 runs and goes back to timeMax, -2 is next at 3.5, so 3.5 - 1 = 2.5.
TEST_F(core_clock, pacingWaitsForTheNextDueFighter) {
    auto bf = gappedBattle();
    auto roles = support::allRoles(*bf);
    roles[0]->resumeTime = 1;
    roles[3]->resumeTime = 3.5;  // not due at 1
    const size_t before = support::commandCount(*bf);
    core::onRenderEnd(*bf);
    EXPECT_EQ(support::turnLog(), (std::vector<int64_t>{11}));
    const auto* delay = battle::view::payloadOf<battle::view::cmd::nextActionDelay>(
        bf->play.playList.at(1)[before]);
    ASSERT_NE(delay, nullptr);
    EXPECT_DOUBLE_EQ(*delay->delay, 2.5);
}

// With storePresentation off, nextActionDelay is dropped from the list but still adds one to
// unstoredCount, while getNextAction is stored because it drives the next step.
TEST_F(core_clock, pacingLeftOutOfAWalkWithoutPresentationIsOnlyCounted) {
    auto bf = gappedBattle();
    bf->play.storePresentation = false;
    support::allRoles(*bf)[0]->resumeTime = 1;
    support::allRoles(*bf)[3]->resumeTime = 3.5;
    const size_t before = support::commandCount(*bf);
    const int64_t unstored = bf->play.unstoredCount;
    core::onRenderEnd(*bf);
    EXPECT_EQ(support::turnLog(), (std::vector<int64_t>{11}));
    EXPECT_EQ(support::kindsOf(*bf, 1, before), (std::vector<std::string>{"getNextAction"}));
    EXPECT_EQ(bf->play.unstoredCount, unstored + 1);
}

// The fighter ids each fighter's first turn makes due at the clock (see wakingBody).
std::map<int64_t, std::vector<int64_t>>& wakes() {
    // A thread body receives just the battle and the fighter, so the current case's table has to
    // live where the body can reach it by itself.
    static std::map<int64_t, std::vector<int64_t>> table;
    return table;
}
// The wake-ups happen on the first turn alone; later turns log and wait, so a fighter woken a
// second time cannot start the chain again. The flag is kept in the coroutine's frame and so
// survives each wait.
battle::task::Task<> wakingBody(core::battleField& bf, core::battleRole& role) {
    for (bool first = true;; first = false) {
        support::turnLog().push_back(role.id);
        if (first)
            for (const int64_t id : wakes()[role.id]) bf.roleMap.at(id)->resumeTime = bf.play.time;
        // Sets this fighter's own time to timeMax after it has woken the others, so it stays
        // asleep until another fighter makes it due.
        co_await core::sleepUntil(bf, role, timeMax);
    }
}

TEST_F(core_clock, aFighterWokenByAnotherRunsInThisPassWhenAfterItElseInTheNext) {
    struct Case {
        const char* name;
        std::vector<int64_t> due;  // at the clock before the pass
        std::map<int64_t, std::vector<int64_t>> wakes;
        std::vector<int64_t> turns;
    };
    // A pass walks side 1 and then side 2 in slot order and never turns back. When -3 wakes -2 and
    // 12, both lie behind it, so the next pass takes them in walking order, 12 before -2, not in
    // the order they were woken. In the chain each wake points to an earlier slot, so 14, 12 and
    // 11 need a pass each.
    const Case cases[] = {
        {"a later slot of the same side, in the same pass", {11}, {{11, {14}}}, {11, 14}},
        {"an earlier slot, in the next pass", {14}, {{14, {11}}}, {14, 11}},
        {"side 1 wakes side 2, in the same pass", {12}, {{12, {-3}}}, {12, -3}},
        {"side 2 wakes both sides, the next pass in walking order",
         {-3},
         {{-3, {-2, 12}}},
         {-3, 12, -2}},
        {"a chain across three passes", {14}, {{14, {12}}, {12, {11}}}, {14, 12, 11}},
        {"a woken fighter that already ran this pass runs again", {11, 12}, {{12, {11}}},
         {11, 12, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::turnLog().clear();
        wakes() = c.wakes;
        auto bf = gappedBattle();
        support::restartThreads(*bf, wakingBody);
        for (const int64_t id : c.due) bf->roleMap.at(id)->resumeTime = 0;
        // One clock step has to cover every pass, since the clock does not move between them.
        core::onRenderEnd(*bf);
        EXPECT_EQ(support::turnLog(), c.turns);
        // Looks at the last command alone: however many passes the step took, it must end by
        // asking the driver to come back.
        EXPECT_EQ(support::kindsOf(*bf, 1, support::commandCount(*bf) - 1),
                  (std::vector<std::string>{"getNextAction"}));
    }
    // The table is static and would carry the last case's wake-ups past the end of this test.
    wakes().clear();
}

// What a fighter's first turn does that leaves another fighter, or itself, runnable behind the
// walk (see changingBody).
enum class firstTurn { waitAtTheClock, startThread, endBattle, runBattleAgain };
// Maps a fighter's id to its action and a target id. The target is read for startThread alone; the
// other actions leave it at 0.
std::map<int64_t, std::pair<firstTurn, int64_t>>& firstTurns() {
    static std::map<int64_t, std::pair<firstTurn, int64_t>> table;
    return table;
}
battle::task::Task<> changingBody(core::battleField& bf, core::battleRole& role) {
    for (bool first = true;; first = false) {
        support::turnLog().push_back(role.id);
        const auto turn = firstTurns().find(role.id);
        // A fighter without an entry, or past its first turn, just logs and waits, so each action
        // happens once per battle.
        if (!first || turn == firstTurns().end()) {
            co_await core::sleepUntil(bf, role, timeMax);
            continue;
        }
        switch (turn->second.first) {
            case firstTurn::waitAtTheClock:
                co_await core::sleepUntil(bf, role, bf.play.time);
                // Continues the for loop, not the switch, and so skips the timeMax wait below,
                // which would otherwise follow as a second wait in the same turn.
                continue;
            case firstTurn::startThread:
                // Giving another fighter a thread is allowed here; a fighter may not replace its
                // own while it runs.
                core::createCo(bf, *bf.roleMap.at(turn->second.second));
                break;
            case firstTurn::endBattle: bf.status = "victory"; break;
            case firstTurn::runBattleAgain: bf.status = "running"; break;
        }
        co_await core::sleepUntil(bf, role, timeMax);
    }
}

// A pass that resumed someone walks again only when something in it can have made a fighter
// runnable; each case is one such thing, and the fighter it concerns must still run this render.
TEST_F(core_clock, aFighterMadeRunnableBehindTheWalkRunsInTheNextPass) {
    struct Case {
        const char* name;
        std::vector<int64_t> due;            // at the clock before the pass
        std::vector<int64_t> withoutThread;  // due but with no thread
        std::map<int64_t, std::pair<firstTurn, int64_t>> turns;
        std::vector<int64_t> ran;
    };
    // In the last case 11 sets "victory", which stops side 1's walk before 12 is asked. Side 2's
    // first fighter, -2, is still asked and sets "running" again, so the next pass finds 12 still
    // due: 11, -2, 12.
    const Case cases[] = {
        {"a fighter that waits at the clock itself",
         {12},
         {},
         {{12, {firstTurn::waitAtTheClock, 0}}},
         {12, 12}},
        {"a due fighter given a thread by a later one", {11, 14}, {11},
         {{14, {firstTurn::startThread, 11}}}, {14, 11}},
        {"a fighter left unasked when the end cut side 1 short, the battle running again",
         {11, 12, -2},
         {},
         {{11, {firstTurn::endBattle, 0}}, {-2, {firstTurn::runBattleAgain, 0}}},
         {11, -2, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::turnLog().clear();
        firstTurns() = c.turns;
        auto bf = gappedBattle();
        support::restartThreads(*bf, changingBody);
        for (const int64_t id : c.due) bf->roleMap.at(id)->resumeTime = 0;
        // Leaves the fighter due but with nothing to resume. The walk passes 11 by, and it runs
        // once 14 has given it a new thread.
        for (const int64_t id : c.withoutThread) core::dropCo(*bf, *bf->roleMap.at(id));
        core::onRenderEnd(*bf);
        EXPECT_EQ(support::turnLog(), c.ran);
    }
    firstTurns().clear();
}

TEST_F(core_clock, endedBattlePushesBattleEndAndStopsSideTwoAfterItsFirstFighter) {
    auto bf = gappedBattle();
    // Must be set before the createCo calls below, which build each thread from it. The lambda
    // captures nothing, so its frames do not depend on a closure staying alive.
    bf->roleThread = [](core::battleField& field, core::battleRole& role) -> battle::task::Task<> {
        support::turnLog().push_back(role.id);
        // Fighter 14 is the last of side 1, so the end cuts nobody off there; the fighter it
        // leaves out is -3, although it is due.
        if (role.id == 14) field.status = "victory";
        co_await core::sleepUntil(field, role, timeMax);
    };
    for (core::battleRole* role : support::allRoles(*bf)) {
        core::createCo(*bf, *role);
        role->resumeTime = 0;
    }
    const size_t before = support::commandCount(*bf);
    core::onRenderEnd(*bf);
    // Side 1 ends at its last fighter; side 2's walk still looks at (and runs) its first.
    EXPECT_EQ(support::turnLog(), (std::vector<int64_t>{11, 12, 14, -2}));
    // battleEnd stands in for the pacing pair: with no getNextAction the driver is not asked back.
    EXPECT_EQ(support::kindsOf(*bf, 1, before), (std::vector<std::string>{"battleEnd"}));
}

}  // namespace
