// The daily sign-in calendar.
// Rows are read through the data root (common/template/gamedata.h) as "dailyGift".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::dailyGift {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::dailyGift
