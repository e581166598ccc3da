// The invitation-code screen, as a stand-in until the screen is built: its functions that handlers and other screens
// call only record the call with its arguments. Owns the log of those calls.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::invite {

::scene::stubModule::Log& log();

// The code was accepted.
void onRegisterInviteSucceed();

void reset();

}  // namespace scene::invite
