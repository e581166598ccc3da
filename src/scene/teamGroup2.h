// The team editor, as a stand-in until it is built: only `checkTeamListLegal`, which screens call
// to bring a team into order before showing it; the stand-in records the call and leaves the team
// as it is. Owns the log of those calls.
#pragma once
#include <cstdint>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::teamGroup2 {

::scene::stubModule::Log& log();

void checkTeamListLegal(std::int64_t teamId, const Json& team);

void reset();

}  // namespace scene::teamGroup2
