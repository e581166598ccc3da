#include "common/template/data/skill.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/template/data/badge.h"
#include "common/template/data/skillUpgrade.h"
#include "common/template/fixture.h"
#include "common/template/listtext.h"
#include "platform/engine/console.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::skill;
using tablesupport::makeRows;

// A badge line with its top tier (costs 30 and 10, lvLimit 15 each), a line without a second
// skill, and badges naming them; badge 4 names a skill without a row, badge 5 a second skill
// without a row.
class skill_rows : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        install(makeRows(schema(), Json::parse(R"([
                    {"id": 507, "group": 55, "level": 1, "needSp": 30, "reduceSp": 1, "lvLimit": 15,
                     "skillUpgradeGroup": 2, "propNum": "1,4;300"},
                    {"id": 508, "group": 55, "level": 2, "needSp": 10, "reduceSp": 1, "lvLimit": 15,
                     "skillUpgradeGroup": 2, "propNum": "1;x"},
                    {"id": 511, "group": 91, "level": 1, "needSp": 40, "reduceSp": 1, "lvLimit": 10,
                     "skillUpgradeGroup": 3}
                ])")),
                makeRows(data::badge::schema(), Json::parse(R"([
                    {"id": 1, "skill": 507, "skill2": 508, "growID": "1,1"},
                    {"id": 2, "skill": 511, "skill2": 0, "growID": "1,1"},
                    {"id": 4, "skill": 9999, "skill2": 0, "growID": "1,1"},
                    {"id": 5, "skill": 511, "skill2": 9998, "growID": "1,1"}
                ])")),
                makeRows(data::skillUpgrade::schema(), Json::parse(R"([
                    {"id": 20, "group": 2, "lv": 1, "percent": 100},
                    {"id": 33, "group": 2, "lv": 14, "percent": 20},
                    {"id": 42, "group": 3, "lv": 9, "percent": 20}
                ])")));
    }
    const templateRow& badge(int64_t id) { return *gamedata::row("badge", id); }
};

TEST_F(skill_rows, theCostOfABadgeWithASecondSkillByLevel) {
    struct Case {
        std::optional<int64_t> level;
        int64_t cost;
        int64_t cast;
        int64_t firstLevel, secondLevel;
    };
    const Case cases[] = {
        {std::nullopt, 30, 507, 1, 0},  // absent counts as 1
        {1, 30, 507, 1, 0},
        {0, 31, 507, 0, 0},  // 0 stays 0: one step dearer than level 1
        {14, 17, 507, 14, 0},
        {15, 26, 508, 15, 1},  // the second skill awakes: 16 + 10
        {29, 12, 508, 15, 15},
        {40, 12, 508, 15, 15},  // beyond the highest level: the highest level's cost
    };
    for (const Case& c : cases) {
        const auto info = badgeSkill(badge(1), c.level);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->cost, c.cost) << c.level.value_or(0);
        EXPECT_EQ(info->skill->id(), c.cast) << c.level.value_or(0);
        EXPECT_EQ(info->firstLevel, c.firstLevel) << c.level.value_or(0);
        EXPECT_EQ(info->secondLevel, c.secondLevel) << c.level.value_or(0);
    }
    EXPECT_EQ(highestSkillLevel(badge(1)), 29);
}

TEST_F(skill_rows, aBadgeWithoutASecondSkill) {
    EXPECT_EQ(badgeSkill(badge(2), 1)->cost, 40);
    EXPECT_EQ(badgeSkill(badge(2), 10)->cost, 31);
    EXPECT_EQ(badgeSkill(badge(2), 12)->cost, 31);
    EXPECT_EQ(highestSkillLevel(badge(2)), 10);
    // No row for `skill`: no active skill at all.
    EXPECT_FALSE(badgeSkill(badge(4), 1));
    EXPECT_EQ(highestSkillLevel(badge(4)), 0);
    // No row for `skill2`: printed, and the first skill is cast.
    platform::engine::CapturedLines lines;
    const auto info = badgeSkill(badge(5), 12);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->skill->id(), 511);
    EXPECT_EQ(info->cost, 31);
    EXPECT_TRUE(lines.contains("badge 5 skill2: skill 9998 has no row"));
}

