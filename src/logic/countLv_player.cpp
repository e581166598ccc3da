/*
 * Computes collection sizes from the current player state on each call, so nothing is cached:
 * badges count as entries, the other collections as sums of their amounts.
 */
#include "logic/countLv_player.h"

#include <cstdint>
#include <map>

#include "logic/userdata.h"

namespace logic::countLv {

namespace {
int64_t positiveSum(const std::map<int64_t, int64_t>& counts) {
    int64_t sum = 0;
    for (const auto& [id, count] : counts) {
        // Zero or negative amounts are skipped, so 3, 0 and -2 add up to 3.
        if (count > 0) sum += count;
    }
    return sum;
}
}  // namespace

int64_t getBadgeNum() { return static_cast<int64_t>(userdata::data().BadgeList.size()); }
int64_t getStoneNum() { return positiveSum(userdata::data().stoneList); }
int64_t getEquipNum() { return positiveSum(userdata::data().UserInfo.equipList()); }
int64_t getItemNum() { return positiveSum(userdata::data().itemList); }
int64_t getPackageNum() { return getEquipNum(); }

}  // namespace logic::countLv
