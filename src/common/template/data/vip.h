// The VIP levels 0 to 98, read through the data root as "vip"; the row of level L has id L + 1.
// Here too: the level's badge picture, its entry effect in rooms, the first lottery draw's
// discount, the privilege pack the popup shows and the day's gold-exchange allowance (the one the
// workshop and the exchange popup both use). The load check refuses a gap, a `lv` other than
// id - 1, a first level that does not start at 0 and an `exp` that does not rise.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/template/loader.h"

namespace common::template_::data::vip {

// The table's fields in position order.
const Schema& schema();

// The row of VIP level lv, or nothing.
const templateRow* rowOfLevel(const Table& levels, int64_t lv);

// "tvUI/vipIcon0<colorType>.png", beside which the level's `title` stands.
std::string badgeImage(const templateRow& level);
// "ruchang_<effect>"; "" when the level plays none.
std::string entryEffect(const templateRow& level);
// The first draw's discount text, `firstRandom` / 10 + "折" ("9折"); nothing at 100 and above.
std::optional<std::string> firstDrawDiscount(const templateRow& level);

// The privilege popup's pack: the level's own `rewardForOne` when the reward table holds that
// bundle, else the next level's that has one, titled "下一特权礼包(" + that level's title +
// "可获得)". Nothing when no level above lv has one.
struct privilegePack {
    int64_t rewardId = 0;
    std::string heading;  // "" for the level's own pack
};
std::optional<privilegePack> privilegePackOf(const Table& levels, int64_t lv);
// The first level above lv whose `rewardForOne` is not 0, or nothing after the last row.
const templateRow* getNextPrivilege(const Table& levels, int64_t lv);

// The gold exchanges left today of a daily allowance: allowed - goldExchangeCnt when the last
// exchange (goldExchangeTime, server milliseconds) fell on today's local date by the synced clock
// (now, in seconds), else allowed; never below 0. A goldExchangeTime of 0 (never) is no day.
int64_t goldExchangesLeft(int64_t allowed, int64_t goldExchangeCnt, double goldExchangeTime,
                          double now);
// The same with the VIP level's allowance, `goldBuyCnt`.
int64_t goldExchangesLeft(const templateRow& level, int64_t goldExchangeCnt,
                          double goldExchangeTime, double now);

}  // namespace common::template_::data::vip
