// The team dungeon's bosses (1-33) and chest guards (1001-1005), read through the data root as
// "multiBattlePoint", and the tip shown when a hidden boss is found. The load check refuses an
// appearance condition that is not a goal list of at most three entries.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/template/loader.h"

namespace common::template_::data::multiBattlePoint {

// The table's fields in position order.
const Schema& schema();

// "「" + `name` + "」已出现，快去寻找吧" for a boss the server reports found; nothing (printed) for
// an id without a row.
std::optional<std::string> foundTip(int64_t bossId);

}  // namespace common::template_::data::multiBattlePoint
