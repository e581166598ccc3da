// The dungeon's teammates panel, as a stand-in until it is built: opening with the server's teammate entries and closing (recorded). Owns its record; the dungeon map scene hosts it in its panel area.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::multiBattle::team {

::scene::stubModule::Panel& panel();
void create();
void exit();
bool isOpen();

// The panel shows the teammates' squads.
void onMultiBattleTeamList(const Json& teams);

void reset();

}  // namespace scene::multiBattle::team
