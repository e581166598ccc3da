// The team dungeon's chests, read through the data root as "multiBattleChest", and the tip shown
// to the player who opens one.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/template/loader.h"

namespace common::template_::data::multiBattleChest {

// The table's fields in position order.
const Schema& schema();

// Item -1 in a chest's content is room score.
inline constexpr int64_t roomScore = -1;

// "获得：" + the chest's entries joined by ",": num + "空间积分" for room score, else the item's
// `name` + "x" + num. A chest id without a row gives nothing, an item without a row is left out;
// both are printed.
std::optional<std::string> openTip(int64_t chestId);

}  // namespace common::template_::data::multiBattleChest
