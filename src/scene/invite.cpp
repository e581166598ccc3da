#include "scene/invite.h"

namespace scene::invite {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void onRegisterInviteSucceed() { ::scene::stubModule::record(log(), "onRegisterInviteSucceed"); }

void reset() { log() = {}; }

}  // namespace scene::invite
