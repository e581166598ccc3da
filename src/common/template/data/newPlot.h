// The guide dialogue lines.
// Rows are read through the data root (common/template/gamedata.h) as "newPlot".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::newPlot {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::newPlot
