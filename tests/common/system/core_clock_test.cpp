// The core's synced clock: the server's offset, the distance in words and the days of the local
// calendar.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/system/core_fixture.h"

namespace core = common::system::core;
using core_test::core_runtime;

namespace {

// ---- Synced clock ----

TEST_F(core_runtime, core_syncTimeKeepsTheServerOffsetWithItsFraction) {
    EXPECT_EQ(core::timeDiff(), 0);
    const double local = core::localTime();
    // The server's time comes in milliseconds: ((local + 100) * 1000 + 250) / 1000 - local gives
    // 100.25 seconds, so the quarter second must not be rounded away.
    core::onSyncTime((local + 100) * 1000 + 250);
    EXPECT_DOUBLE_EQ(core::timeDiff(), 100.25);
    EXPECT_DOUBLE_EQ(core::getSyncedTime(), local + 100.25);
    advance(2);  // between heartbeats it follows the local clock
    EXPECT_DOUBLE_EQ(core::getSyncedTime(), core::localTime() + 100.25);
}

TEST_F(core_runtime, core_getDiffTimeGivesTheLargestWholeUnit) {
    struct Case {
        double distance;
        std::string text;
    };
    // Each unit is tried at its boundary and just below it. Parts are cut off, never rounded:
    // 86,399 seconds are 23 hours 59 minutes 59 seconds and give 23小时, and 59.9 gives 59秒.
    const std::vector<Case> cases = {
        {90'000, "1天"}, {86'400, "1天"}, {86'399, "23小时"}, {3'600, "1小时"}, {3'599, "59分"},
        {60, "1分"},     {59, "59秒"},    {0, "0秒"},         {59.9, "59秒"},
    };
    // The exact boundaries need a clock that stands still during the loop: if it moved on even
    // slightly, a time 60 seconds ahead would give 59秒 instead of 1分.
    const double now = core::getSyncedTime();
    for (const Case& c : cases) {
        EXPECT_EQ(core::getDiffTime(now - c.distance), c.text) << c.distance << " in the past";
        EXPECT_EQ(core::getDiffTime(now + c.distance), c.text) << c.distance << " ahead";
        // The two-argument form measures from the given time instead of the synced clock.
        EXPECT_EQ(core::getDiffTime(1000 + c.distance, 1000), c.text) << c.distance;
    }
}

TEST_F(core_runtime, core_dayFunctionsFollowTheLocalCalendar) {
    // 0 is passed through as 0, whatever the local time zone.
    EXPECT_EQ(core::timeToDayStart(0), 0);
    const double now = core::getSyncedTime();
    const double start = core::timeToDayStart(now);
    const std::time_t startTime = static_cast<std::time_t>(start);
    std::tm parts{};
    localtime_r(&startTime, &parts);
    EXPECT_EQ(parts.tm_hour, 0);
    EXPECT_EQ(parts.tm_min, 0);
    EXPECT_EQ(parts.tm_sec, 0);
    EXPECT_LE(start, now);
    // The extra hour allows for a local day of 25 hours, when the clocks are set back.
    EXPECT_GT(start + 86'400 + 3'600, now);

    EXPECT_TRUE(core::isToday(now));
    EXPECT_TRUE(core::isToday(start));
    // One second before local midnight is already yesterday.
    EXPECT_FALSE(core::isToday(start - 1));
    EXPECT_FALSE(core::isToday(now - 366 * 86'400.0));  // same day of another year
}

}  // namespace
