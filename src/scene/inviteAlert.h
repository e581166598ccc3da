// The co-op invitation popup, in two forms: the invited player's (type 1: who invites to which
// point, accept or decline) and the inviter's waiting form (type 2: whom, a 30 s countdown, cancel
// the invitation). Accepting checks the stamina the point costs, with the player's own half-cost
// bonus while it lasts, and sends the answer; the server's reply closes the popup through the
// co-op handler ("ON_INVITE_ALERT_EXIT") or its cancellation ("ON_CANCEL_COUPE").
//
// Owns the one popup: its record and form, its root on the running scene (a sub-scene at depth
// 35, so the scene's end closes it), its countdown and listeners (ScreenLife) and its back action.
// Opened by the co-op handler (type 1) and the co-op lobby (type 2).
#pragma once
#include <string>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace scene::inviteAlert {

inline constexpr int kZOrder = 35;
inline constexpr int kCountdownSeconds = 30;
inline constexpr int kInvited = 1;  // the form of the invited player
inline constexpr int kWaiting = 2;  // the inviter's, waiting for the answer
inline constexpr const char* kCancelledText = "双人战斗已取消";

struct State {
    Json coupeInvite;  // {charId, charName, pveId}; null while closed
    int showtype = 0;
    int time = kCountdownSeconds;  // `_time`: the seconds the waiting form has left
    platform::engine::NodePtr this_;
    tool::WidgetDesc widget;
};
const State& state();
bool isOpen();

// Opens the popup for an invitation record {charId, charName, pveId} in form 1 or 2 (an open one
// closes first); nothing without a record or while no scene runs. Answers the root.
platform::engine::NodePtr create(const Json& coupeInvite, int type);
void exit();

// The controls' actions.
void onOk();
void onCancel();
void onUnInvite();
// The stamina purchase box (the frame after the offer was taken).
void buy();

// The stamina the point asks of this player: its `loss`, halved exactly while the player's own
// special record gives the point the half-cost bonus and has not expired.
double staminaNeeded(const Json& pveId);

void reset();

}  // namespace scene::inviteAlert
