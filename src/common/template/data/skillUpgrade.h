// The chances that strengthening raises a skill level, by upgrade group and level.
// Rows are read through the data root (common/template/gamedata.h) as "skillUpgrade". Here too:
// the search by the pair of group and level that the badge strengthening preview makes; the game
// server decides the real outcome.
#pragma once
#include <cstdint>
#include <optional>

#include "common/template/loader.h"

namespace common::template_::data::skillUpgrade {

// The table's fields in position order.
const Schema& schema();

// The chance in percent that one suitable material raises a skill of upgrade group `group`
// (`skillUpgradeGroup` of its row) from level lv to lv + 1. Nothing at or above the skill's
// `lvLimit` (no row) and for group 0, the magic-stone skills.
std::optional<int64_t> upgradeChance(int64_t group, int64_t lv);

}  // namespace common::template_::data::skillUpgrade
