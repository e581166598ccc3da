// The item templates.
// Rows are read through the data root (common/template/gamedata.h) as "item".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::item {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::item
