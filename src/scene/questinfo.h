// The point details, as a stand-in until the screen is built: a sub-screen whose hooks record
// their calls, and the point it was asked to show. Owns the log and that field.
#pragma once
#include <cstdint>

#include "scene/stubModule.h"

namespace scene::questinfo {

::scene::stubModule::Log& log();
// The point shown (set by the chapter list before it opens the details).
std::int64_t& questId();
// The sub-screen the chapter list puts in its slot.
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::questinfo
