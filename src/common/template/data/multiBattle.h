// The team-dungeon maps.
// Rows are read through the data root (common/template/gamedata.h) as "multiBattle".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::multiBattle {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::multiBattle
