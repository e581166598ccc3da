// The campaign points: waves, board weights, star conditions and rewards of each battle.
// Rows are read through the data root (common/template/gamedata.h) as "battlePoint".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::battlePoint {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::battlePoint
