// The arena ranks with their thresholds, titles and gifts.
// Rows are read through the data root (common/template/gamedata.h) as "pvpExp".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::pvpExp {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::pvpExp
