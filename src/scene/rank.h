// The old charm and new-player boards: the two row lists with their page counters, kept in the
// module while the screen is closed so that pages handed in before it opens are drawn then. The
// screen itself is still a stand-in sub-screen that records its calls, its boards (`rankInfo`,
// one record per board key) and the board it opens on (`perCurrentRank`), which the screen
// opening it sets first. Owns those; the hub's table opens it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::rank {

struct State {
    Json perCurrentRank;  // the rankInfo entry shown; null until a screen sets one
    int charm_page = 0;    // non-empty charm pages received; 0 none
    int newuser_page = 0;  // non-empty new-player pages received
    std::vector<Json> btnList;      // the charm rows in arrival order, each with its `page`
    std::vector<Json> newUserList;  // the new-player rows
};
State& state();
::scene::stubModule::Log& log();

// The boards: "vipExp" the wealth board, "questRunning" the quests in progress, "activity" the
// activities; each entry names its key.
const Json& rankInfo();

::scene::sceneManager::SubWidgetModule& subWidget();

// Append a page of rows to the old charm board and to its new-player board (recorded): each row
// takes the page number counter + 1; a page with at least one row raises the counter. Rows that
// are not a list count as none; a row that is not a record is left out (printed).
void addBtnList(const Json& rows);
void addNewUserList(const Json& rows);

// Closing: both row lists emptied and both page counters 0 (the sub-screen's exit does it too).
void exit();

// The charm grade letter of a charm level: "F" for 1 up to "SS" for 8; "" for a level outside.
std::string gradeLetter(std::int64_t level);
// A row's charm level (`getCharmLv` of `charmExp`; none or not a whole number counts 0).
std::int64_t charmLevelOf(const Json& row);

// What a row shows: `btn_name` the name, `label_1` the grade letter, `charm_img` the level − 1,
// `label_3` the score, `label_2` the caption, `rank_atlas` its place in its list (1 for the first
// row received, whatever place the server gives).
struct RowTexts {
    std::string name, grade, charmImg, score, caption, place;
};
RowTexts rowTexts(const Json& row, std::size_t index);

void reset();

}  // namespace scene::rank
