// The equipment templates and materials.
// Rows are read through the data root (common/template/gamedata.h) as "equip".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::equip {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::equip
