// The hub's home page (a sub-screen of the hub), as a stand-in until the screen is built: its functions that handlers and other screens
// call only record the call with its arguments. Owns the log of those calls.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::homepage {

::scene::stubModule::Log& log();

// The sub-screen module the hub's createSubWidget builds.
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::homepage
