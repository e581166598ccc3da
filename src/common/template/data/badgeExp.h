// The badge levels and the experience at which each begins.
// Rows are read through the data root (common/template/gamedata.h) as "badgeExp".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::badgeExp {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::badgeExp
