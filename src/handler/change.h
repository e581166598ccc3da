// Handlers of currency, experience and stamina changes: one function per server message, named
// after it. Each stores the totals the server sends in the player state (the server is the
// authority; nothing is computed here), shows a message box where the message calls for one and
// announces the change on the event bus so that the screens showing it redraw. Owns no state (the
// message box is the popup seam's); the registration of handler/all wires its exported functions
// at start.
#pragma once

#include "common/system/core.h"

namespace handler::change {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

// The payment source of diamonds bought with real money.
inline constexpr int kPaidDiamondsSource = 35;

}  // namespace handler::change
