// The story dialogue lines played before and after campaign points, grouped by groupId.
// Rows are read through the data root (common/template/gamedata.h) as "plot".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::plot {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::plot
