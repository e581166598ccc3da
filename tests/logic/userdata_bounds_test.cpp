// Numbers from the server bounded where they enter the player state: a hostile server time keeps
// the clock's last good time, and hostile counts are clamped into their field's range, printed, so
// that the rules reading them (calendar, account age, exchanges, ranks, gifts, prices) never
// overflow. Runs the real readers; the sanitized build aborts on any overflow they would make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/consume.h"
#include "common/template/data/dailyGift.h"
#include "common/template/data/item.h"
#include "common/template/data/pvpExp.h"
#include "common/template/data/quest.h"
#include "common/template/data/roomShop.h"
#include "common/template/data/vip.h"
#include "common/template/countLv_fixture.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"

namespace {

namespace core = common::system::core;
namespace data = common::template_::data;
namespace userdata = logic::userdata;
using formulasupport::rowsFor;
using formulasupport::table;
using platform::engine::CapturedLines;

// The clock is set in milliseconds, hence the factor of 1000 at onSyncTime, while most readers
// below take seconds.
constexpr double kNow = 1'766'700'000;  // seconds: 26 December 2025
// The ends of the 64-bit range. Adding one to the first, or negating the second, is signed
// overflow, which is undefined behaviour in C++.
constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinus = std::numeric_limits<std::int64_t>::min();

using userdata_bounds = formulasupport::FormulasTest;

// The whole sign-in calendar, every day with bundle 110.
Json calendarRows() {
    // Twelve blocks of 15 days, starting in November. Id 1 gives (0 + 10) % 12 + 1 = 11, day 1; id
    // 16 gives month 12, day 1; id 31 wraps to month 1; id 180 is month 10, day 15.
    return rowsFor(1, 180, [](int64_t id) {
        const int64_t month = ((id - 1) / 15 + 10) % 12 + 1;
        return Json{{"id", id}, {"month", month}, {"day", (id - 1) % 15 + 1}, {"rewardId", 110}};
    });
}

TEST_F(userdata_bounds, aHostileServerTimeKeepsTheLastGoodTime) {
    core::onSyncTime(kNow * 1000);
    // The offset from one good sync is the baseline that the refused times below must leave alone.
    const double offset = core::timeDiff();
    const auto calendar = table(data::dailyGift::schema(), calendarRows());
    const auto levels = table(data::vip::schema(),
                              Json::array({Json{{"id", 1}, {"lv", 0}, {"goldBuyCnt", 3}}}));
    struct Case {
        const char* name;
        double milliseconds;
    };
    // Not-a-number needs its own row because ordered comparisons with it are false, so a check of
    // the form "below the low end or above the high end" lets it pass. The last two sums are exact
    // in a double, as such times lie well below 2^53.
    const Case cases[] = {
        {"far beyond every calendar", 1e303},
        {"not a number", std::nan("")},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"before 1970", -1},
        {"a fraction of a millisecond", kNow * 1000 + 0.5},
        {"one past the year 9999", core::kLatestServerMilliseconds + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a line printed for an earlier case cannot satisfy this one.
        CapturedLines out;
        core::onSyncTime(c.milliseconds);
        EXPECT_TRUE(out.contains("onSyncTime: the server time ")) << out.joined();
        EXPECT_TRUE(out.contains("; the clock keeps its last time")) << out.joined();
        // Compared exactly, not within a tolerance: a refused time must leave the offset
        // untouched, not compute a close one.
        EXPECT_EQ(core::timeDiff(), offset);
        // The readers of the synced clock go on with the last good time.
        const double now = core::getSyncedTime();
        EXPECT_TRUE(core::isToday(now));
        EXPECT_EQ(data::battleChapter::calendarOf(now).month, 12);
        EXPECT_EQ(data::dailyGift::slotsAt(*calendar, now, 14).size(), 2u);  // days 14 and 15
        EXPECT_GE(data::quest::accountAge(now, 0), 0);
        // The level allows 3 exchanges and 1 was made today, which leaves 2. The time of the last
        // exchange is in milliseconds and the current time in seconds.
        EXPECT_EQ(data::vip::goldExchangesLeft(*levels->find(1), 1, now * 1000, now), 2);
    }
    // The last millisecond of the year 9999 is still a time.
    core::onSyncTime(core::kLatestServerMilliseconds);
    // Shows that the upper bound itself is accepted. It moves the clock, so it has to follow the
    // loop that relies on the first offset.
    EXPECT_NE(core::timeDiff(), offset);
    EXPECT_EQ(data::battleChapter::calendarOf(core::getSyncedTime()).month, 12);
}

TEST_F(userdata_bounds, hostileCountsAreClampedWhereTheyEnterAndTheRulesStayWhole) {
    core::onSyncTime(kNow * 1000);
    userdata::reset();
    // Has to exist before the first bounded value is made, since the lines checked further down
    // are printed while the values are clamped.
    CapturedLines out;
    userdata::UserInfoRecord& info = userdata::data().UserInfo;
    // The hostile numbers go into the raw record unchecked, and the clamping happens in the typed
    // readers such as goldExchangeCnt(). The item list differs: boundedMap clamps its counts while
    // the map is built.
    info.record["goldExchangeCnt"] = kMinus;
    info.record["goldExchangeTime"] = kNow * 1000;
    info.record["pvpExp"] = kMinus;
    info.record["gold"] = kHuge;
    info.record["createTime"] = -1e300;
    info.record["equipList"] = Json{{"4", kHuge}};
    userdata::data().itemList = userdata::boundedMap("itemList", {{1, kHuge}, {2, kHuge}},
                                                    userdata::kCountRange);

    struct Read {
        const char* name;
        std::int64_t value;
        std::int64_t expected;
    };
    // Filling this table is what calls the readers, so the lines for the clamped fields are
    // printed here.
    const Read reads[] = {
        {"an exchange count of INT64_MIN", info.goldExchangeCnt(), 0},
        {"arena points of INT64_MIN", info.pvpExp(), 0},
        {"gold of INT64_MAX", info.gold(), userdata::kAmountRange.high},
        {"a creation time before 1970", info.createTime(), 0},
        {"an equipment count of INT64_MAX", info.idCount("equipList", 4), userdata::kCountRange.high},
        {"a held item of INT64_MAX", userdata::data().itemList.at(1), userdata::kCountRange.high},
    };
    for (const Read& r : reads) EXPECT_EQ(r.value, r.expected) << r.name;
    // The line names the field, the value received, the allowed range and the number used in its
    // place. For a map the id follows the field's name, as in "itemList 2" below.
    EXPECT_TRUE(out.contains("UserInfo.goldExchangeCnt: -9223372036854775808 lies outside 0 to "
                             "1000000000; 0 is used"))
        << out.joined();
    EXPECT_TRUE(out.contains("itemList 2: 9223372036854775807 lies outside 0 to 1000000000; "
                             "1000000000 is used"))
        << out.joined();

    // The rules over the bounded numbers.
    const auto vipLevels = table(data::vip::schema(),
                                 Json::array({Json{{"id", 1}, {"lv", 0}, {"goldBuyCnt", 3}}}));
    // The clamped count is 0, so all 3 exchanges are left. Taking INT64_MIN from 3 would overflow.
    EXPECT_EQ(data::vip::goldExchangesLeft(*vipLevels->find(1), info.goldExchangeCnt(),
                                           static_cast<double>(info.goldExchangeTime()),
                                           core::getSyncedTime()),
              3);
    const auto ranks = table(data::pvpExp::schema(), formulasupport::linearLevels(28, 40));
    // The points were clamped to 0, so the whole 40 of the first step remains.
    EXPECT_EQ(data::pvpExp::pointsToNextRank(*ranks, info.pvpExp()), 40);
    EXPECT_GE(data::quest::accountAge(core::getSyncedTime(),
                                      static_cast<double>(info.createTime())),
              0);
    const auto items = table(data::item::schema(),
                             Json::array({Json{{"id", 1}, {"type", 2}, {"dear", 2}, {"charm_exp", 3}},
                                          Json{{"id", 2}, {"type", 2}, {"dear", 5}}}));
    // Two gifts held 1,000,000,000 times each add up to 2,000,000,000.
    EXPECT_EQ(data::item::heldGifts(*items, userdata::data().itemList), 2'000'000'000);
    const std::int64_t held = userdata::data().itemList.at(1);
    // Each piece is worth 2, so 1,000,000,000 of them give 2,000,000,000. With the last argument
    // true the result is a fifth higher, 2,400,000,000, which no longer fits a signed 32-bit
    // number.
    EXPECT_EQ(data::item::receiverGains(*items->find(1), held)->intimacy, 2'000'000'000);
    EXPECT_EQ(data::item::receiverGains(*items->find(1), held, true)->intimacy, 2'400'000'000);
    const auto badges =
        table(data::badge::schema(),
              Json::array({Json{{"id", 7}, {"fragment", 3}, {"growID", "1,1"}}}));
    const data::badge::crystalList fragments = userdata::boundedMap(
        "FragmentList", {{7, kHuge}}, userdata::kCountRange);
    // Three fragments make one badge, and 1,000,000,000 / 3 is rounded down.
    EXPECT_EQ(data::badge::creatableCount(*badges, fragments), 333'333'333);
    const auto charm = table(data::charmExp::schema(),
                             Json::array({Json{{"id", 1}, {"exp", 0}, {"maxDear", 9}}}));
    const std::int64_t recruited =
        userdata::bounded("recruitCnt", kHuge, userdata::kCountRange);
    // The bounded count of 1,000,000,000 gives a need that is large but well inside 64 bits.
    EXPECT_EQ(data::charmExp::roomRecruitNeed(*charm, true, recruited), 2'000'000'100);
    const auto consume = table(data::consume::schema(),
                               Json::array({Json{{"id", 10}, {"coupons", 2}, {"diamond", 5}}}));
    // A quick exploration with every second of a 64-bit count left: whole hours, no overflow.
    const data::consume::price quick = data::consume::spendingPrice(*consume->find(10), 0, kHuge);
    // A started hour is paid in full. INT64_MAX is odd, so 3600 does not divide it and one hour is
    // added to the quotient. Dividing first matters: adding 3599 to the seconds before the
    // division would overflow.
    EXPECT_EQ(quick.amount, 5 * (kHuge / 3600 + 1));
}

// Adding to a held count goes through the same bound: the sum of two bounded numbers cannot
// overflow, and the total is clamped again.
TEST_F(userdata_bounds, aCountAndItsChangeAreBoundedBeforeTheyAreAdded) {
    // The first number is already at the top of its range, so any positive change takes the sum
    // past it and the second clamp has to bring it back.
    const std::int64_t total =
        userdata::bounded("held", userdata::kCountRange.high, userdata::kCountRange) +
        userdata::bounded("change", kHuge, userdata::kCountChangeRange);
    EXPECT_EQ(userdata::bounded("held", total, userdata::kCountRange), userdata::kCountRange.high);
    EXPECT_EQ(userdata::rangeOf("goldExchangeTime").high, userdata::kTimeRange.high);
    // A field without a range of its own falls back to one starting at -2^53, up to which a double
    // still holds whole numbers exactly.
    EXPECT_EQ(userdata::rangeOf("an unknown field").low, -(std::int64_t{1} << 53));
}

}  // namespace
