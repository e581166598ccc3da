// The dungeon's goals panel, as a stand-in until it is built: opening, its initialisation and closing (recorded). Owns its record; the dungeon map scene hosts it in its panel area.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::multiBattle::task {

::scene::stubModule::Panel& panel();
void create();
void exit();
bool isOpen();

// The goals are filled in from the room record.
void init();

void reset();

}  // namespace scene::multiBattle::task
