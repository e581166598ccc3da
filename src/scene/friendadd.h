// The follow offer, as a stand-in until the screen is built: the player whose card the next offer
// shows (`friendId`, whether that player is a friend, `isFriend`) and `create`, which records its
// call. The offer would show only for a player above 0 who is neither a friend nor followed;
// otherwise `done` runs at once. A shown offer runs `done` at once as well unless a test holds it
// (`hold`), then when the test lets it go (`finish`), as the player's choice would. Owns the two
// fields, the held callback and the log. The arena result screen opens it.
#pragma once
#include <cstdint>
#include <functional>

#include "scene/stubModule.h"

namespace scene::friendadd {

::scene::stubModule::Log& log();

std::int64_t& friendId();
bool& isFriend();

// Records "create" with friendId and whether the offer shows ("offer" or "skip"); done at once,
// or held while `hold` is set and the offer shows.
void create(std::function<void()> done);

// Tests: keep the next shown offer's done until finish.
bool& hold();
bool holding();
void finish();

void reset();

}  // namespace scene::friendadd
