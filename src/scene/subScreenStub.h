// The stand-ins of the hub's sub-screens that are not built yet and have no unit of their own:
// one sub-screen record per module path, whose hooks log create, onEnter, onExit and exit. The
// hub's navigation table names them by path; a later screen replaces its path's entry with its own
// unit. Owns the records and their logs; the hub drives them.
#pragma once
#include <string>

#include "scene/stubModule.h"

namespace scene::subScreenStub {

// The stand-in of the unit at path ("scene/invite"); one record per path for the whole run, so
// the hub may keep the address.
sceneManager::SubWidgetModule& module(const std::string& path);
stubModule::Log& log(const std::string& path);

// Every record closed and emptied in place, every log emptied.
void reset();

}  // namespace scene::subScreenStub
