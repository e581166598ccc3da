// The message center, as a stand-in until it is built: a popup over the running scene whose
// opening only records the call. Owns the log of those calls.
#pragma once
#include "scene/stubModule.h"

namespace scene::pushlist {

::scene::stubModule::Log& log();

void create();

void reset();

}  // namespace scene::pushlist
