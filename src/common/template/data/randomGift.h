// The groups of gift prizes.
// Rows are read through the data root (common/template/gamedata.h) as "randomGift".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::randomGift {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::randomGift
