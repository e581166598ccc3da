// The campaign's screen jumps, as a stand-in until they are built: each jump records its call.
// Owns the log of those calls; the recruitment failure and the workshops call it.
#pragma once
#include "scene/stubModule.h"

namespace scene::switch_ {

::scene::stubModule::Log& log();

// Opens the campaign's chapter view (in the main scene through its battle tab, in a room through
// the room's way out) and hides the main scene's badge strip.
void gotoBattleScene();

void reset();

}  // namespace scene::switch_
