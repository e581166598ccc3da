// The practice table's rules: counting, the verdict and what the judge hands on, recording calls
// and the raise check, and the computer player's answer by its strategy with scripted draws.
#include "scene/bigScreen/gameSingle.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

namespace rules = scene::bigScreen::gameSingle;
using rules::Move;

// The first field tells the kind of move: 2 opens, and count and face stay 0; 1 is a call that
// uses both.
constexpr Move kOpen{2, 0, 0};
Move call(int count, int face) { return {1, count, face}; }

rules::DicePlayer seat(int n, std::vector<int> list, int strategy = 1) {
    rules::DicePlayer p;
    // Seats 1 and 2 become the ids -1 and -2, which the verdict names as winner and loser.
    p.charId = -n;
    p.name = n == 1 ? "我" : "会长";
    p.seat = n;
    p.list = std::move(list);
    p.strategy = strategy;
    return p;
}

// A state whose draws come from a script; drawing past its end fails the test.
struct Scripted {
    rules::State state;
    std::deque<int> draws;
    std::vector<std::pair<int, int>> asked;  // the ranges drawn from
    Scripted() {
        state.draw = [this](int low, int high) {
            // Noted before the script is read, so a draw that finds it empty is listed too.
            asked.emplace_back(low, high);
            if (draws.empty()) {
                ADD_FAILURE() << "a draw the script does not have";
                return low;
            }
            const int value = draws.front();
            draws.pop_front();
            return value;
        };
        // Begins the round after the draw is set; newRound clears the calls and leaves the draw in
        // place.
        rules::newRound(state);
    }
};

TEST(gameSingle_judge, theOpenIsJudgedOnTheStandingFaceWithOnesWildUntilNamed) {
    struct Case {
        const char* what;
        int cnt, face;
        bool oneCalled;
        int userCount, computerCount;
        bool holds;
    };
    const std::vector<Case> cases = {
        {"1s wild: 2 for the player, 3 for the computer", 4, 5, false, 2, 3, true},
        {"after a call of 1 only the 5s count", 4, 5, true, 1, 1, false},
        {"a call of 1: each 1 once", 3, 1, true, 1, 2, true},
        {"a total equal to the count holds", 5, 5, false, 2, 3, true},
        {"one more than the total fails", 6, 5, false, 2, 3, false},
    };
    for (const Case& c : cases) {
        rules::State s;
        rules::newRound(s);
        // For face 5 with 1s wild the hands count 2 and 3, 5 in all. Once 1 was called only the
        // real 5s count, 1 and 1, so a call of 4 fails.
        s.playerInfo = {seat(1, {1, 5, 2, 3, 4}), seat(2, {1, 1, 5, 6, 6})};
        // A fixed clock, so the time in the verdict can be compared exactly.
        s.nowMs = [] { return 1234.0; };
        // Collected in a list so that a second verdict for the same open would show.
        std::vector<rules::GameEnd> ends;
        s.onGameEnd = [&ends](const rules::GameEnd& end) { ends.push_back(end); };
        // An earlier call of 1 is enough to end the wild 1s, although the call judged afterwards
        // may name another face.
        if (c.oneCalled) rules::recordCall(s, -1, 3, 1);
        // The computer player calls and the player opens, so a call that holds makes -2 the
        // winner.
        rules::recordCall(s, -2, c.cnt, c.face);
        rules::countGameResult(s, s.playerInfo[0]);
        ASSERT_EQ(ends.size(), 1u) << c.what;
        const rules::GameEnd& end = ends[0];
        EXPECT_EQ(end.playerInfo[0].count, c.userCount) << c.what;
        EXPECT_EQ(end.playerInfo[1].count, c.computerCount) << c.what;
        EXPECT_EQ(s.playerInfo[1].count, c.computerCount) << "written into the table's records";
        EXPECT_EQ(end.total, c.userCount + c.computerCount) << c.what;
        EXPECT_EQ(end.winner, c.holds ? -2 : -1) << c.what;
        EXPECT_EQ(end.loser, c.holds ? -1 : -2) << c.what;
        EXPECT_EQ(end.time, 1234.0);
        EXPECT_EQ(end.openerName, "我");
        EXPECT_EQ(end.callerName, "会长");
        EXPECT_EQ(end.lastCnt, c.cnt);
        EXPECT_EQ(end.lastPoint, c.face);
    }

    // The dice are there but no call is recorded, so the open returns without handing on a
    // verdict.
    rules::State none;
    rules::newRound(none);
    none.playerInfo = {seat(1, {1, 1, 1, 1, 1}), seat(2, {2, 2, 2, 2, 2})};
    bool judged = false;
    none.onGameEnd = [&judged](const rules::GameEnd&) { judged = true; };
    rules::countGameResult(none, none.playerInfo[0]);
    EXPECT_FALSE(judged) << "no open before the first call";
}

