/*
 * Builds the fixed records that start a demo battle, with no state kept between calls, so equal
 * arguments give equal records.
 */
#include "support/demo_start.h"

#include <utility>

namespace support {

Json demoBadges() {
    Json badges = Json::array();
    for (int64_t tid = 1; tid <= 4; ++tid)
        badges.push_back(Json{{"id", 100 + tid},
                              {"tid", tid},
                              {"exp", 0},
                              {"limitBreak", 0},
                              {"skillLv", 1},
                              {"atkAdd", 0},
                              {"defAdd", 0},
                              {"hpAdd", 0},
                              {"equipList", Json::array()}});
    return badges;
}

Json demoSequence() {
    Json sequence = Json::array();
    // 7919 shares no factor with 1000, so the 60 numbers are distinct: 13, 932, 851 and so on.
    for (int64_t i = 0; i < 60; ++i) sequence.push_back((i * 7919 + 13) % 1000);
    return sequence;
}

// Two records differ only in their stage; the team and the sequence are built afresh for each.
Json demoStartRecord(int64_t pveId) {
    return Json{{"pveId", pveId},
                {"battleRandomQue", demoSequence()},
                {"starList", Json::array({0, 0})},
                {"badge", demoBadges()},
                {"roleList", Json::array({nullptr, nullptr})},
                {"vipExp", 0}};
}

}  // namespace support
