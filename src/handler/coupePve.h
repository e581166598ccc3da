// Handlers of the co-op invitation, its lobby and the start of the co-op battle: one function per
// server message, named after it. Owns no state of its own: the handlers replace or empty the
// lobby record `coupeData` of the player state, push the events that the lobby and the invitation
// popup listen to, show the answers' fixed texts, decline an invitation by themselves while the
// player is in a battle or at the dice table, and start the co-op battle (battle/pve) with the
// players the lobby record names. The registration of handler/all wires its exported functions at
// start.
//
// The handlers call the screens they open or close directly (the co-op lobby, the invitation
// popup, the room scene's co-op pane and live video, the main scene's sub-screen); a screen not
// built yet is its stand-in unit, which records the call. The message box and the running scene
// are reached through the popup seam.
#pragma once
#include <string>
#include <vector>

#include "common/system/core.h"
#include "platform/json.h"

namespace handler::coupePve {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

// The handlers, each with the message's parameters in order (a missing one reads as null).
using Args = std::vector<Json>;
void onInviteCoupePveSucceed(const Args& args);
void onInviteCoupePveFailed(const Args& args);
void onBeInviteCoupePve(const Args& args);
void onReposeCoupeSucceed(const Args& args);
void onReposeCoupeFailed(const Args& args);
void onReposeCoupeBattle(const Args& args);
void onEnterReadyCoupeBattle(const Args& args);
void onUpdateCoupePveTeamSucceed(const Args& args);
void onUpdateCoupePveTeamFailed(const Args& args);
void changeCoupeReady(const Args& args);
void onReadyForCoupeSucceed(const Args& args);
void onReadyForCoupeFailed(const Args& args);
void onCancelCoupeBattle(const Args& args);
void onStartCoupeBattleSucceed(const Args& args);
void onStartCoupeBattleFailed(const Args& args);

// The answer codes of an invitation (`reposeCoupePve`, `onReposeCoupeBattle`).
namespace answer {
inline constexpr int accepted = 0;
inline constexpr int refused = 1;
inline constexpr int inBattle = 2;
inline constexpr int atDiceTable = 3;
}  // namespace answer

// The co-op team layout of the player's teams, whose badges and first role go with an answer.
inline constexpr std::int64_t coupeTeamId = 8;

}  // namespace handler::coupePve
