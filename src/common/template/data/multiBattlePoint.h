// The team-dungeon bosses and chest guards.
// Rows are read through the data root (common/template/gamedata.h) as "multiBattlePoint".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::multiBattlePoint {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::multiBattlePoint
