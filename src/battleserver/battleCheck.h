// The battle server's check of a request before anything of the battle is built. A campaign
// request: the start record (a stage with a row, a random sequence that every peer reads alike,
// badges, goddesses and wishes the tables know, the player's balances) and the recorded moves
// (each a list of five values whose move text the pipeline's decoder accepts). An arena request:
// its id, the sequence and both sides alike. A request that passes is handed on as a checked
// record, so the replay after it trusts its input; one that does not is refused with the reason.
// No state; battleInit's request handlers call it.
//
//   std::string why;
//   const auto request = battleCheck::checkPveRequest(parm, actionList, &why);
//   if (!request) { log("pveBattle refused ...: " + why); return; }     // no reply
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core.h"
#include "battle/pve.h"
#include "platform/json.h"

namespace battleCheck {

// One recorded move of the request: [type, process, round, playedAction, param].
struct replayActionEntry {
    int64_t type = 0;
    int64_t process = 0;       // the wave in which it was made
    int64_t round = 0;         // the play-list round
    int64_t playedAction = 0;  // the position in that round's list
    // The move decoded from its JSON text (the check decodes it once, in place in the request,
    // and keeps no copy of the text; the replay takes the move as it is), all but its path: the
    // path's cells stand in the request's `pathCells`, `pathLength` of them from `pathFrom`, and
    // `action->list` is empty. A list each was made by the check and freed again with the request.
    std::optional<battle::core::battleAction> action;
    uint32_t pathFrom = 0;
    uint32_t pathLength = 0;
};

// The cells of every recorded move's path, one after another.
using pathPool = std::vector<battle::conf::Cell>;

// The path of a recorded move, from the pool the check filled.
std::span<const battle::conf::Cell> pathOf(const pathPool& cells, const replayActionEntry& move);

// A campaign request that passed the check.
struct pveRequest {
    // The start record as the campaign set-up takes it, read once here (no copy of its JSON).
    // Nothing when the set-up's own reading refuses what the check passed (a pveId of 3.0): the
    // replay then reports the set-up's reason, `startRefusal`, as the set-up would.
    std::optional<battle::pve::pveBattleInfo> start;
    std::string startRefusal;
    std::vector<replayActionEntry> actionList;
    pathPool pathCells;  // the moves' paths
    int64_t startDiamonds = 0;
    std::optional<int64_t> startCoupons;  // absent: the coupon price counts as unpayable
};

// Checks the start record and the moves of a campaign request; nothing, with the reason in
// `why`, when any part of it is unsound.
std::optional<pveRequest> checkPveRequest(const Json& parm, const Json& actionList,
                                          std::string* why = nullptr);

// The same with the moves read straight from their JSON text (`actionListText`, the list as the
// request holds it), with no tree made of them: the same refusals, the same record.
std::optional<pveRequest> checkPveRequestText(const Json& parm, std::string_view actionListText,
                                              std::string* why = nullptr);

// An arena request that passed the check.
struct pvpRequest {
    Json parm;   // the start record as it came
    Json pvpId;  // a whole number or a text, echoed in the reply
    std::vector<int64_t> battleRandomQue;
};

// Checks an arena start record: a pvpId, the random sequence, and both sides (`self`, `oppo`) as
// the campaign's team is checked; nothing, with the reason in `why`, when any part is unsound.
std::optional<pvpRequest> checkPvpRequest(const Json& parm, std::string* why = nullptr);

// The moves alone (also used by tests of the replay); their paths go into `pathCells`.
std::optional<std::vector<replayActionEntry>> checkActionList(const Json& actionList,
                                                              pathPool& pathCells,
                                                              std::string* why = nullptr);
// The moves read from their JSON text; a text that is not JSON is refused as such.
std::optional<std::vector<replayActionEntry>> checkActionListText(std::string_view listText,
                                                                  pathPool& pathCells,
                                                                  std::string* why = nullptr);

}  // namespace battleCheck
