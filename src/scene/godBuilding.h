// The recruit hall, as a stand-in until it is built: a sub-screen module that records its calls,
// its page count and the page hand-over the city asks of it. Owns those; the city hosts it.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::godBuilding {

struct State {
    int recruit_page = 0;  // pages handed over so far
};
State& state();
::scene::stubModule::Log& log();

::scene::sceneManager::SubWidgetModule& subWidget();

// Adds a page of the recruit list.
void addBtnList(const Json& list);

void reset();

}  // namespace scene::godBuilding
