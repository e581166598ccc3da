// The team-dungeon collectables and shop goods.
// Rows are read through the data root (common/template/gamedata.h) as "multiBattleItem".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::multiBattleItem {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::multiBattleItem
