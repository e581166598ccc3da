// The team-dungeon shop levels.
// Rows are read through the data root (common/template/gamedata.h) as "multiBattleShopLv".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::multiBattleShopLv {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::multiBattleShopLv
