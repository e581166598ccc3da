// The invitation reward tiers.
// Rows are read through the data root (common/template/gamedata.h) as "invite".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::invite {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::invite
