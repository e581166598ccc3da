// The workshop's previews of one material badge: limit-break chance, experience, skill chance and
// gold, over a small set of skills and badges.
#include <gtest/gtest.h>

#include "common/template/data/badge.h"
#include "common/template/data/skill.h"
#include "common/template/data/skillUpgrade.h"
#include "common/template/fixture.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::badge;
using tablesupport::makeRows;

// Main badge 1: water, 3 stars, limit-break group 7, cap 30, skill 101 (group 10, limit 20,
// upgrade group 1) then skill 102 (limit 10, upgrade group 3): total skill maximum 29.
// Main badge 2: one skill 301 (group 30, limit 10, upgrade group 3). Main badge 3: 5 stars,
// group 7.
// Materials: 10 same skill group and element; 11 fire, skill group 30; 12 `skillPercent` 100;
// 13 `skillPercent` -1; 14 an attack bonus; 15 a skill without a row; 16 plain, 2 stars;
// 20-22 of group 7 with 3, 1 and 5 stars; 23 of group 8.
class badgePreview_rules : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        install(makeRows(data::skill::schema(), Json::parse(R"([
                    {"id": 101, "group": 10, "lvLimit": 20, "skillUpgradeGroup": 1},
                    {"id": 102, "group": 11, "lvLimit": 10, "skillUpgradeGroup": 3},
                    {"id": 201, "group": 10, "lvLimit": 20, "skillUpgradeGroup": 1},
                    {"id": 301, "group": 30, "lvLimit": 10, "skillUpgradeGroup": 3}
                ])")),
                makeRows(schema(), Json::parse(R"([
                    {"id": 1, "quality": 3, "factions": 1, "skill": 101, "skill2": 102,
                     "groupId": 7, "growID": "30,1"},
                    {"id": 2, "quality": 2, "factions": 1, "skill": 301, "growID": "20,1"},
                    {"id": 3, "quality": 5, "factions": 1, "skill": 101, "groupId": 7,
                     "growID": "30,1"},
                    {"id": 10, "quality": 2, "factions": 1, "exp": 200, "skill": 201,
                     "growID": "10,1"},
                    {"id": 11, "quality": 1, "factions": 2, "exp": 200, "skill": 301,
                     "growID": "10,1"},
                    {"id": 12, "quality": 2, "skill": 301, "skillPercent": 100, "growID": "10,1"},
                    {"id": 13, "quality": 2, "skill": 301, "skillPercent": -1, "growID": "10,1"},
                    {"id": 14, "quality": 1, "skill": 301, "atkAdd": 20, "growID": "10,1"},
                    {"id": 15, "quality": 1, "skill": 9999, "skillPercent": 100, "growID": "10,1"},
                    {"id": 16, "quality": 2, "skill": 301, "growID": "10,1"},
                    {"id": 20, "quality": 3, "groupId": 7, "growID": "10,1"},
                    {"id": 21, "quality": 1, "groupId": 7, "growID": "10,1"},
                    {"id": 22, "quality": 5, "groupId": 7, "growID": "10,1"},
                    {"id": 23, "quality": 3, "groupId": 8, "growID": "10,1"}
                ])")),
                makeRows(data::skillUpgrade::schema(), Json::parse(R"([
                    {"id": 1, "group": 1, "lv": 1, "percent": 100},
                    {"id": 2, "group": 1, "lv": 2, "percent": 75},
                    {"id": 3, "group": 3, "lv": 1, "percent": 100},
                    {"id": 4, "group": 3, "lv": 9, "percent": 20}
                ])")));
    }
    static const templateRow& badge(int64_t id) { return *gamedata::row("badge", id); }
};

TEST_F(badgePreview_rules, limitBreakChanceByGroupStarsAndBreaks) {
    struct Case {
        int64_t target, breaks, material, chance;
    };
    const Case cases[] = {
        {1, 0, 20, 100},  // equal stars
        {1, 4, 22, 100},  // more stars than the target
        {1, 0, 21, 50},   // two stars short
        {3, 0, 20, 50},
        {3, 0, 21, 20},   // four short: 100 - 100, held at 20
        {1, 5, 20, 0},    // no break left
        {1, 0, 23, 0},    // another group
        {2, 0, 10, 0},    // group 0 on both sides is no group
    };
    for (const Case& c : cases) {
        EXPECT_EQ(limitBreakChance(badge(c.target), c.breaks, badge(c.material)), c.chance)
            << c.target << " " << c.breaks << " " << c.material;
    }
}

TEST_F(badgePreview_rules, materialExpCountsTheElement) {
    EXPECT_DOUBLE_EQ(materialExp(badge(1), badge(10), 1000), 1300);
    EXPECT_DOUBLE_EQ(materialExp(badge(1), badge(11), 1000), 1000);
    // Not rounded here: the preview floors the sum of all materials.
    EXPECT_DOUBLE_EQ(materialExp(badge(1), badge(10), 1), 261.04);
}

TEST_F(badgePreview_rules, skillChanceByMaterialAndLevel) {
    struct Case {
        int64_t target, skillLv, material, chance;
    };
    const Case cases[] = {
        {1, 1, 10, 100},  // same skill group: the table at the first skill's level
        {1, 2, 10, 75},
        {1, 5, 10, 0},    // no row for that level
        {1, 2, 11, 0},    // another skill group, no percent of its own
        {1, 2, 12, 100},  // a fixed percent
        {1, 2, 13, 75},   // -1: the table whatever the group
        {1, 20, 13, 100}, // at the first limit: the second skill at level 1, its upgrade group
        {1, 28, 12, 100},
        {1, 29, 12, 0},   // the second skill at its limit
        {2, 9, 11, 20},   // single skill, same group
        {2, 10, 12, 0},   // the single skill at its limit
        {1, 2, 15, 0},    // the material's skill has no row
        {20, 1, 12, 0},   // the main badge has no skill row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skillChance(badge(c.target), c.skillLv, badge(c.material)), c.chance)
            << c.target << " " << c.skillLv << " " << c.material;
    }
}

TEST_F(badgePreview_rules, materialGoldByRule) {
    struct Case {
        int64_t target;
        mainState main;
        int64_t material, materialLevel, gold;
    };
    const Case cases[] = {
        {1, {0, 1, 10}, 20, 1, 15000},  // same limit-break group, 3 stars
        {1, {5, 1, 10}, 20, 1, 10800},  // all breaks made: priced by level below the cap
        {1, {0, 3, 10}, 10, 1, 4000},   // skill material, 2 stars, skill level 3
        {1, {0, 21, 10}, 10, 1, 3000},  // the second skill shown, at its level 2
        {1, {0, 29, 10}, 10, 1, 10800}, // skills at the top: priced by level
        {1, {0, 1, 10}, 14, 1, 7000},   // bonus material, 1 star
        {1, {0, 1, 30}, 16, 1, 11200},  // at the level cap, 2 stars
        {1, {1, 1, 30}, 16, 4, 33200},  // one break raises the cap to 35
        {2, {0, 10, 5}, 12, 2, 6600},   // single skill used up: a fixed percent no longer counts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(materialGold(badge(c.target), c.main, badge(c.material), c.materialLevel), c.gold)
            << c.target << " " << c.main.skillLv << " " << c.material;
    }
}

}  // namespace
