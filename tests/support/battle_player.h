// A deterministic player for whole battles without a screen: it walks a battle's play list with
// the control duties of battle/view (the clock step, the mode's input step and wave end) and, at
// every wait for a move of side 1 and at the end of a list that stopped for a hint, picks among
// the moves open now: a ready skill first, then a burst when the gauge allows one, else the best
// link on the board with a fixed shuffle. A burst makes `burstLinks` links and then lets the
// countdown run out; a skill aimed at the board gets its position left to the rules; at the
// defeat panel it revives while the revival can be paid, else quits. Every move it feeds is kept
// (in its JSON form) for later replays. Two runs of the same battle play the same list.
//
//   auto bf = battle::pve::startPveBattle(info, false, false, 0, false);
//   support::playOutcome outcome = support::playBattle(*bf);
//   EXPECT_EQ(outcome.end, "missionCompleted");
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/core.h"
#include "battle/data.h"
#include "platform/json.h"
#include "support/demo_start.h"

namespace support {

struct playOptions {
    int burstLinks = 5;      // links per burst
    bool revive = true;      // revive at the defeat panel while it can be paid
    int64_t maxSteps = 20000;  // walks and moves before the player gives up (a battle that loops)
};

struct playOutcome {
    // "missionCompleted", "missionFailed", "stuck" (nothing to play and no move open), "failed"
    // (a handler or fighter thread failed) or "tooLong".
    std::string end;
    std::vector<Json> moves;  // every move fed, in order
    int64_t revivals = 0;
    int64_t steps = 0;
};

// Plays the battle from its cursor to the end of its presentation.
playOutcome playBattle(battle::core::battleField& bf, const playOptions& options = {});

// A purse over the test's own counters, for the revival: it reads them and pays from them (in
// coupons or diamonds), each payment appended to `spent` when given.
battle::core::walletSeam purseOver(int64_t& coupons, int64_t& diamonds,
                                   std::vector<std::pair<bool, int64_t>>* spent = nullptr);

// The player as the feed of the headless walk (battle::data::walkBattle): its moves are played
// live, so they reach the battle's sender (a campaign battle journals them), chosen as playBattle
// chooses them; after `stopAfter` moves it gives none, as an app stopped mid-battle. Without a
// payable revival it gives none at the defeat panel. Its moves are kept in their JSON form.
struct livePlayer {
    playOptions options;
    std::optional<int64_t> stopAfter;
    std::vector<Json> moves;
};
battle::data::walkFeed liveFeed(livePlayer& player);
// Walks the battle from its cursor with that feed.
battle::data::walkResult playLive(battle::core::battleField& bf, livePlayer& player);

// The link the player would draw now (its fixed shuffle restarted); an empty path when none.
battle::core::battleAction bestLink(battle::core::battleField& bf);

// The state two runs of one battle must agree on: both sides' fighters (id, template, HP, SP,
// status), the board's tiles, the burst gauges, the star counters, drops, payments, score,
// status, round status, round and the sequence's draw count.
Json battleState(const battle::core::battleField& bf);

}  // namespace support
