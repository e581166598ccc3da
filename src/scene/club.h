// The room directory, as a stand-in until it is built: the page turn that the lower tab bar asks
// of it only records its call. Owns the log of those calls.
#pragma once
#include "scene/stubModule.h"

namespace scene::club {

::scene::stubModule::Log& log();

// Turns the directory to its page: 1 all rooms, 2 the player's own room.
void changePage(int page);

void reset();

}  // namespace scene::club
