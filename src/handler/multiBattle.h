// Handlers of the team dungeon: one function per server message, named after it. Each message
// about a table goes to the screen that shows the table: the lobby (scene/multiBattle/roomInfo)
// while the table waits, the map scene (scene/multiBattle/main) while the run goes on; a message
// that carries the table's status goes by it (0 the lobby, any other the map). The handlers keep
// the player's dungeon counters (battle points, the highest cleared dungeon, room score) in the
// player state, start the dungeon fight and put up the trap's boxes. Owns no state of its own; the
// registration of handler/all wires its exported functions at start.
#pragma once
#include <string>

#include "common/system/core.h"

namespace handler::multiBattle {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

// Remaining seconds as "%02d分%02d秒": whole minutes modulo 60 and whole seconds modulo 60; 0 or
// less is "00分00秒".
std::string getTimeString(double seconds);

}  // namespace handler::multiBattle
