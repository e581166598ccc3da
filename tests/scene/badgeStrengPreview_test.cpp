// The workshop's preview texts over a small set of skills and badges: the skill chance summed
// over the materials, the limit-break text, the level labels and the bonuses under their caps.
#include "scene/badgeStrengPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/badge.h"
#include "common/template/data/badgeExp.h"
#include "common/template/data/growUp.h"
#include "common/template/data/skill.h"
#include "common/template/data/skillUpgrade.h"
#include "common/template/fixture.h"
#include "support/table_rows.h"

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
    // Each group of ids serves one test: 1, 2, 10, 12 and 13 the skill chance, 20 to 23 the limit
    // break, 30 to 33 the bonuses. A changed row therefore moves the expected numbers of its own
    // test.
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
    // Callers dereference the result or pass it on, so the id has to be one of the rows installed
    // above.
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
    // Badge 1's maximum of 29 is 20 + 10 - 1: its second skill's level 1 falls together with level
    // 20 of the first. Material 10 is taken at the upgrade table's chance for the level reached,
    // 100 at level 1 and 75 at level 2. Material 12 gives its fixed 100 even at level 28, which
    // has no table row. Material 13 shares no skill group with badge 1 and still gets the table's
    // chance.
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
        // `levels` holds the sure levels and `percent` what is left towards the next. The text
        // names the sure part alone when there is one: 100 and then 75 gives one level, 75 left
        // and "100% +1".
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
    // Each full 100 of the sum is a sure break and the remainder a chance of one more: 160 gives
    // one sure and 60 over, so `most` is 2, and the text splits into 40% for one and 60% for two.
    // Five breaks are the limit: with 3 held there is room for 2, so 250 gives 2 and its 50 is
    // lost.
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
    // Badge 20 is of the same group with equal stars and gives 100; badge 21, two stars lower,
    // gives 50; badge 23 is of another group and gives nothing. With all five breaks held the sum
    // is 0 whatever the materials.
    EXPECT_EQ(preview::breakChanceSum(*badge(1), 0, badges({20, 21, 23})), 150);
    EXPECT_EQ(preview::breakChanceSum(*badge(1), 5, badges({20, 21})), 0);
}

TEST_F(badgePreview_sums, levelLabelsAndBonusesUnderTheCap) {
    using Labels = std::pair<std::string, std::string>;
    // The arguments are the old level, the new level and the cap. A level at the cap or past it,
    // like 40 under 30, reads "MAX"; the old and the new one are judged separately.
    EXPECT_EQ(preview::levelLabels(30, 30, 30), (Labels{"MAX", "MAX"}));
    EXPECT_EQ(preview::levelLabels(25, 30, 30), (Labels{"25", "MAX"}));
    EXPECT_EQ(preview::levelLabels(25, 40, 30), (Labels{"25", "MAX"}));
    EXPECT_EQ(preview::levelLabels(25, 28, 30), (Labels{"25", "28"}));

    // The arguments are the bonus offered, the bonus held and the cap. The gain is the smaller of
    // the offer and the room left, and not less than 0: 40 offered at 300 of 320 gives 20.
    EXPECT_EQ(preview::bonusGain(40, 0, 320), 40);
    EXPECT_EQ(preview::bonusGain(40, 300, 320), 20);  // only the room left
    EXPECT_EQ(preview::bonusGain(20, 320, 320), 0);
    EXPECT_EQ(preview::bonusGain(20, 330, 320), 0);   // a bonus over its cap gives no negative gain
}

TEST_F(badgePreview_sums, aBonusAtItsCapRefusesTheFirstMaterialThatAddsToIt) {
    // Attack, defence and hit points, in that order, as in the current bonuses of the cases.
    const preview::Bonuses caps{320, 168, 680};
    const std::string tail = "属性已达到强化上限，请移除相关强化素材！";
    struct Case {
        preview::Bonuses current;
        std::vector<int64_t> materials;
        std::string alert;
    };
    // Materials are looked at in slot order and the first that adds to a full bonus names the
    // alert: with all three full, 32 comes first and reports hit points. A cap refuses just when
    // no room is left, so 319 of 320 still accepts a material of 20. A bonus past its cap is no
    // obstacle for a material that gives none.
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
    // The arguments are the cost, the gold held and the exchanges left. Having exactly the cost is
    // enough and gives no message; one gold more is short.
    EXPECT_FALSE(preview::goldShort(15000, 15000, 0));
    // With no exchange left the button points to earning gold by fighting; with one left, below,
    // it offers the exchange.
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
    // Both limits belong to the lower grade: a factor up to 1 is grade 1, above it up to 1.8 grade
    // 2, and anything higher, such as 1.81, grade 3.
    const Case cases[] = {{0, 1}, {1, 1}, {1.5, 2}, {1.8, 2}, {1.81, 3}, {2, 3}};
    for (const Case& c : cases) EXPECT_EQ(preview::successType(c.per), c.grade) << c.per;
}

