// The level and attribute formulas over the packaged badge, badge-level, charm, intimacy and
// equipment rows.
#include <gtest/gtest.h>

#include <string>

#include "common/template/data/badge.h"
#include "common/template/data/gametemplate.h"
#include "common/template/gamedata.h"
#include "common/template/countLv.h"
#include "common/template/growUpFunc.h"
#include "support/fresh_platform.h"
#include "support/table_rows.h"

namespace {

namespace countLv = logic::countLv;
namespace gd = common::template_::gamedata;
using countLv::levelResult;
using countLv::openSlotResult;

class countLv_gameRows : public support::FreshPlatform {
protected:
    // The base set-up runs first, then the load, so the rows go into the fresh platform. A fatal
    // failure here keeps the test body from running, so the tests dereference rows without
    // checking that loading worked.
    void SetUp() override {
        FreshPlatform::SetUp();
        std::string error;
        ASSERT_TRUE(gd::load(&error)) << error;
    }
};

TEST_F(countLv_gameRows, badgeLevelsOverTheLevelCurve) {
    // The expected levels below hold only for these field values, so a change in the packaged rows
    // stops the test here instead of showing up as wrong levels.
    ASSERT_EQ(gd::row("badge", 10)->integer("expchange"), 16);
    ASSERT_EQ(gd::row("badge", 1)->integer("expchange"), 11);
    ASSERT_EQ(gd::row("badge", 11)->integer("quality"), 7);
    struct Case {
        const char* what;
        int64_t tid;
        int64_t exp;
        int64_t limitBreak;
        int64_t level;
    };
    // Each pair sits on both sides of one threshold. For the factor 16, level 10 starts at 16 * 45
    // = 720. For 11, the threshold 243 is not a whole multiple: 11 * 22 = 242 still leaves the
    // badge at level 7.
    const Case cases[] = {
        {"16: level 10 needs 720", 10, 720, 0, 10},
        {"16: 719 stays at 9", 10, 719, 0, 9},
        {"11: 242 is a hair short of level 8", 1, 242, 0, 7},
        {"11: 243 reaches it", 1, 243, 0, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countLv::getBadgeLv(c.tid, c.exp, nullptr, c.limitBreak).lv, c.level) << c.what;
    }
    EXPECT_EQ(countLv::getBadgeLv(501, 999999), (levelResult{1, 1, 1}));
    // Five breaks raise the reachable level from 130 to 150, where the result is the fixed full
    // bar of 1 out of 1.
    EXPECT_EQ(countLv::getBadgeLv(11, 999999999, nullptr, 5), (levelResult{150, 1, 1}));
    // Without breaks the 7-star badge stops at its cap of 130 with a full bar.
    const levelResult capped = countLv::getBadgeLv(11, 999999999);
    EXPECT_EQ(capped.lv, 130);
    EXPECT_EQ(capped.into, capped.span);
}

TEST_F(countLv_gameRows, charmAndIntimacyLevels) {
    EXPECT_EQ(countLv::getCharmLv().lv, 1);
    EXPECT_EQ(countLv::getCharmLv(0).lv, 1);
    EXPECT_EQ(countLv::getCharmLv(20900000), (levelResult{8, 1, 1}));
    // The first number is the intimacy level and the second the open slots, so the same experience
    // must give the same level here and in getDearLv.
    EXPECT_EQ(countLv::getOpenSlotFromDear(0), (openSlotResult{1, 1}));
    EXPECT_EQ(countLv::getDearLv(783265), (levelResult{150, 1, 1}));
    EXPECT_EQ(countLv::getOpenSlotFromDear(783265), (openSlotResult{150, 4}));
    EXPECT_EQ(countLv::getDearLv(1400).lv, 15);
    EXPECT_EQ(countLv::getOpenSlotFromDear(1400).slots, 2);
}

TEST_F(countLv_gameRows, wornEquipmentOverAGameBadge) {
    // A badge of attack 1000 at level 1 (no growth) on the packaged equipment rows.
    auto badges = support::tableFromObjects(common::template_::data::badge::schema(),
                                            Json::array({{{"id", 1},
                                                          {"satk", 1000},
                                                          {"sdef", 100},
                                                          {"shp", 500},
                                                          {"expchange", 10},
                                                          {"growID", "30,1"}}}));
    // Adding to the loaded registry keeps the packaged equipment rows in place; adopting a new
    // registry would drop them.
    common::template_::data::gametemplate::gameTemplate().add(std::move(badges));
    // Only the equipment list differs between calls, so any change in the attributes comes from
    // what is worn.
    const auto wearing = [](const Json& equipList) {
        return countLv::getBadgeBaseAttribute(1, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                              equipList);
    };
    // The two pieces together add 320 to the base attack of 1000.
    EXPECT_EQ(wearing(Json::array({1, 21})).atk, 1320);
    const countLv::badgeAttribute bare = wearing(Json::array());
    const countLv::badgeAttribute necklace = wearing(Json::array({4}));
    // Comparing the whole result shows that entry 4 changes none of the compared attributes, not
    // just attack.
    EXPECT_EQ(necklace, bare);
    EXPECT_EQ(bare.atk, 1000);
}

TEST_F(countLv_gameRows, levelsOfThePlayerRoleArenaAndVipTables) {
    EXPECT_EQ(countLv::getActiveLv(0), (levelResult{1, 0, 100}));
    EXPECT_EQ(countLv::getRoleLv(0), (levelResult{1, 0, 1000}));
    EXPECT_EQ(countLv::getPvpLv(0), (levelResult{1, 0, 500}));
    // Experience equal to a threshold already counts as the new level with an empty bar: level 1
    // spans 100, so level 2 spans the other 200 of these 300.
    EXPECT_EQ(countLv::getActiveLv(300).lv, 3);
    EXPECT_EQ(countLv::getActiveLv(300).into, 0);
    EXPECT_EQ(countLv::getActiveLv(48324820), (levelResult{150, 1, 1}));
    EXPECT_EQ(countLv::getRoleLv(434202600).lv, 106);
    EXPECT_EQ(countLv::getPvpLv(205000).lv, 28);
    // This curve starts at level 0, unlike the three above, and its first 1000 points lead to
    // level 1.
    EXPECT_EQ(countLv::getVipLv(0), (levelResult{0, 0, 1000}));
    EXPECT_EQ(countLv::getVipLv(999).lv, 0);
    EXPECT_EQ(countLv::getVipLv(1000).lv, 1);
    EXPECT_EQ(countLv::getVipLv(35785000), (levelResult{98, 1, 1}));
}

TEST_F(countLv_gameRows, dungeonShopLevels) {
    EXPECT_EQ(countLv::getMultiBattleShopLv(0), (levelResult{1, 0, 10000}));
    // Level 1 takes 10000 and level 2 takes 20000, so 30000 lands exactly on the start of level 3.
    EXPECT_EQ(countLv::getMultiBattleShopLv(30000), (levelResult{3, 0, 20000}));
    EXPECT_EQ(countLv::getMultiBattleShopLv(150000), (levelResult{5, 1, 1}));
}

TEST_F(countLv_gameRows, whatAPlayerLevelGrants) {
    EXPECT_EQ(countLv::staminaCap(1), 150);
    EXPECT_EQ(countLv::staminaCap(150), 1210);
    EXPECT_EQ(countLv::insightBudget(100), 200);
    // Levels 100 and 101 share one budget: 200 is 2 * 100 and also 2 * (101 - 1). Level 150
    // matches the second form, 2 * 149 = 298.
    EXPECT_EQ(countLv::insightBudget(101), 200);
    EXPECT_EQ(countLv::insightBudget(150), 298);
    EXPECT_EQ(countLv::friendLimit(81, 10), 110);
    // A null or non-numeric second argument leaves the level's own limit of 20 and does not fail.
    EXPECT_EQ(countLv::friendLimit(1, nullptr), 20);
    EXPECT_EQ(countLv::friendLimit(1, "x"), 20);
    struct Slot {
        int64_t slot;
        int64_t level;
    };
    for (const Slot& s : {Slot{1, 1}, Slot{2, 20}, Slot{3, 45}, Slot{4, 75}}) {
        EXPECT_EQ(countLv::stoneSlotLevel(s.slot), s.level) << s.slot;
    }
    // Slot 5 and level 151 lie past the last ones checked above, and the result tests false
    // instead of repeating the last value.
    EXPECT_FALSE(countLv::stoneSlotLevel(5));
    EXPECT_FALSE(countLv::staminaCap(151));
}

TEST_F(countLv_gameRows, growthFunctionsOnTheGameLines) {
    namespace growUpFunc = logic::growUpFunc;
    // func0 yields a factor, which is multiplied by the row's base attack to give the value.
    EXPECT_EQ(growUpFunc::func0(90, "") * gd::row("growUp", 1)->integer("atkbase"), 1335);
    const std::string roleLine = gd::row("growUp", 1001)->text("funcBase");
    for (const int64_t level : {1, 2, 50, 150}) {
        EXPECT_EQ(growUpFunc::func1(level, roleLine), 0) << level;
    }
    // The gain shrinks by one per level: 10, then 9, then 8, which adds up to 27 at level 4.
    for (const auto& [level, value] : {std::pair{1, 0}, {2, 10}, {3, 19}, {4, 27}}) {
        EXPECT_EQ(growUpFunc::func1(level, "100;1;9"), value) << level;
    }
}

TEST_F(countLv_gameRows, rolesOnTheirPersonalityLines) {
    using countLv::baseAttribute;
    // Template 0 stands for 1: the base values at growth value 0.
    EXPECT_EQ(countLv::getRoleBaseAttribute(0, 0), (baseAttribute{589, 425, 129}));
    // Level 11 on the extrovert line 1001 is growth value 10.
    const int64_t level11 = gd::row("exp", 11)->integer("exp");
    // Ten growth steps add 370, 140 and 50 to the base values above, or 37, 14 and 5 per step.
    EXPECT_EQ(countLv::getRoleBaseAttribute(1, level11), (baseAttribute{959, 565, 179}));
    // Another player's role: no line of a next charm level exists, so the plain values show.
    const int64_t roleLevel11 = gd::row("roleExp", 11)->integer("exp");
    // The expected triple equals that of the player's own role at level 11, although the
    // experience comes from the roleExp table here, and no fraction from 0 to 1 moves it.
    for (const double per : {0.0, 0.2, 0.6, 1.0}) {
        EXPECT_EQ(countLv::getOtherRoleBaseAttribute(1, 0, roleLevel11, per),
                  (baseAttribute{959, 565, 179}))
            << per;
    }
    EXPECT_EQ(countLv::getGrowUpLineForRoleWithCharmLv(1, 2), nullptr);
    EXPECT_EQ(countLv::getGrowUpLineForRole(11)->id(), 1001);
}

}  // namespace

namespace {

TEST_F(countLv_gameRows, roomLevelsOverTheShippedCurve) {
    struct Case {
        int64_t exp;
        levelResult level;
    };
    // One point short of the last level, the bar reads 9999999 of 10000000, so level 19 starts at
    // 90000000. Experience far beyond the last threshold gives the same result as reaching it
    // exactly.
    const Case cases[] = {
        {0, {1, 0, 10}},         {10, {2, 0, 2990}}, {99999999, {19, 9999999, 10000000}},
        {100000000, {20, 1, 1}},  // the last level shows a full bar
        {500000000, {20, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(countLv::getClubLv(c.exp), c.level) << c.exp;
}

}  // namespace
