// The skill table: one row per form of each active skill of badges, monsters and magic stones.
// Rows are read through the data root (common/template/gamedata.h) as "skill".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::skill {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::skill