TEST(gameSingle_calls, aRoundStartsAtTheSeatCountAndACallOfOneEndsTheWildOnes) {
    rules::State s;
    // Left over on purpose from a finished round, so the checks show newRound clearing them and
    // not just the defaults of a new state.
    s.callOne = true;
    s.lastCall = -1;
    rules::newRound(s);
    EXPECT_FALSE(s.lastCall);
    EXPECT_EQ(s.lastCnt, 2);
    EXPECT_EQ(s.lastPoint, 6);
    EXPECT_FALSE(s.callOne);
    // One more than the 2 it begins with, the lowest count for the first call.
    EXPECT_EQ(s.calledCnt, 3);

    rules::recordCall(s, -2, 4, 1);  // the computer player names 1
    EXPECT_TRUE(s.callOne);
    EXPECT_EQ(s.lastCall, -2);
    EXPECT_EQ(s.calledCnt, 4);
    rules::recordCall(s, -1, 5, 3);
    EXPECT_TRUE(s.callOne) << "for the rest of the round";
    EXPECT_EQ(s.lastPoint, 3);

    // Lower than the 5 of 3 before it and recorded all the same: recordCall takes what it is
    // given, and checking for a raise is left to isRaise.
    rules::recordCall(s, -1, 4, 5);
    const std::vector<std::tuple<int, int, bool>> raises = {
        {4, 5, false}, {4, 4, false}, {3, 6, false}, {4, 6, true}, {5, 1, true}};
    // The count decides first and the face only at an equal count: 5 of 1 raises 4 of 5, 3 of 6
    // does not.
    for (const auto& [cnt, p, raise] : raises)
        EXPECT_EQ(rules::isRaise(s, cnt, p), raise) << cnt << " of " << p << " against 4 of 5";
}

TEST(gameSingle_computer, theCountCheckOpensBeforeAnyDrawWhateverTheStrategy) {
    for (int strategy = 1; strategy <= 6; ++strategy) {
        Scripted t;
        // Even if the other five dice were all 4s, the total without 1s would be 6, short of the 7
        // called.
        EXPECT_EQ(rules::countNextCall(t.state, seat(2, {4, 1, 1, 2, 3}, strategy), 7, 4), kOpen)
            << "one 4 (its 1s not added) facing 7 of 4, strategy " << strategy;
        // No range was asked for, so this check comes before the random open as well as before any
        // draw of a strategy.
        EXPECT_TRUE(t.asked.empty());
    }
}

