// The regenerating items (the two chapter keys).
// Rows are read through the data root (common/template/gamedata.h) as "timeRecover".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::timeRecover {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::timeRecover
