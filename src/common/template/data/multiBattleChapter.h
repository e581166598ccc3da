// The team-dungeon chapters.
// Rows are read through the data root (common/template/gamedata.h) as "multiBattleChapter".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::multiBattleChapter {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::multiBattleChapter
