#include "scene/teamGroup2.h"

#include "platform/resets.h"

namespace scene::teamGroup2 {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void checkTeamListLegal(std::int64_t teamId, const Json& team) {
    ::scene::stubModule::record(log(), "checkTeamListLegal", {teamId, team});
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::teamGroup2
