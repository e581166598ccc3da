// The player levels: cumulative experience, stamina cap, friend slots, stone slots and cost budget.
// Rows are read through the data root (common/template/gamedata.h) as "exp"; what a level grants
// is read through common/template/countLv. The load check refuses a gap, a first level above 0 and a fall.
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::exp {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::exp
