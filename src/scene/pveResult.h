// The campaign battle result (a sub-screen of the hub), as a stand-in until the screen is built:
// its result record `info` and the sub-screen module the hub builds. Owns that record and the log
// of its calls; the battle end writes `info`, the hub opens it.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::pveResult {

struct State {
    Json info;  // the finished battle's result record
};
State& state();
::scene::stubModule::Log& log();

// The sub-screen module the hub's createSubWidget builds.
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::pveResult
