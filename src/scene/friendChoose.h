// The helper choice, as a stand-in until the screen is built: a sub-screen whose hooks record
// their calls, and the list of helpers it shows (set by the point list before it opens the
// choice). Owns the log and that field.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::friendChoose {

::scene::stubModule::Log& log();
// The helpers shown, in display order (helper records as the server sent them).
Json& btnList();
// The sub-screen the point list puts in its slot.
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::friendChoose