TEST_F(skill_rows, upgradeChanceByGroupAndLevel) {
    EXPECT_EQ(data::skillUpgrade::upgradeChance(2, 1), 100);
    EXPECT_EQ(data::skillUpgrade::upgradeChance(2, 14), 20);  // just below `lvLimit` 15
    EXPECT_FALSE(data::skillUpgrade::upgradeChance(2, 15));   // at it: no row
    EXPECT_EQ(data::skillUpgrade::upgradeChance(3, 9), 20);
    EXPECT_FALSE(data::skillUpgrade::upgradeChance(0, 1));  // magic-stone skills
}

TEST_F(skill_rows, propNumParts) {
    const templateRow& line = *gamedata::row("skill", 507);
    EXPECT_EQ(*propNum(line), (std::vector<std::vector<double>>{{1, 4}, {300}}));
    EXPECT_TRUE(decodePropNum("")->empty());
    platform::engine::CapturedLines lines;
    std::string error;
    EXPECT_FALSE(propNum(*gamedata::row("skill", 508), &error));
    EXPECT_EQ(error, "skill 508 propNum: part \"x\" is not numbers joined by \",\"");
    EXPECT_EQ(lines.lines().size(), 1u);
    EXPECT_TRUE(needsChosenCell("blow"));
    EXPECT_FALSE(needsChosenCell("position"));
}

// A cast reads its rows' fields from the kept record: every field as the named reading gives it,
// and a row changed by `set` read anew (a cast under way keeps the record it holds).
TEST_F(skill_rows, theKeptCastFieldsReadAsTheNamedFieldsAndFollowChanges) {
    templateRow& changed = *data::gametemplate::gameTemplate().find("skill")->find(507);
    ASSERT_TRUE(changed.set("name", Json("fire")));
    ASSERT_TRUE(changed.set("sound", Json("boom")));
    ASSERT_TRUE(changed.set("skillres", Json(1)));
    ASSERT_TRUE(changed.set("skillhurtanimid", Json("12")));
    ASSERT_TRUE(changed.set("blowNum", Json(3)));
    ASSERT_TRUE(changed.set("noMove", Json(1)));
    ASSERT_TRUE(changed.set("specialPng", Json("1p")));
    // 507: every field set; 508: parameters that do not decode; 511: none set.
    for (const int64_t id : {507, 508, 511}) {
        SCOPED_TRACE(id);
        const templateRow& skill = *gamedata::row("skill", id);
        const castFields& kept = castFieldsOf(skill);
        EXPECT_EQ(&castFieldsOf(skill), &kept);  // the second ask decodes nothing
        EXPECT_EQ(kept.name, skill.text("name"));
        EXPECT_EQ(kept.sound, skill.text("sound"));
        EXPECT_EQ(kept.skillres, skill.integer("skillres"));
        EXPECT_EQ(kept.hurtAnim, listtext::toWhole(skill.text("skillhurtanimid")));
        EXPECT_EQ(kept.blowNum, skill.integer("blowNum"));
        EXPECT_EQ(kept.noMove, skill.integer("noMove"));
        EXPECT_EQ(kept.specialPng, specialPngFile(skill));
        std::string why;
        const auto parts = decodePropNum(skill.text("propNum"), &why);
        EXPECT_EQ(kept.parts, parts);
        if (!parts) {
            EXPECT_EQ(kept.fault, why);
        }
    }
    EXPECT_EQ(castFieldsOf(changed).specialPng, "skill/1p.png");
    EXPECT_EQ(castFieldsOf(changed).hurtAnim, 12);
    EXPECT_EQ(castFieldsOf(*gamedata::row("skill", 508)).parts, std::nullopt);

    const std::shared_ptr<const castFields> held = changed.cast;
    ASSERT_TRUE(changed.set("propNum", Json("2;5")));
    ASSERT_TRUE(changed.set("skillhurtanimid", Json("x")));
    EXPECT_EQ(castFieldsOf(changed).parts, (std::vector<std::vector<double>>{{2}, {5}}));
    EXPECT_EQ(castFieldsOf(changed).hurtAnim, std::nullopt);
    EXPECT_EQ(castFieldsOf(changed).name, "fire");
    EXPECT_EQ(held->parts, (std::vector<std::vector<double>>{{1, 4}, {300}}));
}

}  // namespace
