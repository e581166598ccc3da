// The VIP privileges popup, as a stand-in until it is built: opening it only records the call.
// Owns the log of those calls; the hub's VIP badge opens it.
#pragma once
#include "scene/stubModule.h"

namespace scene::privilegeAlert {

::scene::stubModule::Log& log();

void create();

void reset();

}  // namespace scene::privilegeAlert
