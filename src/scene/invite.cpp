/*
 * Logs each accepted-code call, without arguments, in one shared static log that reset replaces
 * with an empty one.
 */
#include "scene/invite.h"
#include "platform/resets.h"

namespace scene::invite {

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void onRegisterInviteSucceed() { ::scene::stubModule::record(log(), "onRegisterInviteSucceed"); }

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::invite
