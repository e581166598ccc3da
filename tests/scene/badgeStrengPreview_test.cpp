// The workshop's preview texts over a small set of skills and badges: the skill chance summed
// over the materials, the limit-break text, the level labels and the bonuses under their caps.
#include "scene/badgeStrengPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/skill.h"
#include "common/template/data/skillUpgrade.h"
#include "common/template/fixture.h"

namespace {

using namespace common::template_;
namespace preview = scene::badgeStrengPreview;
using tablesupport::makeRows;

// Main badge 1: 3 stars, group 7, skill 101 (group 10, limit 20, upgrade group 1) then 102 (limit
// 10, upgrade group 3): total maximum 29. Main badge 2: one skill 301 (limit 10). Materials: 10 of
// skill group 10, 12 `skillPercent` 100, 13 `skillPercent` -1; 20, 21 of group 7 with 3 and 1
// stars, 23 of group 8.
class badgePreview_sums : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        install(makeRows(data::skill::schema(), Json::parse(R"([
                    {"id": 101, "group": 10, "lvLimit": 20, "skillUpgradeGroup": 1},
                    {"id": 102, "group": 11, "lvLimit": 10, "skillUpgradeGroup": 3},
                    {"id": 201, "group": 10, "lvLimit": 20, "skillUpgradeGroup": 1},
                    {"id": 301, "group": 30, "lvLimit": 10, "skillUpgradeGroup": 3}
                ])")),
                makeRows(data::badge::schema(), Json::parse(R"([
                    {"id": 1, "quality": 3, "skill": 101, "skill2": 102, "groupId": 7,
                     "growID": "30,1"},
                    {"id": 2, "quality": 2, "skill": 301, "growID": "20,1"},
                    {"id": 10, "quality": 2, "skill": 201, "growID": "10,1"},
                    {"id": 12, "quality": 2, "skill": 301, "skillPercent": 100, "growID": "10,1"},
                    {"id": 13, "quality": 2, "skill": 301, "skillPercent": -1, "growID": "10,1"},
                    {"id": 20, "quality": 3, "groupId": 7, "growID": "10,1"},
                    {"id": 21, "quality": 1, "groupId": 7, "growID": "10,1"},
                    {"id": 23, "quality": 3, "groupId": 8, "growID": "10,1"},
                    {"id": 30, "quality": 1, "atkAdd": 20, "growID": "1,1"},
                    {"id": 31, "quality": 1, "defAdd": 12, "growID": "1,1"},
                    {"id": 32, "quality": 1, "hpAdd": 40, "growID": "1,1"},
                    {"id": 33, "quality": 1, "atkAdd": 20, "hpAdd": 40, "growID": "1,1"}
                ])")),
                makeRows(data::skillUpgrade::schema(), Json::parse(R"([
                    {"id": 1, "group": 1, "lv": 1, "percent": 100},
                    {"id": 2, "group": 1, "lv": 2, "percent": 75},
                    {"id": 3, "group": 3, "lv": 1, "percent": 100}
                ])")));
    }
    static const templateRow* badge(int64_t id) { return gamedata::row("badge", id); }
    static std::vector<const templateRow*> badges(std::initializer_list<int64_t> ids) {
        std::vector<const templateRow*> rows;
        for (int64_t id : ids) rows.push_back(badge(id));
        return rows;
    }
};

TEST_F(badgePreview_sums, skillChanceAddsUpAtTheLevelReached) {
    struct Case {
        int64_t target, skillLv;
        std::vector<int64_t> materials;
        int64_t levels, percent;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1, 2, {10, 10}, 1, 0, "100% +1"},  // 75 + 75: one sure level, the 50 above dropped
        {1, 2, {10}, 0, 75, "75% +1"},
        {1, 1, {10, 10}, 1, 75, "100% +1"},  // the second is taken at level 2
        {1, 28, {12, 12}, 1, 0, "100% +1"},  // one below the top: never more than the room
        {1, 29, {12}, 0, 0, ""},             // at the top
        {2, 10, {12}, 0, 0, ""},             // the single skill at its limit
        {1, 20, {13}, 1, 0, "100% +1"},      // the second skill's level 1
        {1, 2, {}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<const templateRow*> rows;
        for (int64_t id : c.materials) rows.push_back(badge(id));
        const preview::SkillGain gain = preview::skillGain(*badge(c.target), c.skillLv, rows);
        EXPECT_EQ(gain.levels, c.levels) << c.target << " at " << c.skillLv;
        EXPECT_EQ(gain.percent, c.percent) << c.target << " at " << c.skillLv;
        EXPECT_EQ(gain.text, c.text) << c.target << " at " << c.skillLv;
    }
}

