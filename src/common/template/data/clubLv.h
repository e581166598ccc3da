// The room (space) levels with their thresholds and base buffs.
// Rows are read through the data root (common/template/gamedata.h) as "clubLv".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::clubLv {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::clubLv
