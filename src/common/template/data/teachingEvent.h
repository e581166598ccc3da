// The events that open teaching pages.
// Rows are read through the data root (common/template/gamedata.h) as "teachingEvent".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::teachingEvent {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::teachingEvent
