// Handlers of recruitment: one function per server message, named after it. They store recruited
// roles in `RoleList` (by `charId`, re-sending the push tags), the player's own registration in
// `selfRecruitInfo`, the charm answers on the role named by its record `id`, and the believer
// count; they show the message boxes and the banner and hand the hall's list to the city; the two
// refusals with a way to the goal open the profile card's gift panel or the campaign. Owns no
// state of its own; the registration of handler/all wires its exported functions at start.
#pragma once
#include "common/system/core.h"

namespace handler::recruit {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

}  // namespace handler::recruit
