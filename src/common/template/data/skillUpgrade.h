// The chances that strengthening raises a skill level, by upgrade group and level.
// Rows are read through the data root (common/template/gamedata.h) as "skillUpgrade".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::skillUpgrade {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::skillUpgrade