// The whole panel over the level and growth tables: levels from `badgeExp` (level n from
// (n - 1) x 100), one growth line of +10 attack a level. Main template 1: 3 stars, fire, cap 10,
// group 7, attack cap 100. Materials: 2 fire, 3 stars, group 7, `exp` 200; 3 water, 1 star, group
// 7, `exp` 200; 4 fire, attack 20, no experience.
class badgePreview_panel : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        Json levels = Json::array();
        // Level n starts at (n - 1) x 100, so 900 experience is level 10. Forty rows reach beyond
        // 35, the highest cap in the cases.
        for (int lv = 1; lv <= 40; ++lv) levels.push_back({{"id", lv}, {"exp", (lv - 1) * 100}});
        install(makeRows(data::skill::schema(), Json::parse(R"([
                    {"id": 101, "name": "火球", "group": 10, "lvLimit": 5, "skillUpgradeGroup": 1}
                ])")),
                makeRows(data::badge::schema(), Json::parse(R"([
                    {"id": 1, "quality": 3, "factions": 2, "growID": "10,1", "groupId": 7,
                     "skill": 101, "atkAddLimit": 100, "expchange": 10},
                    {"id": 2, "quality": 3, "factions": 2, "growID": "10,1", "groupId": 7,
                     "exp": 200, "expchange": 10},
                    {"id": 3, "quality": 1, "factions": 1, "growID": "10,1", "groupId": 7,
                     "exp": 200, "expchange": 10},
                    {"id": 4, "quality": 1, "factions": 2, "growID": "1,1", "atkAdd": 20,
                     "expchange": 10}
                ])")),
                makeRows(data::badgeExp::schema(), levels),
                makeRows(support::withoutCheck(data::growUp::schema()), Json::parse(R"([
                    {"id": 1, "type": 1, "atkbase": 10, "defbase": 5, "hpbase": 40}
                ])")));
    }
    // A badge as the player holds it, unbroken and at skill level 1. Extra fields are written last
    // and replace the defaults, as with `limitBreak` 4 below.
    static Json record(int64_t tid, int64_t exp, Json extra = Json::object()) {
        Json r{{"tid", tid}, {"exp", exp}, {"limitBreak", 0}, {"skillLv", 1}, {"atkAdd", 0}};
        for (const auto& [key, value] : extra.items()) r[key] = value;
        return r;
    }
};

TEST_F(badgePreview_panel, levelsExperienceBonusesAndBreaks) {
    struct Case {
        const char* name;
        int view;
        Json main;
        std::vector<Json> materials;
        std::string lvOld, lvNew;
        int64_t exp;
        std::string atk, percent;
    };
    // In view 3 the labels are caps and not levels: 10 plus 5 a break, so four breaks show 30 and
    // a fifth 35. A mere chance counts as well: 50% already shows 15. Experience is still added
    // there: three times 200 x 1.3 is 780, which lifts level 1 to 8 and attack by 7 x 10 = 70.
    const std::vector<Case> cases = {
        {"at the cap", 1, record(1, 900), {record(3, 0)}, "MAX", "MAX", 200, "+0", ""},
        // (1000 x 0.8 + 200) x 1.3 of the same element: past the cap from level 8
        {"reaching the cap", 1, record(1, 700), {record(2, 1000)}, "8", "MAX", 1300, "+20", ""},
        {"another element", 1, record(1, 0), {record(3, 1000)}, "1", "MAX", 1000, "+90", ""},
        // two attack materials for a bonus of 90 under the cap of 100: only the room left
        {"bonus room", 1, record(1, 0, {{"atkAdd", 90}}), {record(4, 0), record(4, 0)}, "1", "1",
         0, "+10", ""},
        {"four breaks, three equal", 3, record(1, 0, {{"limitBreak", 4}}),
         {record(2, 0), record(2, 0), record(2, 0)}, "30", "35", 780, "+70", "100% +1"},
        {"two stars short", 3, record(1, 0), {record(3, 0)}, "10", "15", 200, "+20", "50% +1"},
    };
    for (const Case& c : cases) {
        // The panel takes pointers to the records. They point into the case itself, which stays in
        // place for the whole loop.
        std::vector<const Json*> materials;
        for (const Json& m : c.materials) materials.push_back(&m);
        const preview::Panel panel = preview::panelOf(c.view, &c.main, materials);
        EXPECT_EQ(panel.lvOld, c.lvOld) << c.name;
        EXPECT_EQ(panel.lvNew, c.lvNew) << c.name;
        EXPECT_EQ(panel.exp, c.exp) << c.name;
        EXPECT_EQ(panel.atk, c.atk) << c.name;
        EXPECT_EQ(panel.percent, c.percent) << c.name;
    }
}

TEST_F(badgePreview_panel, goldSkillAndTheEmptyPanel) {
    const Json main = record(1, 0);
    const Json same = record(2, 0);
    const preview::Panel panel = preview::panelOf(1, &main, {&same, &same});
    // The price is per material, so two of them make 2 x 15000.
    EXPECT_EQ(panel.gold, 30000);  // same limit-break group, 3 stars: 15000 each
    EXPECT_EQ(panel.skillName, "火球");
    EXPECT_EQ(panel.skillLv, "Lv.1");
    // The materials would count for a limit break, but view 1 reports none.
    EXPECT_EQ(panel.breaks, 0);

    // Without a main badge the material is ignored altogether: gold stays 0 and the texts fall
    // back to "0", "+0" or nothing.
    const preview::Panel empty = preview::panelOf(1, nullptr, {&same});
    EXPECT_EQ(empty.lvOld, "0");
    EXPECT_EQ(empty.gold, 0);
    EXPECT_EQ(empty.atk, "+0");
    EXPECT_EQ(empty.percent, "");
    EXPECT_EQ(empty.skillName, "");
}

}  // namespace
