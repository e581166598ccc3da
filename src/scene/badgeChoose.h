// The badge chooser, as a stand-in until it is built: its `canDown` field (offer the take-down
// entry), the sub-screen module its hosts open and the log of the calls made of it. The chosen
// badge comes back as "BADGE_CHOOSE_CLIKE" (tests push it as the chooser will).
#pragma once
#include "scene/stubModule.h"

namespace scene::badgeChoose {

struct State {
    bool canDown = false;
};
State& state();
::scene::stubModule::Log& log();
::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::badgeChoose
