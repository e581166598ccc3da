/*
 * Works out the figures shown for a room level. Only the adventure time is read from a row; the
 * owner's figures and the bonus follow from the level number alone, so editing the table does not
 * change them.
 */
#include "common/template/data/clubLv.h"

#include <cstdio>

namespace common::template_::data::clubLv {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"clubLv",
                              {{"id", integer},
                               {"exp", integer},
                               {"peopleNum", integer},
                               {"vipNum", integer},
                               {"pveTime", integer},
                               {"buff", integer}},
                              // The level bar spans exp of this level to the next: it must rise.
                              [](const Table& rows) { return levelCurveFault(rows, "exp"); }};
    return table;
}

std::string pveTimeText(const templateRow& level) {
    const long long seconds = level.integer("pveTime") * 60;
    char text[64];
    // Hours do not wrap at a day: 90 minutes read 01:30:00 and 1500 read 25:00:00.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

ownerFigures ownerFiguresOf(int64_t level) {
    return {std::to_string(5 * level), std::to_string(2 * level) + "%"};
}

int64_t bonusPercent(int64_t level) {
    const int64_t twice = (level + 9) * (level + 19) - 200;
    // Level 2 has 31 here and gives 15. Plain division would round a negative up, so it is turned
    // positive, rounded up and turned back: level 0 has -29 and gives -15.
    return twice >= 0 ? twice / 2 : -((1 - twice) / 2);  // down, also below level 1
}

std::string bonusText(int64_t level) { return std::to_string(bonusPercent(level)) + "%"; }

}  // namespace common::template_::data::clubLv
