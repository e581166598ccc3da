// Handlers of roles, teams, wishes and passives: one function per server message or host event,
// named after it. Owns no state of its own; the registration of handler/all wires its exported
// functions at start.
#pragma once
#include "common/system/core.h"

namespace handler::role {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

}  // namespace handler::role
