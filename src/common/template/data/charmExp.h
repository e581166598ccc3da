// The charm levels 1 to 8 with their experience and intimacy thresholds.
// Rows are read through the data root (common/template/gamedata.h) as "charmExp".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::charmExp {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::charmExp
