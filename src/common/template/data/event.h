// The encounter events with their two options.
// Rows are read through the data root (common/template/gamedata.h) as "event".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::event {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::event
