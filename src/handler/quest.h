// Handlers of quest counters: the progress counter of every quest (`QuestData`) and the quests
// whose reward was claimed (`QuestDataReached`), both kept in the player state as the server sends
// them. Owns no state (the message box is the popup seam's); the registration of handler/all wires
// its exported functions at start.
#pragma once

#include "common/system/core.h"

namespace handler::quest {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

}  // namespace handler::quest
