// The dungeon boss fight: one player of a dungeon room fights a boss or a monster group alone, with
// hit points and SP carried over from earlier fights. In a shared fight every round end reports the
// damage done since the last report to the room and waits for the server's answer with the
// monsters' hit points before the player's next turn. Owns the running fight's own data (room,
// boss, its life counter, end of the dungeon's time, the sync switches, the retreat mark, the
// report awaiting its answer); the dungeon's handler of the start message starts it, the battle
// scene plays it, and the room server answers its reports.
//
//   auto bf = battle::boss::startMultiBattleFight(info, needView);   // nullptr: refused
//   ... the scene plays; at each syncEvent `sync` reports and, shared, waits for
//   onSyncHpSucceed(bossId, bossRunCnt, hpList); leaving the scene sends the end report.
//
// The answers' handlers stay registered after the fight; an answer for another fight, or after this
// one ended, changes nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/core.h"
#include "platform/json.h"

namespace battle::boss {

// The fight's own data beside the battle record.
struct fightData {
    Json roomId;
    int64_t bossId = 0;
    int64_t bossRunCnt = 0;
    double endTime = 0;            // the end of the dungeon's time, milliseconds
    std::optional<bool> syncFlag;  // `syncHp`: shared hit points; absent: no report at all
    bool syncMaxHp = true;         // the one report of a fight without sharing is still to send
    bool quitGame = false;         // the player has retreated
    bool ended = false;            // the fight has failed or left: answers change nothing
    bool endReported = false;      // the end report went to the room (it goes once)
    // The round report waiting for its answer, and how often it was sent.
    std::optional<Json> awaiting;
    int sends = 0;
};

// Builds the fight from the start record, with the battle scene when `needView`. Refused (nullptr,
// printed) when the random sequence, a fighter's record or a side does not check.
std::shared_ptr<core::battleField> startMultiBattleFight(const Json& info, bool needView = true);

// The running fight's data (nothing when `bf` is not the running fight).
fightData* dataOf(const core::battleField& bf);

// The round report without `action`; moves every monster's `lastHp` to its `hp`.
Json getSyncInfo(core::battleField& bf);

void sync(core::battleField& bf);
void quitCall(core::battleField& bf);
bool actionRecorder(core::battleField& bf, int64_t teamId, core::battleAction& action);
void endHandler(core::battleField& bf, const std::string& roundName);
void battleEndCallBack2(core::battleField& bf);
void leaveSceneCallBack(core::battleField& bf);

// The server's answers (their registered handlers call these).
void onSyncHpSucceed(const std::vector<Json>& args);
void onMultiBattleAlreadyEnded(const std::vector<Json>& args);

void reset();

}  // namespace battle::boss
