// The team-dungeon table list of a space: one row per dungeon table open in the current room
// (the dice tables of the same room never show), lowest table number first, each with its number,
// the dungeon's icon and the heads of its seated players; a tap on a row joins the table, asking
// for the password first where the table has one. The list itself tests nothing: the server
// refuses a wrong password or a full table, and its text shows in a box (handler/multiBattle).
//
// Owns its root and tree, the rows and the scroll list while created. A sub-screen of the room
// scene's game page: the room builds it when the room's game list arrives for it, keeps the
// scroll list, calls initRoomList whenever a table opens or closes while the list shows, and exit
// when something replaces it.
#pragma once
#include <memory>

#include "platform/engine/node.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::multiBattle::roomList {

inline constexpr const char* kLayout = "tavo/tablist";
inline constexpr double kRowHeight = 105;
inline constexpr double kRowLeft = 30;
inline constexpr int kHeadSlots = 5;
inline constexpr std::int64_t kDungeonGameType = 2;

struct Created {
    platform::engine::NodePtr root;
    std::shared_ptr<widget::scrollList::ScrollList> list;
};

// Loads the layout (unattached: the room puts the root on its game page), builds the scroll list
// with the room as its host and the rows.
Created create();
// Rebuilds the rows from the room's game list, keeping the view's distance from the top of the
// list as far as the new list allows. Nothing before create or while the game list is none.
void initRoomList();
void exit();

bool isOpen();
// The bound tree while created (tests read the rows through it).
const tool::WidgetDesc& widget();
const std::shared_ptr<widget::scrollList::ScrollList>& list();

void reset();

}  // namespace scene::multiBattle::roomList
