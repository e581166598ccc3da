// The dungeon's shop: the player's room score in the hosting space, the goods the space's level
// sells (a tap asks and then buys; the server applies what is bought) and the player's timed
// buffs still running, lower levels of one group hidden, each with its remaining time.
//
// Owns its root and tree, the item list, the shown buff cells, the one-second ticker and its two
// event listeners while open. The map scene opens it from its shop button, adds the root to its
// panel area and closes it with exit; the score follows "ROOM_SCORE_CHANGE" and the buffs
// "BUFF_CHANGE".
#pragma once
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "scene/tool.h"

namespace scene::multiBattle::shop {

inline constexpr const char* kLayout = "tavo/multi_battle_shop";
inline constexpr double kRowHeight = 130;
inline constexpr double kBuffColumn = 133;
inline constexpr double kBuffRow = 30;
inline constexpr int kBuffsPerColumn = 4;

// Builds the panel (unattached), shows the score, the buffs and the goods, answers its root.
platform::engine::NodePtr create();
void onRoomScoreChange();
void onBuffChange();
void initView();
void initItemList();
// "mm:ss" of whole minutes and seconds, each modulo 60; "00:00" at 0 or less.
std::string getTimeString(double timeInt);
void onBack();
void exit();

bool isOpen();
// While open: the bound tree, the goods' rows in list order and the buff cells shown.
const tool::WidgetDesc& widget();
std::vector<platform::engine::NodePtr> itemRows();
std::vector<platform::engine::NodePtr> buffCells();
bool tickerRunning();

void reset();

}  // namespace scene::multiBattle::shop
