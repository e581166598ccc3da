// The VIP levels; the row of level L has id L + 1.
// Rows are read through the data root (common/template/gamedata.h) as "vip".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::vip {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::vip
