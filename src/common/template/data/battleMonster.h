// The monster templates that campaign, tutorial and dungeon battles fight.
// Rows are read through the data root (common/template/gamedata.h) as "battleMonster".
#pragma once
#include "common/template/loader.h"

namespace common::template_::data::battleMonster {

// The table's fields in position order.
const Schema& schema();

}  // namespace common::template_::data::battleMonster