TEST(gameSingle_computer, eachStrategyAnswersAsItsStepsSay) {
    struct Case {
        const char* what;
        int strategy;
        std::vector<int> dice;
        bool callOne;
        int c, p;
        std::vector<int> draws;  // the random open's first
        Move answer;
    };
    // A first draw of 50 passes the random open and leaves the answer to the strategy. With 1, 1,
    // 3, 3, 5 the 3s and wild 1s make 4, so strategy 4 answers 6 of 5 with 7 of 3. For strategy 5
    // facing 1s, one 1 plus 4 makes 5: a call of 6 is opened, a call of 5 is answered with 6 of 2.
    const std::vector<Case> cases = {
        {"the random open at 4", 1, {1, 2, 3, 4, 5}, false, 3, 6, {4}, kOpen},
        {"no random open at 5; strategy 1 raises the face called", 1, {1, 2, 3, 4, 5}, false, 3, 6, {5}, call(4, 6)},
        {"strategy 2: B 5 reached 2 first", 2, {3, 5, 5, 3, 2}, false, 3, 6, {50}, call(4, 5)},
        {"strategy 2: no pair, B 6 and N 1", 2, {2, 3, 4, 5, 6}, false, 3, 2, {50}, call(4, 2)},
        {"strategy 2: face 1 may be B", 2, {1, 1, 4, 5, 6}, false, 3, 6, {50}, call(4, 1)},
        {"strategy 3 opens at 29", 3, {3, 5, 5, 3, 2}, false, 3, 6, {50, 29}, kOpen},
        {"strategy 3 plays strategy 2 at 30", 3, {3, 5, 5, 3, 2}, false, 3, 6, {50, 30}, call(4, 5)},
        {"strategy 4: 1s wild add to N", 4, {1, 1, 3, 3, 5}, false, 6, 5, {50}, call(7, 3)},
        {"strategy 4 step 1: enough of p with the 1s", 4, {5, 5, 1, 2, 3}, false, 4, 5, {50}, call(5, 5)},
        {"strategy 4 raises p by k = 1", 4, {2, 3, 4, 5, 6}, false, 5, 2, {50, 1}, call(6, 2)},
        {"strategy 4 raises p by k = 2", 4, {2, 3, 4, 5, 6}, false, 5, 2, {50, 2}, call(7, 2)},
        {"strategy 5 step 1", 5, {2, 3, 4, 5, 6}, false, 6, 2, {50}, kOpen},
        {"strategy 5 step 2", 5, {1, 2, 3, 4, 5}, true, 6, 1, {50}, kOpen},
        {"strategy 5 step 3", 5, {1, 2, 3, 4, 5}, true, 6, 2, {50}, kOpen},
        {"strategy 5 step 4", 5, {5, 5, 1, 2, 3}, false, 4, 5, {50}, call(5, 5)},
        {"strategy 5 step 5", 5, {1, 1, 2, 3, 4}, true, 3, 1, {50, 2}, call(5, 1)},
        {"strategy 5: 1s + 4 equal to c, step 6 decides", 5, {1, 2, 2, 3, 4}, true, 5, 1, {50}, call(6, 2)},
        {"strategy 6 holds no 4 facing 4", 6, {2, 2, 3, 5, 6}, false, 4, 4, {50}, kOpen},
        {"strategy 6 calls its lowest missing face, 1", 6, {2, 2, 3, 5, 6}, false, 3, 4, {50}, call(4, 1)},
        {"strategy 6's missing face may be p", 6, {1, 2, 3, 5, 6}, false, 3, 4, {50}, call(4, 4)},
    };
    for (const Case& c : cases) {
        Scripted t;
        // Set after the constructor, whose newRound would have cleared it.
        t.state.callOne = c.callOne;
        t.draws.assign(c.draws.begin(), c.draws.end());
        EXPECT_EQ(rules::countNextCall(t.state, seat(2, c.dice, c.strategy), c.c, c.p), c.answer) << c.what;
        // Together with the failure on an empty script, this pins the exact number of draws a
        // strategy makes.
        EXPECT_TRUE(t.draws.empty()) << c.what << ": every scripted draw taken";
        // Stops before the first range is read when nothing was drawn at all.
        ASSERT_FALSE(t.asked.empty());
        EXPECT_EQ(t.asked[0], (std::pair<int, int>{1, 100})) << c.what;
        // Strategy 4 makes a second draw only when it raises the called face; its other cases end
        // after the first.
        if (c.strategy == 4 && t.asked.size() == 2) {
            EXPECT_EQ(t.asked[1], (std::pair<int, int>{1, 2})) << "k from 1 to the seat count";
        }
    }
}

}  // namespace
