/*
 * Holds the rules of a liar's dice round and chooses moves for computer players, without touching
 * any screen. A round begins with newRound; recordCall then stores each call as the one to beat,
 * and countGameResult settles an open against it. countNextCall picks a move from a player's hand
 * and strategy but does not record it, so the caller has to. Chance enters only through s.draw,
 * which must be set before a move is asked for.
 */
#include "scene/bigScreen/gameSingle.h"

#include <array>

#include "common/system/core.h"
#include "platform/engine/random.h"

namespace scene::bigScreen::gameSingle {

namespace {

namespace core = common::system::core;

using Tally = std::array<int, 7>;  // by face 1 to 6; 0 unused

bool isFace(int f) { return f >= 1 && f <= 6; }

// Values outside 1 to 6 are skipped, which also keeps the index inside the array.
Tally tallyOf(const std::vector<int>& list) {
    Tally own{};
    for (int f : list)
        if (isFace(f)) ++own[static_cast<std::size_t>(f)];
    return own;
}

// The best face B and count N of the dice read in their order: N starts at 1 and B at 6, and a
// face whose tally passes N takes both. withOne false: 1s are tallied but never become B.
struct Best {
    // A face needs two dice to replace these values, so five different dice give one 6 even when
    // the hand has none. In 2,3,3,5,5 the 3 wins: it reaches two first and the 5 only ties.
    int face = 6;
    int count = 1;
};
Best bestOf(const std::vector<int>& list, bool withOne) {
    Best best;
    Tally tally{};
    for (int f : list) {
        if (!isFace(f)) continue;
        const int n = ++tally[static_cast<std::size_t>(f)];
        if ((withOne || f != 1) && n > best.count) best = {f, n};
    }
    return best;
}

Move callOf(int count, int face) { return {1, count, face}; }
constexpr Move kOpen{2, 0, 0};

// Strategy 4's steps 2 and 3, which strategy 5 ends with too.
Move byBest(State& s, const Tally& own, const std::vector<int>& list, int c, int p) {
    const int S = s.userLimit;
    // While 1s are still wild they are added to the best other face: 1,1,3,3,4 gives four 3s. Once
    // 1 has been called they count only for themselves and win only with a larger tally.
    Best best = bestOf(list, false);
    if (!s.callOne)
        best.count += own[1];
    else if (own[1] > best.count)
        best = {1, own[1]};
    // With S 5 and a best count of 4, the own face is called up to c 13; from 14 on the standing
    // face is kept and the count rises by a draw from 1 to S.
    if (c < 2 * S + best.count) return callOf(c + 1, best.face);
    return callOf(c + s.draw(1, S), p);
}

}  // namespace

Draw engineDraw() {
    return [](int low, int high) { return platform::engine::random::intIn(low, high); };
}

void newRound(State& s) {
    s.lastCall.reset();
    // The floor is S dice showing 6. No face is higher, so the first call needs a larger count: at
    // five players, five 6s is no raise but six 2s is.
    s.lastCnt = s.userLimit;
    s.lastPoint = 6;
    s.callOne = false;
    s.calledCnt = s.userLimit + 1;
}

void recordCall(State& s, std::int64_t callerId, int cnt, int p) {
    s.lastCall = callerId;
    s.lastCnt = cnt;
    s.calledCnt = cnt;
    s.lastPoint = p;
    // Set by a call on 1s and cleared only by newRound: 1s stay plain for the rest of the round.
    if (p == 1) s.callOne = true;
}

// After six 4s, six 5s or seven 2s is a raise; six 3s is not.
bool isRaise(const State& s, int cnt, int p) {
    return cnt > s.lastCnt || (cnt == s.lastCnt && p > s.lastPoint);
}

// For 3s, the hand 1,1,3,3,4 counts 4 while 1s are wild and 2 afterwards. When f is 1, each 1
// still counts once.
int countFor(const std::vector<int>& list, int f, bool callOne) {
    int n = 0;
    for (int face : list)
        if (face == f || (face == 1 && !callOne)) ++n;
    return n;
}

void countGameResult(State& s, const DicePlayer& opener) {
    if (!s.lastCall) {
        core::print("dice rules: an open without a standing call is not judged");
        return;
    }
    GameEnd end;
    for (DicePlayer& p : s.playerInfo) {
        // The counts are written into s.playerInfo first, so the copy placed in end below carries
        // them.
        p.count = countFor(p.list, s.lastPoint, s.callOne);
        end.total += p.count;
        if (p.charId == *s.lastCall) end.callerName = p.name;
    }
    // An exact match goes to the caller: a call of seven with seven on the table holds.
    const bool holds = end.total >= s.lastCnt;
    end.winner = holds ? *s.lastCall : opener.charId;
    end.loser = holds ? opener.charId : *s.lastCall;
    end.time = s.nowMs ? s.nowMs() : core::getSyncedTime() * 1000;
    end.playerInfo = s.playerInfo;
    end.openerName = opener.name;
    end.lastCnt = s.lastCnt;
    end.lastPoint = s.lastPoint;
    if (s.onGameEnd) s.onGameEnd(end);
}

Move countNextCall(State& s, const DicePlayer& player, int c, int p) {
    const int S = s.userLimit;
    const std::vector<int>& list = player.list;
    const Tally own = tallyOf(list);
    const int ownP = isFace(p) ? own[static_cast<std::size_t>(p)] : 0;
    // The count check counts the dice showing p alone, never the 1s.
    if (ownP + 5 < c) return kOpen;
    // A draw of 1 to 4 opens whatever the hand. It is used up before the strategy is looked at,
    // which matters to a scripted draw.
    if (s.draw(1, 100) < 5) return kOpen;
    switch (player.strategy) {
        case 1:
            return callOf(c + 1, p);
        case 2:
        case 3: {
            if (player.strategy == 3 && s.draw(1, 100) < 30) return kOpen;
            const Best best = bestOf(list, true);
            return c < S + best.count ? callOf(c + 1, best.face) : callOf(c + 1, p);
        }
        case 4:
            // With S 5, two dice of p and one 1 give 10.5, so p is raised up to c 9. Excluding p 1
            // keeps the 1s from being counted twice.
            if (p != 1 && ownP + own[1] + 1.5 * S >= c + 1) return callOf(c + 1, p);
            return byBest(s, own, list, c, p);
        case 5:
            // The three opening tests come before any raise. With S 5 and three matching dice,
            // this one opens from c 14.
            if (p != 1 && ownP + own[1] + 2 * S < c) return kOpen;
            if (p == 1 && own[1] + 2 * S < c) return kOpen;
            if (s.callOne && ownP + 2 * S < c) return kOpen;
            if (p != 1 && ownP + own[1] + 1.5 * S >= c + 1) return callOf(c + 1, p);
            if (p == 1 && own[1] + 2 * S >= c + 1) return callOf(c + s.draw(1, 2), 1);
            return byBest(s, own, list, c, p);
        case 6: {
            if (ownP == 0 && c >= 4) return kOpen;
            // Finds the lowest face the hand lacks: 1,2,2,4,6 gives 3. The bound stops at 6, so
            // the result is a valid face for any hand.
            int missing = 1;
            while (missing < 6 && own[static_cast<std::size_t>(missing)] > 0) ++missing;
            return callOf(c + 1, missing);
        }
        default:
            core::print("dice rules: a strategy outside 1 to 6 opens", player.strategy);
            return kOpen;
    }
}

}  // namespace scene::bigScreen::gameSingle
