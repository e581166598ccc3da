// The room tasks.
// Rows are read through the data root (common/template/gamedata.h) as "roomTask".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::roomTask {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::roomTask
