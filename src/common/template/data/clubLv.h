// The room levels 1-20, read through the data root as "clubLv" (common/template/countLv's getClubLv turns
// room experience into one), and what the room level popup shows of a level: the adventure time,
// the owner's album places and share, and the bonus percent. The host buff of a battle team is
// battle/role's.
#pragma once
#include <cstdint>
#include <string>

#include "common/template/loader.h"

namespace common::template_::data::clubLv {

// The table's fields in position order.
const Schema& schema();

// `pveTime` minutes as hours, minutes and seconds: "%02d:%02d:%02d".
std::string pveTimeText(const templateRow& level);

// What only the room owner sees: the album's places, 5 × level, and 2 × level + "%".
struct ownerFigures {
    std::string album;
    std::string share;
};
ownerFigures ownerFiguresOf(int64_t level);

// The whole part of ((1 + (level − 1) × 0.1) × (1 + (level − 1) × 0.05) − 1) × 100, which is
// ((level + 9)(level + 19) − 200) / 2 rounded down; reckoned in whole numbers so that level 19
// reads 432 (binary fractions land just below and give 431).
int64_t bonusPercent(int64_t level);
// bonusPercent + "%".
std::string bonusText(int64_t level);

}  // namespace common::template_::data::clubLv
