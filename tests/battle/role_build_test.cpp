// Building the sides: slots and ids, starting HP, skill costs, goddesses and their buffs, monster
// drops, hit points and animation timings, and the passives a badge brings.
#include <gtest/gtest.h>

#include "battle/battleTables.h"
#include "battle/core.h"
#include "battle/coreFixture.h"
#include "battle/role.h"
#include "platform/engine/console.h"

namespace core = battle::core;
namespace role = battle::role;
using support::badgeEntry;
using support::monsterEntry;
using support::sideOf;

namespace {

// Builds single sides through role::initTeam() against a small battle kept in holder. Each build()
// replaces that battle, so the counter for monster ids starts afresh, and a test that builds two
// sides does not have them in the same battle.
class role_build : public support::BattleFixture {
protected:
    // Side `id` built alone from a description.
    role::team build(const role::teamData& data, int64_t id = 1) {
        holder =
            support::makeBattle(sideOf({badgeEntry(1, 1, 10)}), sideOf({monsterEntry(2001, 10)}));
        return role::initTeam(*holder, data, id);
    }
    // Changes one field of the badge inside the entry and leaves the rest as badgeEntry() made it.
    static Json badgeWith(int64_t id, int64_t tid, const char* field, Json value) {
        Json entry = badgeEntry(id, tid, 10);
        entry["badge"][field] = std::move(value);
        return entry;
    }
    static Json goddess(int64_t tid, int64_t clubExp = 0, Json powers = Json::array()) {
        return Json{{"tid", tid}, {"clubExp", clubExp}, {"equipList", std::move(powers)}};
    }
    std::shared_ptr<core::battleField> holder;
};

// An empty slot keeps its place: three fighters are counted, slot 3 is null, and the badge behind
// it still has view position 4. On side 2 the view positions start at 11.
TEST_F(role_build, slotsIdsAndViewPositions) {
    Json own = monsterEntry(2002, 10);
    // A monster entry that brings its own id, to see whether it disturbs the numbering of its
    // neighbours.
    own["id"] = -77;
    role::team one = build(
        sideOf({badgeEntry(5, 1, 10), badgeEntry(6, 2, 10), std::nullopt, badgeEntry(8, 3, 10)}));
    EXPECT_EQ(one.roleCount, 3);
    EXPECT_EQ(role::slot(one, 3), nullptr);
    EXPECT_EQ(role::slot(one, 4)->viewPos, 4);
    EXPECT_EQ(role::slot(one, 4)->pos, 8);  // a badge stands at its own id
    const int64_t counter = holder->monsterId;
    role::team two = build(sideOf({monsterEntry(2001, 10), own, monsterEntry(2003, 10)}), 2);
    std::vector<int64_t> ids;
    std::vector<int> views;
    std::vector<int64_t> positions;
    for (int i = 1; i <= 3; ++i) {
        ids.push_back(role::slot(two, i)->id);
        views.push_back(role::slot(two, i)->viewPos);
        positions.push_back(role::slot(two, i)->pos);
    }
    // The battle's own monster was -2; the counter moves on for the entry that keeps its id.
    EXPECT_EQ(counter, -2);
    // Counting down from -2, the first monster gets -3. The second keeps -77 but still uses up -4,
    // so the third gets -5.
    EXPECT_EQ(ids, (std::vector<int64_t>{-3, -77, -5}));
    EXPECT_EQ(views, (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(positions, (std::vector<int64_t>{11, 12, 13}));  // a monster stands on its slot
}

// A starting HP of 0 is a real value and must not fall back to full HP, which is 10 here. Only -1
// or a missing field does that. Despite its name, noInitHp is true when a starting HP was given.
TEST_F(role_build, startingHpOfZeroCountsOnlyMinusOneMeansNone) {
    struct Case {
        Json initHp;
        double hp;
        bool given;
    };
    const Case cases[] = {{0, 0, true}, {35, 35, true}, {-1, 10, false}, {nullptr, 10, false}};
    for (const Case& c : cases) {
        Json entry = badgeEntry(5, 1, 10);
        // A null in the table stands for leaving the field out of the entry altogether.
        if (!c.initHp.is_null()) entry["initHp"] = c.initHp;
        role::team side = build(sideOf({entry}));
        EXPECT_EQ(role::slot(side, 1)->hp, c.hp) << c.initHp;
        EXPECT_EQ(role::slot(side, 1)->noInitHp, c.given) << c.initHp;
    }
}

// The battle scene reads a badge fighter's member entry (the owner's photo and name): the start's
// own side hands its entries over to the fighters, a description read in place copies them, and
// either way the fighter holds the whole entry and is built from it.
TEST_F(role_build, aBadgeFighterHoldsItsMemberEntry) {
    Json entry = badgeEntry(5, 2, 10);
    entry["owner"] = Json{{"name", "ann"}, {"photo", 3}};
    entry["initHp"] = 7;
    auto bf = support::makeBattle(sideOf({entry}), sideOf({monsterEntry(2001, 10)}));
    ASSERT_NE(bf, nullptr);
    role::team inPlace = build(sideOf({entry}));
    // The first fighter comes from the start's own side and the second from build(), and both have
    // to pass the same checks.
    for (const role::battleRole* fighter : {role::slot(bf->team1, 1), role::slot(inPlace, 1)}) {
        ASSERT_NE(fighter, nullptr);
        EXPECT_EQ(fighter->userInfo, entry);
        EXPECT_EQ(fighter->owner, entry["owner"]);
        EXPECT_EQ(fighter->id, 5);
        EXPECT_EQ(fighter->tid, 2);
        EXPECT_EQ(fighter->hp, 7);
    }
}

// Below the limit a level costs one step less than the one before: level 4 is 100 - 3 x 5 = 85.
// From the limit on the second skill takes over, and its cost comes on top of the first one's at
// the limit: level 12 is (100 - 9 x 5) + 100 - 2 x 5 = 145.
TEST_F(role_build, skillCostsByLevel) {
    struct Case {
        int64_t tid;
        Json level;
        double cost;
        int64_t skill;
    };
    const Case cases[] = {
        // 100 / 5 / level limit 10 on both rows
        {1, 1, 100, 101},
        {1, 4, 85, 101},
        {1, 0, 105, 101},
        {1, 9, 60, 101},
        {1, 10, 155, 102},
        {1, 12, 145, 102},
        {6, 12, 55, 103},        // no second skill
        {1, nullptr, 100, 101},  // absent counts as 1
        // 30 / 1 / 15 and 10 / 1 / 15
        {9, 1, 30, 104},
        {9, 14, 17, 104},
        {9, 15, 26, 105},
        {9, 29, 12, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tid) + " at " + c.level.dump());
        // For the case with nullptr the field is present and holds null, which is read as level 1.
        role::team side = build(sideOf({badgeWith(5, c.tid, "skillLv", c.level)}));
        const role::battleRole& fighter = *role::slot(side, 1);
        EXPECT_EQ(fighter.spMax, c.cost);
        // The fighter holds one skill, the one its level has reached, and not both; the index
        // below relies on it.
        ASSERT_EQ(fighter.skillList.size(), 1u);
        EXPECT_EQ(fighter.skillList[0].id, c.skill);
        EXPECT_EQ(fighter.skillList[0].spNeed, c.cost);
    }
}

// The fighter is still built, with no skill and a cost of 0. So skillList can be empty, and
// reading its first entry needs a fighter known to have a skill.
TEST_F(role_build, aMissingFirstSkillLeavesTheFighterUnableToCast) {
    platform::engine::CapturedLines out;
    role::team side = build(sideOf({badgeEntry(5, 7, 10)}));
    EXPECT_TRUE(role::slot(side, 1)->skillList.empty());
    EXPECT_EQ(role::slot(side, 1)->spMax, 0);
    EXPECT_TRUE(out.contains("cannot cast"));
}

// Two goddesses with the same preference give one double buff, taken from the first; with
// different preferences each gives its single buff, in slot order. The space level chooses the
// base buff and is open as soon as one goddess is present, even one without buffs of her own.
TEST_F(role_build, goddessBuffsNamesAndSpaceLevel) {
    struct Case {
        const char* name;
        std::vector<Json> goddesses;
        std::vector<int64_t> hostBuff;
        std::string hostBuffName;
        bool open;
        std::optional<int64_t> baseBuff;
    };
    const Case cases[] = {
        {"same preference: goddess 1's double buff",
         {goddess(1), goddess(2)},
         {3006},
         "buff3006",
         true,
         3011},
        {"different preferences: both single buffs",
         {goddess(1), goddess(3)},
         {3001, 3003},
         "buff3001 + buff3003",
         true,
         3011},
        {"none", {}, {}, "无技能", false, std::nullopt},
        {"only the second slot", {Json(), goddess(3)}, {3003}, "buff3003", true, 3011},
        {"a role without buffs", {goddess(4)}, {}, "无技能", true, 3011},
        {"the larger space level counts",
         {goddess(1, 100), goddess(3, 300)},
         {3001, 3003},
         "buff3001 + buff3003",
         true,
         3013},
        {"a bad template counts as template 1",
         {goddess(99), goddess(2)},
         {3006},
         "buff3006",
         true,
         3011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        role::teamData data = sideOf({badgeEntry(5, 1, 10)});
        data.slaveList = c.goddesses;
        role::team side = build(data);
        EXPECT_EQ(side.hostBuff, c.hostBuff);
        EXPECT_EQ(side.hostBuffName, c.hostBuffName);
        EXPECT_EQ(side.hostSkillOpen, c.open);
        EXPECT_EQ(side.hostBaseBuff, c.baseBuff);
        // All goddesses share one fixed id, so the id cannot tell two of them apart.
        for (const role::goddess& g : side.slaveList) {
            EXPECT_EQ(g.id, role::goddessId);
            EXPECT_EQ(g.factions, 0);
            EXPECT_EQ(g.teamId, 1);
        }
    }
}

// Of the five entries two are usable. The null, the unknown wish and the level without a passive
// are left out and leave no gap, so the passives, the joined name and the name list hold the same
// two in the same order.
TEST_F(role_build, goddessWishPowers) {
    role::teamData data = sideOf({badgeEntry(5, 1, 10)});
    // Set up before the build, since the messages about skipped wishes are printed while the side
    // is being made.
    platform::engine::CapturedLines out;
    data.slaveList = {
        goddess(1, 0,
                Json::array({Json{{"tid", 3}, {"lv", 1}}, nullptr, Json{{"tid", 3}, {"lv", 10}},
                             Json{{"tid", 42}, {"lv", 1}}, Json{{"tid", 1}, {"lv", 11}}})),
        goddess(2)};
    role::team side = build(data);
    const role::goddess& first = side.slaveList[0];
    EXPECT_EQ(first.initPassive, (std::vector<int64_t>{6020, 6029}));
    EXPECT_EQ(first.skillName, "wish3 LV.1 & wish3 LV.10");
    ASSERT_EQ(first.skillnameList.size(), 2u);
    EXPECT_EQ(first.skillnameList[1].desc, "power 6029");
    EXPECT_TRUE(out.contains("wish 42 has no row, skipped"));
    EXPECT_TRUE(out.contains("wish 1 has no passive at level 11, skipped"));
    // A goddess without powers still gets one entry with a placeholder name and an empty
    // description, so the list is not empty for whoever shows it.
    const role::goddess& second = side.slaveList[1];
    EXPECT_EQ(second.skillName, "未启用魔力祝福");
    ASSERT_EQ(second.skillnameList.size(), 1u);
    EXPECT_EQ(second.skillnameList[0].name, "未启用魔力祝福");
    EXPECT_EQ(second.skillnameList[0].desc, "");
}

// The drops are kept in the order of their types, 1 to 4, each with its own item and number. A
// monster without drops ends with an empty list and both chances at 0.
TEST_F(role_build, monsterDropsInTheirOrderWithTheCombinedChance) {
    role::team side =
        build(sideOf({monsterEntry(2005, 10), monsterEntry(2006, 10), monsterEntry(2001, 10)}), 2);
    const role::battleRole& two = *role::slot(side, 1);
    std::vector<int64_t> types;
    for (const role::battleDrop& drop : two.dropItemList) types.push_back(drop.type);
    EXPECT_EQ(types, (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(two.dropItemList[2].num, 3);
    EXPECT_EQ(two.dropItemList[2].tid, 801);
    EXPECT_EQ(two.dropPercent, 47);
    EXPECT_EQ(two.dropPercentMax, 55);
    EXPECT_EQ(role::slot(side, 2)->dropPercent, 44);
    EXPECT_EQ(role::slot(side, 3)->dropPercent, 0);
    EXPECT_EQ(role::slot(side, 3)->dropPercentMax, 0);
    EXPECT_TRUE(role::slot(side, 3)->dropItemList.empty());
}

TEST_F(role_build, badgePassivesWornPiecesFirstThenTheTemplates) {
    platform::engine::CapturedLines out;
    // The list mixes a usable piece, an empty place written as 0, a piece whose passive has no row
    // and a piece that has no row itself.
    Json entry = badgeWith(5, 10, "equipList", Json::array({301, 0, 302, 999}));
    role::team side = build(sideOf({entry}));
    // The worn piece's passive 4 stands before the template's 3. The entries that could not be
    // resolved add nothing, and the fighter is built all the same.
    EXPECT_EQ(role::slot(side, 1)->initPassive, (std::vector<int64_t>{4, 3}));
    EXPECT_TRUE(out.contains("equipment 302 names passive 9998, which has no row, skipped"));
    EXPECT_TRUE(out.contains("equipment 999 has no row, skipped"));
}

// The text lists frame and hit count pairs and closes with the last frame, at 24 frames a second.
// Each time is the gap since the point before: in "6,1|13,1|25" these are 6, 7 and 12 frames. cnt
// is the running total and current the point's own hits, so "4,2|10,3|12" gives 2 and then 5.
TEST_F(role_build, hitPointTexts) {
    struct Case {
        const char* text;
        std::vector<role::atkPoint> points;
    };
    const Case cases[] = {
        {"6,1|13,1|25", {{0.25, 1, 1}, {7.0 / 24, 2, 1}, {0.5, 99999, -1}}},
        {"7", {{7.0 / 24, 99999, -1}}},
        {"4,2|10,3|12", {{4.0 / 24, 2, 2}, {0.25, 5, 3}, {2.0 / 24, 99999, -1}}},
        {"x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<role::atkPoint> points = role::getAtkPointList(c.text);
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            // Times come from dividing by 24, which is not exact in binary, so they are compared
            // with a small tolerance.
            EXPECT_NEAR(points[i].frame, c.points[i].frame, 1e-12) << i;
            EXPECT_EQ(points[i].cnt, c.points[i].cnt) << i;
            EXPECT_EQ(points[i].current, c.points[i].current) << i;
        }
    }
}

// For a badge the time after the hit is the whole animation less the time before it: the skill
// runs 40 frames with 10 in front, which leaves 30 / 24 of a second.
TEST_F(role_build, animationTimings) {
    role::team badges = build(sideOf({badgeEntry(5, 1, 10)}));
    const role::battleRole& badge = *role::slot(badges, 1);
    EXPECT_DOUBLE_EQ(badge.runTime, 0.25);
    EXPECT_DOUBLE_EQ(badge.hurtTime, 2.0 / 24);
    EXPECT_DOUBLE_EQ(badge.preAtkTime, 0.25);
    EXPECT_DOUBLE_EQ(badge.endAtkTime, 1.25 - 0.25);
    EXPECT_DOUBLE_EQ(badge.preSkillTime, 10.0 / 24);
    EXPECT_DOUBLE_EQ(badge.endSkillTime, 40.0 / 24 - 10.0 / 24);
    EXPECT_EQ(badge.skillReleaseNum, 2);
    EXPECT_EQ(badge.atkPointList.size(), 3u);
    EXPECT_EQ(badge.hurtAnim, (std::vector<int64_t>{2035, 2036}));
    EXPECT_EQ(badge.anim, "animation_b_001");

    role::team monsters = build(sideOf({monsterEntry(2001, 10), monsterEntry(2002, 10)}), 2);
    const role::battleRole& monster = *role::slot(monsters, 1);
    EXPECT_DOUBLE_EQ(monster.runTime, 0.275);
    EXPECT_DOUBLE_EQ(monster.hurtTime, 0.05);
    EXPECT_DOUBLE_EQ(monster.preAtkTime, 0.35);
    EXPECT_DOUBLE_EQ(monster.endAtkTime, 0.05);
    EXPECT_DOUBLE_EQ(monster.endSkillTime, 0.05);
    EXPECT_DOUBLE_EQ(monster.preSkillTime, 0.35);
    ASSERT_EQ(monster.atkPointList.size(), 1u);
    // A monster has a single point whose count is 9999, not the 99999 that closes a list read from
    // a text.
    EXPECT_EQ(monster.atkPointList[0].cnt, 9999);
    ASSERT_EQ(monster.skillPointList.size(), 1u);
    EXPECT_EQ(monster.skillPointList[0].current, -1);
    // The second monster differs from the first only in this check, which shows that the time
    // before a skill is not one fixed value for all monsters.
    EXPECT_DOUBLE_EQ(role::slot(monsters, 2)->preSkillTime, 0.5);
    EXPECT_EQ(monster.hurtAnim, (std::vector<int64_t>{2035}));
    ASSERT_EQ(monster.skillList.size(), 1u);
    EXPECT_EQ(monster.skillList[0].id, 201);
    EXPECT_EQ(monster.skillList[0].release, 1);
    EXPECT_EQ(monster.skillList[0].parms, (std::vector<double>{30}));
    EXPECT_EQ(monster.actionRound, 2);
    EXPECT_EQ(monster.gold, 100);
}

// The stone in slot 1 becomes funcSkill and the later ones go to normalSkill. The 0 in slot 2 is
// an empty place and is passed over, so slot 3 gives the first normal skill.
TEST_F(role_build, magicStoneSkillsOfASideRecord) {
    std::vector<role::animEntry> anims;
    const role::playerSkills skills =
        role::initPlayer(Json{{"stoneList", Json::array({1, 0, 2, 2})}, {"initMp", 4}}, 3, &anims);
    // funcSkill may be missing, so this has to hold before it is dereferenced.
    ASSERT_TRUE(skills.funcSkill);
    EXPECT_EQ(skills.funcSkill->id, 150);
    EXPECT_EQ(skills.funcSkill->factions, 2);
    ASSERT_EQ(skills.normalSkill.size(), 1u);  // slot 4 is beyond the slots in use
    EXPECT_EQ(skills.normalSkill[0].id, 151);
    EXPECT_TRUE(skills.selfEffect);
    EXPECT_EQ(skills.point, 4);
    EXPECT_EQ(skills.skillname, "stoneA&stoneB");
    // The animation list is filled through the pointer, with one entry for each skill taken and
    // none for the empty slot or for slot 4.
    ASSERT_EQ(anims.size(), 2u);
    EXPECT_EQ(anims[1].type, 3);
    EXPECT_EQ(anims[1].id, 151);
}

// Group 12 at level 2 is skill 105, the one template 9 reaches at its level limit in the cost
// test. A level without a row gives -1, which the caller has to tell from a real id.
TEST_F(role_build, skillOfGroupAndLevel) {
    EXPECT_EQ(role::getSkillByIdAndLv(12, 2), 105);
    EXPECT_EQ(role::getSkillByIdAndLv(12, 3), -1);
}

}  // namespace
