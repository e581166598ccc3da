// The player card, as a stand-in until it is built: its exit, which the
// hub calls when it leaves, only records the call. Owns the log of its calls.
#pragma once
#include "scene/stubModule.h"

namespace scene::playerInfo {

::scene::stubModule::Log& log();

void exit();

void reset();

}  // namespace scene::playerInfo
