// The team-dungeon chests.
// Rows are read through the data root (common/template/gamedata.h) as "multiBattleChest".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::multiBattleChest {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::multiBattleChest
