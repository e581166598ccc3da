// The room shop goods.
// Rows are read through the data root (common/template/gamedata.h) as "roomShop".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::roomShop {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::roomShop
