// The badge templates: one row per badge (card) kind, keyed by template id.
// Rows are read through the data root (common/template/gamedata.h) as "badge".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::badge {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::badge
