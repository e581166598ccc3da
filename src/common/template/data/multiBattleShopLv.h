// The team-dungeon shop levels.
// Rows are read through the data root (common/template/gamedata.h) as "multiBattleShopLv". The
// load check refuses a gap, a first level above 0 and a threshold that does not rise.
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::multiBattleShopLv {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::multiBattleShopLv
