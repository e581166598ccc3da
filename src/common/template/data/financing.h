// The growth fund steps.
// Rows are read through the data root (common/template/gamedata.h) as "financing".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::financing {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::financing
