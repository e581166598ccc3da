// The quests and activities.
// Rows are read through the data root (common/template/gamedata.h) as "quest".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::quest {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::quest
