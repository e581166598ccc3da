// Handlers of live rooms: one function per server message, named after it, for the answers to the
// room operations and the other room calls, the room's broadcasts (members, lines, guests,
// tables), the duel between two members, and the friends' messages with the offline messages
// delivered after login. Owns no state of its own: the handlers write the room state of the player
// record, push the room events, call the room's screens directly (the room scene, the city, the
// directory, the floating icon, the role card, the private chat, the banner and the task, guard,
// shop and settings panels; a screen not built yet is its stand-in, which records the call) and
// reach message boxes, toasts, the spinner and the scene switch through the popup seam. The
// registration of handler/all wires the exported functions at start.
//
// What comes from outside is read piece by piece: a line, a feed row, a guard seat or an offline
// message that does not read is skipped with one printed line (its size, never its text), and the
// others are kept.
#pragma once
#include <vector>

#include "common/system/core.h"
#include "platform/json.h"

namespace handler::room {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

using Args = std::vector<Json>;

// The kinds of a room task's reward, by number.
const char* bonusName(int bonusType);

// The toast of a finished task.
inline constexpr int kToastFontSize = 35;
// How long after the room scene's entrance the duel's outcome shows.
inline constexpr double kDuelTextDelay = 0.5;

}  // namespace handler::room
