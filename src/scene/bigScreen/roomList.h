// The dice table list on a room's big screen: one row per dice table open in the current room
// (the team-dungeon tables of the same room never show), lowest table number first, each with its
// number, its drink and the heads of its seated players; releasing a row asks to join the table,
// and the room's answer opens the table in its place. The own panel of stamina, gold and diamonds
// at the top; back to the room's chat page, create (the room opens the creation picker) and the
// floating chat below.
//
// Owns its root and tree, the rows, the scroll list and its four listeners while created. A
// sub-screen of the room scene's big-screen page: the room builds it when the room's game list
// arrives with the dice flag, keeps the scroll list, calls initRoomList whenever a table opens or
// closes while the list shows, and exit when something replaces it.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/node.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::bigScreen::roomList {

inline constexpr const char* kLayout = "tavo/bigscreen_tab_list";
inline constexpr double kRowHeight = 105;
inline constexpr double kRowLeft = 30;
inline constexpr int kHeadSlots = 5;
inline constexpr std::int64_t kDiceGameType = 1;

struct Created {
    platform::engine::NodePtr root;
    std::shared_ptr<widget::scrollList::ScrollList> list;
};

// Loads the layout (unattached: the room puts the root on its page), builds the list and its rows,
// listens and draws the own panel.
Created create();
// Rebuilds the rows from the room's game list; nothing before create or while the list is none.
void initRoomList();
void exit();

bool isOpen();
const tool::WidgetDesc& widget();
const std::shared_ptr<widget::scrollList::ScrollList>& list();

void reset();

}  // namespace scene::bigScreen::roomList
