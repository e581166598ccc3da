// The co-op lobby, as a stand-in until the lobby is built: its fields (the stage, the side, the
// paired flag and whether it is open), its `exit` and the sub-screen module the hub builds. Owns
// those fields and the log of the calls made of it.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::coupePveConfirm {

struct State {
    Json questId;          // the stage
    bool mine = false;     // the player leads the lobby
    bool isCoupe = false;  // a partner has joined
    bool open = false;     // `this`: set while the lobby is shown (only tests open the stand-in)
};
State& state();
::scene::stubModule::Log& log();

// Closes the lobby.
void exit();
// The sub-screen module the hub's createSubWidget builds.
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::coupePveConfirm
