// The leaderboard screen, as a stand-in until it is built: a sub-screen that records its calls,
// its boards (`rankInfo`, one record per board key) and the board it opens on
// (`perCurrentRank`), which the screen opening it sets first. Owns those; the hub's table opens it.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::rank {

struct State {
    Json perCurrentRank;  // the rankInfo entry shown; null until a screen sets one
    int charm_page = 0;    // charm pages the old board holds; 0 none
    int newuser_page = 0;  // new-player pages
};
State& state();
::scene::stubModule::Log& log();

// The boards: "vipExp" the wealth board, "questRunning" the quests in progress, "activity" the
// activities; each entry names its key.
const Json& rankInfo();

::scene::sceneManager::SubWidgetModule& subWidget();

// Append a page of rows to the old charm board and to its new-player board (recorded; each
// counts a page).
void addBtnList(const Json& rows);
void addNewUserList(const Json& rows);

void reset();

}  // namespace scene::rank
