// The counts of countLv over the player's collections. They read the player state, so they build
// into the logic library while the level and attribute formulas of countLv.h build with the data
// tables below it. Owns no state.
#pragma once
#include <cstdint>

namespace logic::countLv {

int64_t getBadgeNum();    // entries of `BadgeList`
int64_t getStoneNum();    // positive counts of `stoneList`
int64_t getEquipNum();    // positive counts of the equipment bag `UserInfo.equipList`
int64_t getItemNum();     // positive counts of `itemList`
int64_t getPackageNum();  // the fill of the bag: equipment only

}  // namespace logic::countLv
