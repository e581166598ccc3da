/*
 * Turns experience totals into levels over small made-up tables and compares the level, the
 * progress inside it and the size of the step to the next level. One fixture installs a table for
 * each kind of level, another installs badge rows with caps and scaled thresholds, and both do so
 * before the test body calls a count. A test that needs other rows installs them again in its
 * body. The stamina decisions at the end work from their arguments alone and need no fixture.
 */
#include "common/template/countLv.h"
#include "support/table_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/badgeExp.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/clubLv.h"
#include "common/template/data/dear.h"
#include "common/template/data/exp.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/multiBattleShopLv.h"
#include "common/template/data/pvpExp.h"
#include "common/template/data/roleExp.h"
#include "common/template/data/skill.h"
#include "common/template/data/vip.h"
#include "common/template/countLv_fixture.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"

namespace {

namespace countLv = logic::countLv;
namespace data = common::template_::data;
using countLv::levelResult;
using countLv::openSlotResult;
using formulasupport::linearLevels;
using formulasupport::rowsFor;
using formulasupport::table;
using platform::engine::CapturedLines;

// The player levels 1 to 150: level L is reached at 100 * (L - 1)^2 (level 10 at 8100); the slots
// open every 50 levels, and the last row says 3.
Json playerLevels() {
    // The integer division gives 1 slot up to level 49, 2 from level 50 and 3 from level 100.
    // Level 150 would give 4, and the subtraction holds it at 3, so that the row differs from the
    // 4 slots expected at the top level.
    return rowsFor(1, 150, [](int64_t lv) {
        return Json{{"id", lv},
                    {"lv", lv},
                    {"exp", 100 * (lv - 1) * (lv - 1)},
                    {"open_slot", 1 + lv / 50 - (lv == 150 ? 1 : 0)}};
    });
}

// The VIP levels 0 to 98 in rows 1 to 99: level L is reached at 10 * L^2.
Json vipLevels() {
    // The id runs one ahead of the level, so a count that returned the row's id instead of its
    // level would be off by one.
    return rowsFor(1, 99, [](int64_t id) {
        const int64_t lv = id - 1;
        return Json{{"id", id}, {"lv", lv}, {"exp", 10 * lv * lv}};
    });
}

class countLv_levels : public formulasupport::FormulasTest {
protected:
    void SetUp() override {
        FormulasTest::SetUp();
        // The linear tables each have their own step (20, 300, 40, 50 and 70), so a count that
        // read another one's table would report a different step. In them level L is reached at
        // step * (L - 1).
        install(table(data::exp::schema(), playerLevels()), table(data::vip::schema(), vipLevels()),
                table(data::roleExp::schema(), linearLevels(106, 20)),
                table(data::charmExp::schema(), linearLevels(8, 300)),
                table(data::pvpExp::schema(), linearLevels(28, 40)),
                table(data::clubLv::schema(), linearLevels(10, 50)),
                table(data::multiBattleShopLv::schema(), linearLevels(5, 70)),
                table(data::dear::schema(), Json::array({
                                                Json{{"id", 1}, {"lv", 1}, {"exp", 0}},
                                                Json{{"id", 2}, {"lv", 2}, {"exp", 30}},
                                                Json{{"id", 3}, {"lv", 3}, {"exp", 90}},
                                            })));
    }
};

// The expected numbers are level, experience inside the level, and experience between this level
// and the next. For 8150, level 10 starts at 8100 and level 11 at 10000, which gives 10, 50 and
// 1900. On the last row there is no next level, and the result is 1 of 1, a full bar, whatever the
// surplus. A negative total counts as 0.
TEST_F(countLv_levels, eachOperationReadsItsOwnTable) {
    struct Case {
        const char* what;
        // Wrapping the call lets counts of different names share one list of cases.
        std::function<levelResult()> call;
        levelResult expected;
    };
    const std::vector<Case> cases = {
        {"player, total 0", [] { return countLv::getActiveLv(0); }, {1, 0, 100}},
        {"player, between thresholds", [] { return countLv::getActiveLv(8150); }, {10, 50, 1900}},
        {"player, at level 10", [] { return countLv::getActiveLv(8100); }, {10, 0, 1900}},
        {"player, beyond the last row",
         [] { return countLv::getActiveLv(1'000'000'000); },
         {150, 1, 1}},
        {"player, negative total", [] { return countLv::getActiveLv(-5); }, {1, 0, 100}},
        {"vip, total 0", [] { return countLv::getVipLv(0); }, {0, 0, 10}},
        {"vip, level 5", [] { return countLv::getVipLv(260); }, {5, 10, 110}},
        {"vip, at the top", [] { return countLv::getVipLv(10 * 98 * 98); }, {98, 1, 1}},
        {"role", [] { return countLv::getRoleLv(45); }, {3, 5, 20}},
        {"charm", [] { return countLv::getCharmLv(650); }, {3, 50, 300}},
        {"charm, at the last level", [] { return countLv::getCharmLv(2100); }, {8, 1, 1}},
        {"arena", [] { return countLv::getPvpLv(85); }, {3, 5, 40}},
        {"room", [] { return countLv::getClubLv(120); }, {3, 20, 50}},
        {"dungeon shop", [] { return countLv::getMultiBattleShopLv(70); }, {2, 0, 70}},
        {"intimacy", [] { return countLv::getDearLv(40); }, {2, 10, 60}},
        {"intimacy, last level", [] { return countLv::getDearLv(90); }, {3, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
}

// A left-out total and an explicit nullopt both count as 0, which is level 1 with the whole first
// step of 300 ahead.
TEST_F(countLv_levels, charmWithoutTotalCountsZero) {
    EXPECT_EQ(countLv::getCharmLv(), countLv::getCharmLv(0));
    EXPECT_EQ(countLv::getCharmLv(std::nullopt), (levelResult{1, 0, 300}));
}

TEST_F(countLv_levels, slotsOpenedByLevel) {
    EXPECT_EQ(countLv::getOpenSlotFromExp(0), (openSlotResult{1, 1}));
    // This total is exactly the threshold of level 50, so reaching a threshold already counts as
    // the new level and opens its second slot.
    EXPECT_EQ(countLv::getOpenSlotFromExp(100 * 49 * 49), (openSlotResult{50, 2}));
    // The last row says 3; the top level opens every slot.
    EXPECT_EQ(countLv::getOpenSlotFromExp(100 * 149 * 149), (openSlotResult{150, 4}));
    EXPECT_EQ(countLv::maxLv(), 150);
}

// The install replaces the tables of SetUp and leaves the player levels alone in place, which is
// why the other counts find nothing. Their answer is the starting level, 0 for VIP and 1 for the
// rest, with a step of 1 instead of 0, so a bar computed from it does not divide by zero.
TEST_F(countLv_levels, missingTableIsPrintedAndNeutral) {
    install(table(data::exp::schema(), playerLevels()));
    // Placed after the install and before the counts, so that the lines they print are caught.
    CapturedLines printed;
    EXPECT_EQ(countLv::getVipLv(500), (levelResult{0, 0, 1}));
    EXPECT_EQ(countLv::getRoleLv(500), (levelResult{1, 0, 1}));
    EXPECT_EQ(countLv::getOpenSlotFromDear(500), (openSlotResult{1, 0}));
    EXPECT_TRUE(printed.contains("countLv.getVipLv: no table vip"));
    EXPECT_TRUE(printed.contains("countLv.getOpenSlotFromDear: no table dear"));
    // The table that is there still answers.
    EXPECT_EQ(countLv::getActiveLv(100), (levelResult{2, 0, 300}));
}

// The rows of SetUp carry no open_slot, so the table is installed again with it. A total of 89 is
// one short of level 3 and keeps the single slot of level 2; at 90 the top level gives 4 slots,
// although its row says 2.
TEST_F(countLv_levels, slotsFromIntimacy) {
    install(
        table(data::dear::schema(), Json::array({
                                        Json{{"id", 1}, {"lv", 1}, {"exp", 0}, {"open_slot", 0}},
                                        Json{{"id", 2}, {"lv", 2}, {"exp", 30}, {"open_slot", 1}},
                                        Json{{"id", 3}, {"lv", 3}, {"exp", 90}, {"open_slot", 2}},
                                    })));
    EXPECT_EQ(countLv::getOpenSlotFromDear(0), (openSlotResult{1, 0}));
    EXPECT_EQ(countLv::getOpenSlotFromDear(89), (openSlotResult{2, 1}));
    EXPECT_EQ(countLv::getOpenSlotFromDear(90), (openSlotResult{3, 4}));
}

// Badge levels over thresholds 100 * (L - 1), levels 1 to 150.
class countLv_badgeLv : public formulasupport::FormulasTest {
protected:
    void SetUp() override {
        FormulasTest::SetUp();
        // Without the load check, so that the runtime guard meets a broken cap (a registry
        // put together by other means than the loader could hold one).
        static const common::template_::Schema unchecked =
            support::withoutCheck(data::badge::schema());
        // The first number of growID is the badge's level cap and expchange is the scale in
        // tenths. The rows cover an ordinary cap of 30, a scale of 1.4, a cap at the first level,
        // a cap at the table's last level, and a text that holds no number.
        install(table(data::badgeExp::schema(), linearLevels(150, 100)),
                table(unchecked,
                      Json::array({
                          Json{{"id", 1}, {"expchange", 10}, {"growID", "30,1"}},
                          Json{{"id", 2}, {"expchange", 14}, {"growID", "60,1"}},
                          Json{{"id", 3}, {"expchange", 10}, {"growID", "1,1"}},
                          Json{{"id", 4}, {"expchange", 10}, {"growID", "150,1"}},
                          Json{{"id", 5}, {"expchange", 10}, {"growID", "thirty"}},
                      })));
    }
};

// Each break adds 5 to the cap, so two breaks turn 30 into 40 and five turn it into 55. At the cap
// the bar is full: with 3950 and two breaks, level 40 starts at 3900, yet the result shows 100 of
// 100 and not 50. With the scale of 1.4 a step is 140, so level 3 starts at 280 and 279 is still
// level 2 with 139. One break on a cap of 150 gives 155, past the table, and the last row's 1 of 1
// applies.
TEST_F(countLv_badgeLv, levelsCapsAndBreaks) {
    struct Case {
        const char* what;
        int64_t tid;
        int64_t exp;
        // A Json and not a number, because the break count may be missing, a number or a text; a
        // text of digits is read as its number.
        Json limitBreak;
        levelResult expected;
    };
    const std::vector<Case> cases = {
        {"no experience", 1, 0, nullptr, {1, 0, 100}},
        {"within the cap", 1, 1250, nullptr, {13, 50, 100}},
        // Level 40 worth of experience is held at the cap of 30 with a full bar.
        {"above the cap", 1, 3950, nullptr, {30, 100, 100}},
        {"two breaks raise the cap to 40", 1, 3850, 2, {39, 50, 100}},
        {"at the raised cap", 1, 3950, 2, {40, 100, 100}},
        {"a break count that is no number counts 0", 1, 3950, "many", {30, 100, 100}},
        {"a break count in a text", 1, 3950, "2", {40, 100, 100}},
        // Out of 0-5 counts the nearer end: no cap below the template's, no overflow.
        {"a negative break count counts 0", 1, 3950, -10, {30, 100, 100}},
        {"a huge break count counts 5", 1, 1'000'000, 2e18, {55, 100, 100}},
        {"a huge break count, little experience", 1, 10, 2e18, {1, 10, 100}},
        // 14 means 1.4 times the experience per level.
        {"scaled thresholds", 2, 150, nullptr, {2, 10, 140}},
        {"scaled, just short of level 3", 2, 279, nullptr, {2, 139, 140}},
        {"scaled, full bar at the cap", 2, 1'000'000, nullptr, {60, 140, 140}},
        {"cap 1 without breaks", 3, 0, nullptr, {1, 1, 1}},
        {"cap 1, much experience", 3, 1'000'000, nullptr, {1, 1, 1}},
        {"cap at the last level", 4, 1'000'000, nullptr, {150, 100, 100}},
        {"cap beyond the table", 4, 1'000'000, 1, {150, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countLv::getBadgeLv(c.tid, c.exp, nullptr, c.limitBreak), c.expected) << c.what;
    }
}

// The third argument has no influence on the result, and leaving out both trailing arguments
// equals no breaks: either way 1250 is level 13 with 50 of 100.
TEST_F(countLv_badgeLv, breakTimeChangesNothing) {
    EXPECT_EQ(countLv::getBadgeLv(1, 1250, 3, 0), countLv::getBadgeLv(1, 1250));
}

// In the badge table 5000 would be level 51, so the neutral level 1 shows that no level is worked
// out without a row or a readable cap. The printed line names the badge, and for a bad cap also
// quotes its text.
TEST_F(countLv_badgeLv, unknownBadgeOrBrokenCapIsPrintedAndNeutral) {
    CapturedLines printed;
    EXPECT_EQ(countLv::getBadgeLv(99, 5000), (levelResult{1, 0, 1}));
    EXPECT_TRUE(printed.contains("countLv.getBadgeLv: badge 99 has no row"));
    EXPECT_EQ(countLv::getBadgeLv(5, 5000), (levelResult{1, 0, 1}));
    EXPECT_TRUE(printed.contains("badge 5 growID \"thirty\""));
}

// Stamina that covers the cost goes ahead, equality included. When it falls short the cap decides:
// a cap of at least the cost offers a purchase, and a lower one asks for a higher level, since
// refilling to the cap could not pay.
TEST(countLv_stamina, decidesGoLevelUpOrPurchase) {
    using countLv::staminaStep;
    struct Case {
        const char* what;
        // A double, because a halved odd cost ends in .5 and must be compared without rounding.
        double cost;
        int64_t stamina;
        std::optional<int64_t> cap;
        staminaStep expected;
    };
    const std::vector<Case> cases = {
        {"stamina equal to the cost", 30, 30, 150, staminaStep::go},
        {"a free point with no stamina", 0, 0, 150, staminaStep::go},
        {"one short, cap high enough", 30, 29, 150, staminaStep::offerPurchase},
        {"cap equal to the cost", 30, 0, 30, staminaStep::offerPurchase},
        {"cap below the cost", 30, 0, 29, staminaStep::levelUp},
        {"cap below the cost, whatever the stamina", 30, 29, 20, staminaStep::levelUp},
        {"no cap counts 0", 30, 0, std::nullopt, staminaStep::levelUp},
        // A halved 5 needs 2.5: 2 is short (a truncated 2 would pass), 3 passes.
        {"exact half, 2 short", 2.5, 2, 150, staminaStep::offerPurchase},
        {"exact half, 3 passes", 2.5, 3, 150, staminaStep::go},
        {"exact half over a cap of 2", 2.5, 0, 2, staminaStep::levelUp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countLv::staminaCheck(c.cost, c.stamina, c.cap).step, c.expected) << c.what;
    }
    // Going ahead carries no text; the two refusals each have their own message for the player.
    EXPECT_EQ(countLv::staminaCheck(30, 30, 150).text, "");
    EXPECT_EQ(countLv::staminaCheck(30, 0, 10).text, "亲！您的活力值不足，请提升等级后再试~");
    EXPECT_EQ(countLv::staminaCheck(30, 0, 150).text,
              "亲！您太操劳~活力不足了也！是否需要补充一点呢？");
}

// Halving an odd cost must not use integer division, which would turn 5 into 2. Halves are exact
// in binary, so comparing the doubles for equality is sound.
TEST(countLv_stamina, halvedCostKeepsItsHalf) {
    EXPECT_EQ(countLv::staminaCost(5, false), 5.0);
    EXPECT_EQ(countLv::staminaCost(5, true), 2.5);
    EXPECT_EQ(countLv::staminaCost(30, true), 15.0);
}

}  // namespace
