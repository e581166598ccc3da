// The hints scrolled by the announcement ticker.
// Rows are read through the data root (common/template/gamedata.h) as "tips".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::tips {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::tips
