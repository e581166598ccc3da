// The role picker (a sub-screen of the team hub and of the exploration screen), as a stand-in
// until the screen is built: its module only records its hooks. In the exploration mode
// (linkToExplore) the built picker pushes its choice as an event; tests push that event
// themselves. Owns the log of the calls and the mode flag.
#pragma once
#include "scene/stubModule.h"

namespace scene::roleList {

::scene::stubModule::Log& log();
// The picker serves the exploration screen: it refuses what stands in a team or explores and
// pushes the chosen id.
bool& linkToExplore();
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::roleList
