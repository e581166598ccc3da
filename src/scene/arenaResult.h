// The arena result screen, as a stand-in until the screen is built: its functions that handlers and other screens
// call only record the call with its arguments. Owns the log of those calls.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::arenaResult {

::scene::stubModule::Log& log();

// The gift of the arena battle that just ended, which the result screen shows (`gift`).
void setGift(const Json& gift);

void reset();

}  // namespace scene::arenaResult
