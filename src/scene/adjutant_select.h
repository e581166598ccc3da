// The role picker, as a stand-in until it is built: its `selfId` field (the role in use), the
// sub-screen module its hosts open and the log of the calls made of it. The chosen role comes back
// as "UPDATE_LEADER_OF_CURRENT_PAGE" (tests push it as the picker will).
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::adjutant_select {

struct State {
    Json selfId;
};
State& state();
::scene::stubModule::Log& log();
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::adjutant_select
