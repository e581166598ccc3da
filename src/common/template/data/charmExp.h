// The charm levels 1 to 8 with their experience and intimacy thresholds, read through the data
// root as "charmExp". Here too: the grade letters of the levels, what upgrading a recruited role
// to its next charm level costs and asks, the intimacy recruiting a player asks and the gold it
// costs (`worth` and `hireLimit`, two columns of our own with sample values). The load
// check refuses levels with a gap, a first level that does not start at 0, or an experience that
// does not rise.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/template/loader.h"

namespace common::template_::data::charmExp {

// The table's fields in position order.
const Schema& schema();

// "F", "E", "D", "C", "B", "A", "S", "SS" for levels 1 to 8; "" for another level.
std::string grade(int64_t charmLv);

// Upgrading a recruited role from charm level n: the gold (`godExp` of row n + 1) and the
// intimacy it needs, floor(`dear` of row n + 1 * fixRate / 100). Nothing at the last level.
struct upgrade {
    int64_t gold = 0;
    int64_t intimacy = 0;
    bool operator==(const upgrade&) const = default;
};
std::optional<upgrade> recruitUpgrade(const Table& levels, int64_t charmLv, double fixRate);

// The gold recruiting a player of charm level charmLv costs, recruitCnt being how often that
// player was recruited: `worth` of the level's row, doubled once for every full `hireLimit`
// recruitments past the first `hireLimit` (worth * 2^max(0, ceil(c / hireLimit) - 1)); a
// `hireLimit` of 0 keeps `worth` at any count. 0 for a level with no row.
int64_t recruitPrice(const Table& levels, int64_t charmLv, int64_t recruitCnt);

// The intimacy recruiting another player asks, recruitCnt being how often that player was
// recruited. On the profile card: floor(`dear` of row 1 * (100 + recruitCnt) / 100). In a room:
// `maxDear` of row 1 while the player owns no role, else floor(100 * (50 + recruitCnt) / 50).
// Whole-number arithmetic, so a count of 8 in a room asks 116 (fractions of two would give 115).
int64_t profileRecruitNeed(const Table& levels, int64_t recruitCnt);
int64_t roomRecruitNeed(const Table& levels, bool ownsRole, int64_t recruitCnt);

}  // namespace common::template_::data::charmExp
