// The level and attribute formulas over the packaged badge, badge-level, charm, intimacy and
// equipment rows.
#include <gtest/gtest.h>

#include <string>

#include "common/template/data/badge.h"
#include "common/template/data/gametemplate.h"
#include "common/template/gamedata.h"
#include "logic/countLv.h"
#include "support/fresh_platform.h"
#include "support/table_rows.h"

namespace {

namespace countLv = logic::countLv;
namespace gd = common::template_::gamedata;
using countLv::levelResult;
using countLv::openSlotResult;

// Loads the packaged tables afresh for each test. The load check is fatal because the expected
// figures below come from those rows.
class countLv_gameRows : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        std::string error;
        ASSERT_TRUE(gd::load(&error)) << error;
    }
};

TEST_F(countLv_gameRows, badgeLevelsOverTheLevelCurve) {
    // These three checks pin the packaged values that the cases rest on, so a change in the data
    // shows up here and not as an unexplained wrong level.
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
    // Each label starts with the badge's expchange. The rows come in pairs on either side of a
    // threshold: for badge 10, 719 gives level 9 and 720 gives level 10; for badge 1 the step to
    // level 8 lies between 242 and 243.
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
    // With the same experience, five limit breaks let badge 11 reach 150 in place of 130.
    EXPECT_EQ(countLv::getBadgeLv(11, 999999999, nullptr, 5), (levelResult{150, 1, 1}));
    // Without breaks the 7-star badge stops at its cap of 130 with a full bar.
    const levelResult capped = countLv::getBadgeLv(11, 999999999);
    EXPECT_EQ(capped.lv, 130);
    EXPECT_EQ(capped.into, capped.span);
}

// Covers both ends of each curve and one point between. Intimacy 0 is level 1 with one slot, 1400
// is level 15 with two, and 783265 is level 150 with four. At the top the bar reads 1 of 1.
TEST_F(countLv_gameRows, charmAndIntimacyLevels) {
    EXPECT_EQ(countLv::getCharmLv().lv, 1);
    EXPECT_EQ(countLv::getCharmLv(0).lv, 1);
    EXPECT_EQ(countLv::getCharmLv(20900000), (levelResult{8, 1, 1}));
    EXPECT_EQ(countLv::getOpenSlotFromDear(0), (openSlotResult{1, 1}));
    EXPECT_EQ(countLv::getDearLv(783265), (levelResult{150, 1, 1}));
    EXPECT_EQ(countLv::getOpenSlotFromDear(783265), (openSlotResult{150, 4}));
    EXPECT_EQ(countLv::getDearLv(1400).lv, 15);
    EXPECT_EQ(countLv::getOpenSlotFromDear(1400).slots, 2);
}

TEST_F(countLv_gameRows, wornEquipmentOverAGameBadge) {
    // A badge of attack 1000 at level 1 (no growth) on the packaged equipment rows.
    auto badges = support::tableFromObjects(
        common::template_::data::badge::schema(),
        Json::array({{{"id", 1}, {"satk", 1000}, {"sdef", 100}, {"shp", 500}, {"expchange", 10},
                      {"growID", "30,1"}}}));
    // Has to follow the load in SetUp, because the equipment rows come from there and only the
    // badge is made up.
    common::template_::data::gametemplate::gameTemplate().add(std::move(badges));
    // Only the equipment list varies; the other inputs stay null or zero, so a difference in the
    // result comes from the equipment.
    const auto wearing = [](const Json& equipList) {
        return countLv::getBadgeBaseAttribute(1, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                                              equipList);
    };
    // Items 1 and 21 together add 320 to the badge's attack of 1000.
    EXPECT_EQ(wearing(Json::array({1, 21})).atk, 1320);
    const countLv::badgeAttribute bare = wearing(Json::array());
    const countLv::badgeAttribute necklace = wearing(Json::array({4}));
    // Compares the whole attribute record, not only attack: item 4 must change nothing in it.
    EXPECT_EQ(necklace, bare);
    EXPECT_EQ(bare.atk, 1000);
}

}  // namespace
