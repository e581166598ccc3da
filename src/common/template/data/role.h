// The goddess (role) templates.
// Rows are read through the data root (common/template/gamedata.h) as "role".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::role {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::role
