// The role levels and their cumulative experience.
// Rows are read through the data root (common/template/gamedata.h) as "roleExp". The load check
// refuses a gap, a first level above 0 and a fall.
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::roleExp {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::roleExp
