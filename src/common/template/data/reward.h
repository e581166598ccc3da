// The reward bundles.
// Rows are read through the data root (common/template/gamedata.h) as "reward".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::reward {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::reward
