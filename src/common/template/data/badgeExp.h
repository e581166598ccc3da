// The badge levels and the experience at which each begins; the load check refuses a gap, a first
// level that does not start at 0 and a threshold that does not rise.
// Rows are read through the data root (common/template/gamedata.h) as "badgeExp".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::badgeExp {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::badgeExp
