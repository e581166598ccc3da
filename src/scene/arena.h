// The arena hub, as a stand-in until the screen is built: its functions that handlers and other screens
// call only record the call with its arguments. Owns the log of those calls.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::arena {

::scene::stubModule::Log& log();

// A pairing arrived: the player's and the opponent's side and the opponent's tier.
void onGetRandomBattleSucceed(const Json& self, const Json& opponent, const Json& lv);

void reset();

}  // namespace scene::arena
