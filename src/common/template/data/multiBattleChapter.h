// The team dungeon's four chapters, read through the data root as "multiBattleChapter", and what
// the lobby shows of one: its stars and the level it is meant for.
#pragma once
#include <cstdint>
#include <string>

#include "common/template/loader.h"

namespace common::template_::data::multiBattleChapter {

// The table's fields in position order.
const Schema& schema();

// The filled stars (`quality`).
int64_t starsOf(const templateRow& chapter);
// `lv_limit` + "级及以上".
std::string levelText(const templateRow& chapter);

}  // namespace common::template_::data::multiBattleChapter
