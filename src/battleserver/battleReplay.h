// The battle server's replay of a checked campaign request: the campaign battle built from the
// start record without a screen or plots, the player's purse filled from the request's balances,
// the play list walked by the shared headless walk with the request's moves in order (replayed,
// so nothing is sent or journalled), and the reply record taken from the battle as the client's
// report is. No state outlives a replay; battleInit's handler calls it, the benchmarks too.
//
//   const auto request = battleCheck::checkPveRequest(parm, actionList, &why);
//   const battleReplay::pveOutcome outcome = battleReplay::replayPve(*request, log);
//   if (outcome.record) callClient("onEndPveBattle", {charId, accountId, *outcome.record});
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "battleserver/battleCheck.h"
#include "platform/json.h"

namespace battleReplay {

struct pveOutcome {
    // The reply record; nothing when the battle could not be built or failed (no reply then).
    std::optional<Json> record;
    std::string walk;   // how the walk ended ("ended", "mismatch", ...)
    std::string why;    // what failed or was refused, when anything was
    // A move of the request that the battle refused: "move 12 (swap): " and the check's reason.
    // The battle is then judged lost.
    std::string refusedMove;
    int64_t fed = 0;    // moves taken from the request
    int64_t steps = 0;  // rule steps the walk ran
    bool storePresentation = true;
    int64_t unstoredCommands = 0;  // presentation commands left out of the list
};

// Lines about the replay (the coupon fallback) go to `note`. With `storePresentation` false the
// walk leaves presentation commands out of the play list (the outcome is the same).
pveOutcome replayPve(const battleCheck::pveRequest& request,
                     const std::function<void(const std::string&)>& note,
                     bool storePresentation = true);

}  // namespace battleReplay
