// Handlers of the operations activities the server runs at the moment: the records are kept by
// activity id in the player state (`operatingActivities`) as the server sends them, for the
// screens that adjust offers and prices while one runs. Owns no state of its own; the registration
// of handler/all wires its exported functions at start.
#pragma once
#include "common/system/core.h"

namespace handler::activity {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

}  // namespace handler::activity
