// The experience container levels with their capacity.
// Rows are read through the data root (common/template/gamedata.h) as "expContainer".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::expContainer {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::expContainer
