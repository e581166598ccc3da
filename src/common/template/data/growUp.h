// The growth lines of badges, monsters and goddesses.
// Rows are read through the data root (common/template/gamedata.h) as "growUp".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::growUp {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::growUp
