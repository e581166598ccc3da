/*
 * Validates the sign-in calendar for the loader and answers which slots a month shows and which
 * reward follows. Rows are first held to the id rule of idOf, which lets the readers rely on one
 * row per month and day. slotsAt turns a time into a month and hands over to monthSlots, which
 * joins each row with the first entry of its reward bundle. The calendar comes in from the caller,
 * but the bundles are looked up in the global reward table.
 */
#include "common/template/data/dailyGift.h"

#include <map>

#include "common/template/data/battleChapter.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::dailyGift {

namespace {

// Works in two passes: each row by itself, then each month for completeness. The first fault ends
// the check.
std::optional<TableFault> checkCalendar(const Table& calendar) {
    std::map<int64_t, std::map<int64_t, int64_t>> idOfDay;  // month, day, row id
    for (const auto& [id, row] : calendar.data) {
        const int64_t month = row.integer("month");
        const int64_t day = row.integer("day");
        if (month < 1 || month > 12) {
            return TableFault{id, "month", std::to_string(month) + " is not a month"};
        }
        if (day < 1 || day > daysPerMonth) {
            return TableFault{id, "day", std::to_string(day) + " is not a day from 1 to 15"};
        }
        // Needs the month and day ranges tested above: within them each pair has its own id, so no
        // two ids can claim the same day.
        if (id != idOf(month, day)) {
            return TableFault{id, "id",
                              "month " + std::to_string(month) + " day " + std::to_string(day) +
                                  " belongs to id " + std::to_string(idOf(month, day))};
        }
        idOfDay[month][day] = id;
    }
    // The sign-in scene fills the fifteen slots of the month of the day: every month holds all.
    for (int64_t month = 1; month <= 12; ++month) {
        const auto found = idOfDay.find(month);
        // A month without rows has no row to blame, so the fault carries id 0.
        if (found == idOfDay.end())
            return TableFault{0, "month",
                              "month " + std::to_string(month) +
                                  " has no days (every month holds days 1 to 15)"};
        const std::map<int64_t, int64_t>& days = found->second;
        for (int64_t day = 1; day <= daysPerMonth; ++day) {
            if (days.count(day) != 0) continue;
            // Blames the nearest present row: with day 10 missing it names the row of day 11, with
            // day 15 missing the last row of the month. The map is never empty here, since a month
            // enters it only together with a day.
            const auto next = days.upper_bound(day);
            const int64_t near = next != days.end() ? next->second : days.rbegin()->second;
            return TableFault{near, "day",
                              "month " + std::to_string(month) + " has no day " +
                                  std::to_string(day) + " (every month holds days 1 to 15)"};
        }
    }
    return std::nullopt;
}

std::string firstEntryOf(int64_t rewardId) {
    const templateRow* reward = gamedata::row("reward", rewardId);
    if (!reward) return "";
    const auto entries = listtext::split(reward->text("itemList"), ';');
    return entries.empty() ? "" : entries.front();
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "dailyGift",
        {{"id", integer}, {"month", integer}, {"day", integer}, {"rewardId", integer}},
        checkCalendar};
    return table;
}

int64_t idOf(int64_t month, int64_t day) {
    // January 1 gives 15 * 2 + 1 = 31 and November 15 gives 15, so the ids run from 1 to 180
    // without a gap.
    const int64_t afterNovember = (month + 1) % 12;  // 11 gives 0, 12 gives 1, 1 gives 2
    return daysPerMonth * afterNovember + day;
}

std::vector<slot> monthSlots(const Table& calendar, int64_t month, int64_t signInDay) {
    std::vector<slot> slots;
    // Within a month the ids run in day order.
    for (const auto& [id, row] : calendar.data) {
        // The sign-in day itself stays in: 13 leaves days 13, 14 and 15, and 0 leaves the whole
        // month.
        if (row.integer("month") != month || row.integer("day") < signInDay) continue;
        const int64_t reward = row.integer("rewardId");
        slots.push_back({row.integer("day"), reward, firstEntryOf(reward)});
    }
    return slots;
}

std::vector<slot> slotsAt(const Table& calendar, double syncedSeconds, int64_t signInDay) {
    return monthSlots(calendar, battleChapter::calendarOf(syncedSeconds).month, signInDay);
}

std::optional<int64_t> nextReward(const Table& calendar, int64_t month, int64_t signInDay) {
    // 0 asks for day 1 and 14 for day 15; from 15 on there is no next day.
    if (signInDay < 0 || signInDay >= daysPerMonth) return std::nullopt;
    for (const auto& [id, row] : calendar.data) {
        if (row.integer("month") == month && row.integer("day") == signInDay + 1) {
            return row.integer("rewardId");
        }
    }
    return std::nullopt;
}

}  // namespace common::template_::data::dailyGift
