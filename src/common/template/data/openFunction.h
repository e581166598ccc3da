// The older edition of the guide-step table; loaded, read by nothing.
// Rows are read through the data root (common/template/gamedata.h) as "openFunction".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::openFunction {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::openFunction
