// The kinds of quest counter with the words shown for them.
// Rows are read through the data root (common/template/gamedata.h) as "questCountType".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::questCountType {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::questCountType
