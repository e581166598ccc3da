// The room directory, as a stand-in until it is built: the page turn that the lower tab bar asks
// of it only records its call, and whether it is open (its root set; tests set it). Owns those.
#pragma once
#include "scene/stubModule.h"

namespace scene::club {

::scene::stubModule::Log& log();
// Whether the directory is open; tests open it with setOpen.
bool isOpen();
void setOpen(bool open);

// Turns the directory to its page: 1 all rooms, 2 the player's own room.
void changePage(int page);

void reset();

}  // namespace scene::club
