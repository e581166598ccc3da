// The magic stone templates and their materials.
// Rows are read through the data root (common/template/gamedata.h) as "magicStone".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::magicStone {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::magicStone
