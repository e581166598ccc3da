// The one-line hints the announcement ticker shows when it has nothing else, read through the data
// root as "tips". The ticker picks one by a random position from 1 to the row count, so the load
// check wants the ids 1 to n without a gap.
#pragma once
#include <cstdint>

#include "common/template/loader.h"

namespace common::template_::data::tips {

// The table's fields in position order, with the check of the ids.
const Schema& schema();

// The tip at a position from 1 to the row count; nothing outside.
const templateRow* tipAt(const Table& tips, int64_t position);

}  // namespace common::template_::data::tips
