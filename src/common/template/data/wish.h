// The goddesses' wishes: each level stands for one passive skill.
// Rows are read through the data root (common/template/gamedata.h) as "wish".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::wish {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::wish
