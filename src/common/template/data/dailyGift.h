// The daily sign-in calendar: for each month fifteen sign-in days, each naming a reward bundle,
// read through the data root as "dailyGift" and walked whole (no reader looks a row up by id).
// Here too: a month's slots from the sign-in day on and the next day's reward. Row ids are
// 15 * m + day, m counting months after November (0 November, 1 December, 2 January ...); the load
// check refuses a row that breaks that rule or a day outside 1 to 15.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::dailyGift {

// The table's fields in position order.
const Schema& schema();

inline constexpr int64_t daysPerMonth = 15;

// The row id of a month's day.
int64_t idOf(int64_t month, int64_t day);

// One slot of the calendar: its day, the reward bundle and that bundle's first `itemList` entry
// ("" when the reward table lacks the bundle).
struct slot {
    int64_t day = 0;
    int64_t rewardId = 0;
    std::string firstEntry;
};
// The month's slots whose day is at least signInDay, by day.
std::vector<slot> monthSlots(const Table& calendar, int64_t month, int64_t signInDay);
// The same for the calendar month of a time (seconds, the synced clock) in local time.
std::vector<slot> slotsAt(const Table& calendar, double syncedSeconds, int64_t signInDay);
// The reward of the day after signInDay in the month; nothing after the last day.
std::optional<int64_t> nextReward(const Table& calendar, int64_t month, int64_t signInDay);

}  // namespace common::template_::data::dailyGift
