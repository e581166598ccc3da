// The message center, as a stand-in until it is built: its opening only records the call. Owns
// the log of those calls; the settings menu's message entry opens it.
#pragma once
#include "scene/stubModule.h"

namespace scene::pushlist {

::scene::stubModule::Log& log();

void create();

void reset();

}  // namespace scene::pushlist
