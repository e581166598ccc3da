// The role page's charm panel readings over a three-level charm table: the bar, the tip, the
// buttons it offers, the talent steps and the upgrade's question.
#include "scene/roleinfo.h"

#include <gtest/gtest.h>

#include <string>

#include "common/template/data/charmExp.h"
#include "common/template/data/gametemplate.h"
#include "support/screen.h"
#include "support/table_rows.h"

namespace {

namespace page = scene::roleinfo;
namespace gt = common::template_::data::gametemplate;

// Charm 1 from 0 (intimacy 30), 2 from 5000 (130, 1000 gold), 3 from 50000 (730, 2000 gold).
class charmPanel : public support::ScreenPlatform {
protected:
    // The readings take their thresholds from the adopted registry, so the table has to be in
    // place before a test body calls them. Adopting moves the local registry, which leaves it of
    // no further use here.
    void SetUp() override {
        gt::Registry registry;
        registry.add(support::tableFromObjects(
            common::template_::data::charmExp::schema(),
            Json::array({{{"id", 1}, {"exp", 0}, {"dear", 30}, {"godExp", 0}},
                         {{"id", 2}, {"exp", 5000}, {"dear", 130}, {"godExp", 1000}},
                         {{"id", 3}, {"exp", 50000}, {"dear", 730}, {"godExp", 2000}}})));
        gt::adopt(std::move(registry));
    }
};

using charmPanel_readings = charmPanel;

// Progress runs from the current level's start to the next one's: 2500 of 5000 fills half. 60000
// lies past the last row's 50000, so the bar is full and the text drops the figures. The trailing
// fields left out of the expected reading take their defaults, so equality covers the buttons too.
TEST_F(charmPanel_readings, ownCharacterShowsProgressAndNoButtons) {
    EXPECT_EQ(page::ownCharmReading(2500), (page::charmReading{0.5, "魅力:2500/5000"}));
    EXPECT_EQ(page::ownCharmReading(60000), (page::charmReading{1, "魅力:已达上限"}));
}

TEST_F(charmPanel_readings, recruitedRoleOffersTheButtonItsLevelsAllow) {
    struct Case {
        const char* what;
        int64_t roleLv, limitLv, playerLv, dear;
        // A percentage applied to the next level's threshold and not to the current level's base:
        // 130 at 150 becomes 195, and 195 - 30 gives 165.
        double fixRate;
        page::charmReading reading;
    };
    // Intimacy is a running total, shown less the level's own base: 80 at level 1 reads 80 - 30 =
    // 50 of 130 - 30 = 100. Past the threshold the bar stops at 1 while the text still says 170;
    // below the base both go negative.
    const Case cases[] = {
        {"below its limit, intimacy short", 1, 2, 2, 80, 100, {0.5, "亲密度:50/100", true, false}},
        {"below its limit, threshold reached", 1, 2, 2, 130, 100, {1, "亲密度:100/100", true, true}},
        {"past the threshold, capped", 1, 2, 3, 200, 100, {1, "亲密度:170/100", true, true}},
        {"rate raises the threshold", 1, 2, 2, 195, 150, {1, "亲密度:165/165", true, true}},
        {"below the level's base", 1, 2, 2, 10, 100, {-0.2, "亲密度:-20/100", true, false}},
        {"at its limit, player above", 1, 1, 2, 80, 100, {0.5, "亲密度:50/100", false, false, true}},
        {"all equal", 2, 2, 2, 430, 100, {0.5, "亲密度:300/600"}},
        {"last level", 3, 3, 3, 730, 100, {1, "亲密度:已达上限"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page::recruitedCharmReading(c.roleLv, c.limitLv, c.playerLv, c.dear, c.fixRate),
                  c.reading)
            << c.what;
    }
}

TEST_F(charmPanel_readings, talentStepsAreLevelRisesAndHigherFifths) {
    // Starts empty and is passed to each call, which compares the new reading with the one kept
    // here.
    std::optional<page::talentReading> last;
    EXPECT_FALSE(page::advanceTalent(last, {1, 0.39})) << "the first reading after a page change";
    EXPECT_TRUE(page::advanceTalent(last, {1, 0.41}));
    EXPECT_FALSE(page::advanceTalent(last, {1, 0.41}));
    EXPECT_FALSE(page::advanceTalent(last, {1, 0.59}));
    EXPECT_FALSE(page::advanceTalent(last, {1, -0.2})) << "a negative progress is no step";
    EXPECT_TRUE(page::advanceTalent(last, {2, 0.1})) << "a level rise, though the progress fell";
    EXPECT_FALSE(page::advanceTalent(last, {2, 0.0}));
    EXPECT_EQ(last->progress, 0.1) << "a lower reading does not lower the kept one";
    // The kept 0.1 lies in the lowest fifth and 0.2 is exactly where the next begins, so reaching
    // a boundary already counts as a step.
    EXPECT_TRUE(page::advanceTalent(last, {2, 0.2}));
}

// Price and intimacy come from the row of the level being bought. The rate scales the intimacy,
// 130 to 195, and leaves the gold at 1000.
TEST_F(charmPanel_readings, upgradeAsksWithGoldAndIntimacyOrRefuses) {
    EXPECT_EQ(page::upgradeQuestionOf(1, 3, 100),
              (page::upgradeQuestion{true, "是否花费1000金币升级?\n需要亲密度达到130。"}));
    EXPECT_EQ(page::upgradeQuestionOf(1, 3, 150).text, "是否花费1000金币升级?\n需要亲密度达到195。");
    EXPECT_EQ(page::upgradeQuestionOf(2, 2, 100), (page::upgradeQuestion{false, "魅力等级已同步"}));
    // The second level is higher here, but the table has no row 4 to quote, so the refusal carries
    // no text.
    EXPECT_EQ(page::upgradeQuestionOf(3, 4, 100), (page::upgradeQuestion{false, ""}));
}

}  // namespace
