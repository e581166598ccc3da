// The guide steps of the tutorial and the feature unlocks.
// Rows are read through the data root (common/template/gamedata.h) as "openFunction_new".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::openFunction_new {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::openFunction_new
