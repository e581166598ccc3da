// The prices of purchases and services.
// Rows are read through the data root (common/template/gamedata.h) as "consume".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::consume {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::consume
