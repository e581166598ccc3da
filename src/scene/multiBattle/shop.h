// The dungeon's shop panel, as a stand-in until it is built: opening and closing (recorded). Owns its record; the dungeon map scene hosts it in its panel area.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::multiBattle::shop {

::scene::stubModule::Panel& panel();
void create();
void exit();
bool isOpen();

void reset();

}  // namespace scene::multiBattle::shop
