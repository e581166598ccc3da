// The diamond-to-gold exchanges.
// Rows are read through the data root (common/template/gamedata.h) as "goldexchange".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::goldexchange {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::goldexchange
