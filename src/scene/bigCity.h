// The city hub (a sub-screen of the hub), as a stand-in until the screen is built: its field
// `subWidget` (the page of its own it shows, none at its top level) and the sub-screen module the
// hub builds. Owns that field and the log of its calls; the hub drives it.
#pragma once
#include "scene/stubModule.h"

namespace scene::bigCity {

struct State {
    ::scene::sceneManager::SubWidgetModule* subWidget = nullptr;  // its own open page
};
State& state();
::scene::stubModule::Log& log();
// Whether the city hub is open (its root set).
bool isOpen();

// The sub-screen module the hub's createSubWidget builds.
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::bigCity
