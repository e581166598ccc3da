// Handlers of roles, teams, wishes and passives (and the exploration, notification switch and
// growth fund answers the same server module sends): one function per server message, named after
// it. Each changes the player state (`RoleList` by `charId`, `newTeamList`, `stoneList`, `Team`,
// fields of the character record) and then pushes its event. Answers to requests that named a
// role by its record `id` look it up by `id`; wish answers and notices by `charId`; a role not held
// changes nothing and pushes nothing. Owns no state of its own; the registration of handler/all
// wires its exported functions at start.
#pragma once
#include "common/system/core.h"

namespace handler::role {

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

// Hands the push service one tag per held role (its `charId`); the recruitment answers call it too.
void sendPushTags();

// Rebuilds the older three-role team from the server's record (`leader`, `t1`..`t3`): slots with a
// role above 0 hold it, the others stay null.
void initTeam(const Json& record);

}  // namespace handler::role
