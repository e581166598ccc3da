// The twenty counters that a battle keeps for the star judgements of campaign points.
// Rows are read through the data root (common/template/gamedata.h) as "battleCount".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::battleCount {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::battleCount
