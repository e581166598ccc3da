// The co-op invitation popup, as a stand-in until the screen is built: its functions that handlers and other screens
// call only record the call with its arguments. Owns the log of those calls.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::inviteAlert {

::scene::stubModule::Log& log();

// Opens the popup for an invitation record {charId, charName, pveId}: kind 1 for the invited
// player, 2 for the inviter.
void create(const Json& coupeInvite, int kind);

void reset();

}  // namespace scene::inviteAlert
