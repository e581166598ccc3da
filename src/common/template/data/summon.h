// The five levels of the goddess strike.
// Rows are read through the data root (common/template/gamedata.h) as "summon".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::summon {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::summon
