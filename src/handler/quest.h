// Handlers of quest counters: the progress counter of every quest (`QuestData`) and the quests
// whose reward was claimed (`QuestDataReached`), both kept in the player state as the server sends
// them. Owns no state but the message-box hook; the registration of handler/all wires its exported
// functions at start.
#pragma once
#include <functional>
#include <string>

#include "common/system/core.h"

namespace handler::quest {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

// The message box with one close button; installed by the client's start (the screen toolkit sits
// above the handlers). Without one the text is printed.
using AlertFunction = std::function<void(const std::string& text)>;
void setAlert(AlertFunction alert);

}  // namespace handler::quest
