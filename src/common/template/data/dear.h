// The intimacy levels 1 to 150 with their thresholds and the wish slots each opens. The load check
// refuses levels with a gap, a first level that does not start at 0, or a threshold that does not
// rise.
// Rows are read through the data root (common/template/gamedata.h) as "dear".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::dear {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::dear
