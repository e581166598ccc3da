#include "scene/inviteAlert.h"
#include "platform/resets.h"

namespace scene::inviteAlert {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void create(const Json& coupeInvite, int kind) { ::scene::stubModule::record(log(), "create", {coupeInvite, kind}); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::inviteAlert
