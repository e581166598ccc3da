// The clip-guide steps.
// Rows are read through the data root (common/template/gamedata.h) as "clipGuide".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::clipGuide {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::clipGuide
