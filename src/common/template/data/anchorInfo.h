// The guide anchors.
// Rows are read through the data root (common/template/gamedata.h) as "anchorInfo".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::anchorInfo {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::anchorInfo
