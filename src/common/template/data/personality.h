// The room personalities.
// Rows are read through the data root (common/template/gamedata.h) as "personality".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::personality {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::personality
