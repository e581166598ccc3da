// The teaching pages.
// Rows are read through the data root (common/template/gamedata.h) as "teaching".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::teaching {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::teaching