TEST_F(badgePreview_sums, limitBreakTextByChanceSumAndBreaksHeld) {
    struct Case {
        int64_t breaks, sum, sure, rest, most;
        std::string text;
    };
    const Case cases[] = {
        {0, 50, 0, 50, 1, "50% +1"},
        {0, 20, 0, 20, 1, "20% +1"},
        {0, 160, 1, 60, 2, "40% +1 60% +2"},
        {0, 200, 2, 0, 2, "100% +2"},
        {4, 300, 1, 0, 1, "100% +1"},  // only the fifth break is left
        {3, 250, 2, 0, 2, "100% +2"},  // the rest past the fifth break is dropped
        {0, 0, 0, 0, 0, ""},
        {5, 100, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const preview::BreakGain gain = preview::breakGain(c.breaks, c.sum);
        EXPECT_EQ(gain.sure, c.sure) << c.breaks << " " << c.sum;
        EXPECT_EQ(gain.rest, c.rest) << c.breaks << " " << c.sum;
        EXPECT_EQ(gain.most, c.most) << c.breaks << " " << c.sum;
        EXPECT_EQ(gain.text, c.text) << c.breaks << " " << c.sum;
    }
    EXPECT_EQ(preview::breakChanceSum(*badge(1), 0, badges({20, 21, 23})), 150);
    EXPECT_EQ(preview::breakChanceSum(*badge(1), 5, badges({20, 21})), 0);
}

TEST_F(badgePreview_sums, levelLabelsAndBonusesUnderTheCap) {
    using Labels = std::pair<std::string, std::string>;
    EXPECT_EQ(preview::levelLabels(30, 30, 30), (Labels{"MAX", "MAX"}));
    EXPECT_EQ(preview::levelLabels(25, 30, 30), (Labels{"25", "MAX"}));
    EXPECT_EQ(preview::levelLabels(25, 40, 30), (Labels{"25", "MAX"}));
    EXPECT_EQ(preview::levelLabels(25, 28, 30), (Labels{"25", "28"}));

    EXPECT_EQ(preview::bonusGain(40, 0, 320), 40);
    EXPECT_EQ(preview::bonusGain(40, 300, 320), 20);  // only the room left
    EXPECT_EQ(preview::bonusGain(20, 320, 320), 0);
    EXPECT_EQ(preview::bonusGain(20, 330, 320), 0);   // a bonus over its cap gives no negative gain
}

TEST_F(badgePreview_sums, aBonusAtItsCapRefusesTheFirstMaterialThatAddsToIt) {
    const preview::Bonuses caps{320, 168, 680};
    const std::string tail = "属性已达到强化上限，请移除相关强化素材！";
    struct Case {
        preview::Bonuses current;
        std::vector<int64_t> materials;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {{320, 0, 0}, {30}, "攻击" + tail},
        {{320, 168, 680}, {32, 31, 30}, "血量" + tail},  // slot order decides
        {{0, 168, 0}, {30, 31}, "防御" + tail},
        {{319, 167, 679}, {30, 31, 32}, ""},              // room left under every cap
        {{0, 0, 680}, {33}, "血量" + tail},               // attack has room, hit points not
        {{330, 0, 0}, {10}, ""},                          // no bonus given
        {{320, 0, 0}, {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<const templateRow*> rows;
        for (int64_t id : c.materials) rows.push_back(badge(id));
        EXPECT_EQ(preview::fullBonusAlert(c.current, caps, rows), c.alert) << c.alert;
    }
}

TEST(badgePreview_start, goldShortOffersAnExchangeWhileOneIsLeft) {
    EXPECT_FALSE(preview::goldShort(15000, 15000, 0));
    const auto spent = preview::goldShort(15001, 15000, 0);
    ASSERT_TRUE(spent);
    EXPECT_EQ(spent->button, "打怪赚钱");
    EXPECT_EQ(spent->text, "亲！您的金币好像不太够哦~多赚点后再来吧~");
    const auto left = preview::goldShort(15001, 15000, 1);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->button, "兑换");
    EXPECT_EQ(left->text, "亲！您的金币好像不太够哦~是否需要兑换？");
}

TEST(badgePreview_grade, successTypeByFactor) {
    struct Case {
        double per;
        int grade;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {1.5, 2}, {1.8, 2}, {1.81, 3}, {2, 3}};
    for (const Case& c : cases) EXPECT_EQ(preview::successType(c.per), c.grade) << c.per;
}

}  // namespace
