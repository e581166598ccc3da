// Characters of a text and the month card's day checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "common/system/core.h"
#include "platform/engine/director.h"
#include "scene/tool_utils.h"
#include "support/screen.h"

namespace tool = scene::tool;

namespace {

TEST(tool_text, verticalTextBreaksBetweenCharacters) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"ab", "a\nb"},
        {"\xEF\xBC\x81", "\xEF\xBC\x81"},              // a full-width "！", lead byte 239
        {"\xE5\x85\xB3x", "\xE5\x85\xB3\nx"},          // three bytes, then one
        {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\n\xF0\x9F\x98\x80"},  // two and four bytes
        {"a\x80" "b", "a\n\x80\nb"},                   // a stray continuation byte stands alone
        {"a\xF0\x9F", "a\n\xF0\x9F"},                  // cut short: up to the end
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tool::setTextAli(c.text), c.expected) << c.text;
}

TEST(tool_text, splitCountsEveryHighByteAsAThreeByteCharacter) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"100", {"1", "0", "0"}},
        {"\xE5\x85\xB3\xE9\x97\xAD" "1", {"\xE5\x85\xB3", "\xE9\x97\xAD", "1"}},  // 关闭1
        {"a\xE4", {"a", "\xE4"}},          // a lone lead byte at the end: nothing read past it
        {"\xE4\xB8", {"\xE4\xB8"}},
        {"\xC3\xA9z", {"\xC3\xA9z"}},      // the three-byte rule, kept for the digit counters
        {"\x80" "1", {"\x80", "1"}},       // 128 itself is not above 128
    };
    for (const Case& c : cases) EXPECT_EQ(tool::spliteText(c.text), c.expected) << c.text;
}

// The local clock in a fixed zone (8 hours east of UTC, no summer time).
class tool_days : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        if (const char* zone = std::getenv("TZ")) saved = zone;
        setenv("TZ", "UTC-8", 1);
        tzset();
    }
    void TearDown() override {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        FreshPlatform::TearDown();
    }
    // Seconds of the local time in the fixed zone.
    static double at(int year, int month, int day, int hour, int minute) {
        std::tm parts{};
        parts.tm_year = year - 1900;
        parts.tm_mon = month - 1;
        parts.tm_mday = day;
        parts.tm_hour = hour - 8;
        parts.tm_min = minute;
        return static_cast<double>(timegm(&parts));
    }
    static void now(double seconds) {
        platform::engine::Director::instance().useVirtualClock(seconds);
        ASSERT_DOUBLE_EQ(common::system::core::getSyncedTime(), seconds);
    }
    std::optional<std::string> saved;
};

TEST_F(tool_days, theCardLastsThirtyWholeDays) {
    const double today = at(2027, 3, 10, 12, 0);
    now(today);
    struct Case {
        std::optional<double> bought;
        bool active;
    };
    const Case cases[] = {
        {today - 30 * 86400 - 23 * 3600, true},
        {today - 31 * 86400, false},
        {today, true},
        {std::nullopt, false},
        {0.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tool::checkCardDays(c.bought, 30), c.active) << c.bought.value_or(-1);
}

TEST_F(tool_days, theDailyRewardComesBackOnTheNextLocalDate) {
    const double claimed = at(2027, 1, 31, 23, 0);
    now(at(2027, 2, 1, 0, 30));
    EXPECT_TRUE(tool::checkCanGetCard(claimed));
    const double again = at(2027, 2, 1, 0, 30);
    now(at(2027, 2, 1, 22, 0));
    EXPECT_FALSE(tool::checkCanGetCard(again));
    EXPECT_TRUE(tool::checkCanGetCard(0.0));
    EXPECT_FALSE(tool::checkCanGetCard(std::nullopt));
    // the local date counts, not the UTC one (00:30 here is the day before in UTC)
    now(at(2027, 2, 1, 23, 59));
    EXPECT_FALSE(tool::checkCanGetCard(again));
}

}  // namespace
