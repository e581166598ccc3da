/*
 * Checks how a monster row's packed text fields are decoded and how the results are used for drop
 * draws, skill choice, second-level bonuses and the gold of a hit. Pure rules run on values built
 * by hand; the others read rows installed by the fixture. Decoded results are kept with a row
 * until it changes, so two tests alter a row through `set` and ask again. A list that does not
 * decode yields no usable value and prints a line naming table, row and field, which some tests
 * capture.
 */
#include "common/template/data/battleMonster.h"

#include <gtest/gtest.h>

#include <tuple>

#include "common/template/fixture.h"
#include "platform/engine/console.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::battleMonster;
using tablesupport::makeRows;

// Builds drops that differ only in percent; kind, id and count are fixed because the chance and
// the draw depend on the percents alone.
std::vector<dropEntry> percents(std::initializer_list<int64_t> values) {
    std::vector<dropEntry> entries;
    for (const int64_t percent : values) entries.push_back({dropItem, 1, 1, percent});
    return entries;
}

// The chance that nothing drops is multiplied up entry by entry and rounded up to two decimals
// after each one; the result is 100 minus that. For three entries of 1 percent this gives 1,
// whereas rounding only at the end would take 0.970299 to 0.98 and give 2.
TEST(battleMonster_decode, combinedChanceRoundsTheKeptChanceUpAtEachStep) {
    struct Case {
        std::initializer_list<int64_t> percents;
        int64_t chance;
    };
    const Case cases[] = {
        {{15, 10, 25}, 42},  // P 0.85, 0.765 up to 0.77, 0.5775 up to 0.58
        {{25}, 25},         {{}, 0},        {{100}, 100},
        {{100, 30}, 100},   {{50, 50}, 75}, {{1, 1, 1}, 1},  // rounding up keeps P at 0.99
        {{0}, 0},           {{33, 33}, 55},                  // 0.67, 0.4489 up to 0.45
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combinedChance(percents(c.percents)), c.chance)
            << ::testing::PrintToString(std::vector<int64_t>(c.percents));
    }
}

// Percents act as consecutive ranges of a draw that starts at 1: here 1-15, 16-25 and 26-50. The
// result is an index into the entries, and an empty list has none.
TEST(battleMonster_decode, aDropDrawWalksThePercents) {
    const auto entries = percents({15, 10, 25});
    EXPECT_EQ(pickDrop(entries, 1), 0u);
    EXPECT_EQ(pickDrop(entries, 15), 0u);
    EXPECT_EQ(pickDrop(entries, 16), 1u);
    EXPECT_EQ(pickDrop(entries, 26), 2u);
    EXPECT_EQ(pickDrop(entries, 50), 2u);
    EXPECT_FALSE(pickDrop({}, 1));
}

// Row 24 is well formed, 40 has a skill without parameters and 50 leaves every list out. Rows 60
// and 61 hold lists that do not decode, so asking for them prints faults.
class battleMonster_rows : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        install(makeRows(schema(), Json::parse(R"([
            {"id": 24, "dropBadge": "1002,10", "dropItem": "505,15", "dropFragment": "1,2,15",
             "dropEquip": "501,1,25", "skill_list": "7001,9999,1,1,30;7002,2,2,2,50;9022,1,3,1",
             "passive": "1001;3001", "mpDrop": "5;40", "hp": 20, "atk": 5, "def": 3,
             "img": "073", "quality": 5},
            {"id": 40, "skill_list": "7001,9999,1,1", "mpDrop": "3;30"},
            {"id": 50},
            {"id": 60, "dropEquip": "501,1", "skill_list": "7001,1,1", "mpDrop": "3",
             "passive": "1;x"},
            {"id": 61, "dropItem": "505,150", "dropEquip": "501,1,25|50x,1,25"}
        ])")));
    }
    const templateRow& row(int64_t id) { return *gamedata::row("battleMonster", id); }
};

TEST_F(battleMonster_rows, theDropListTakesTheFourFieldsInOrder) {
    const auto list = decodeDropList(row(24));
    ASSERT_TRUE(list);
    // Badge and item entries carry only an id and a percent and get count 1. Fragment and equip
    // entries state their count between the two.
    EXPECT_EQ(list->entries, (std::vector<dropEntry>{{dropBadge, 1002, 1, 10},
                                                     {dropItem, 505, 1, 15},
                                                     {dropFragment, 1, 2, 15},
                                                     {dropEquip, 501, 1, 25}}));
    // The plain sum of the percents, 10 + 15 + 15 + 25.
    EXPECT_EQ(list->weightTotal, 65);
    EXPECT_EQ(list->combinedChance,
              50);  // 0.9, 0.765 up to 0.77, 0.6545 up to 0.66, 0.495 up to 0.5
    const auto empty = decodeDropList(row(50));
    // A row without drops decodes to an empty list, which is distinct from the missing result of a
    // faulty row.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->entries.empty());
    EXPECT_EQ(empty->weightTotal, 0);
    EXPECT_EQ(empty->combinedChance, 0);
    EXPECT_EQ(equipIds(row(24)), (std::vector<int64_t>{501}));
}

TEST_F(battleMonster_rows, theKeptDropListReadsAsTheDecodedOneAndFollowsChanges) {
    // The row is fetched through the table itself because it has to be changed; `gamedata::row` is
    // used for reading only.
    templateRow& monster = *data::gametemplate::gameTemplate().find("battleMonster")->find(24);
    const dropList* kept = dropListOf(monster);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->entries, decodeDropList(monster)->entries);
    EXPECT_EQ(dropListOf(monster), kept);  // the second ask decodes nothing
    ASSERT_TRUE(monster.set("dropItem", Json("505,40")));
    // The pointer must be asked for again after `set`, since the kept list belongs to the old
    // field values.
    kept = dropListOf(monster);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->entries[1], (dropEntry{dropItem, 505, 1, 40}));
    // The item's percent goes from 15 to 40, so the total rises from 65 to 90.
    EXPECT_EQ(kept->weightTotal, 90);
    EXPECT_EQ(kept->combinedChance, decodeDropList(monster)->combinedChance);
    // A row that does not decode gives nothing at every ask, its fault printed each time.
    platform::engine::CapturedLines lines;
    // Row 61 has faults in two fields, but decoding stops at `dropItem`, the earlier one, so each
    // ask prints a single line.
    EXPECT_FALSE(dropListOf(row(61)));
    EXPECT_FALSE(dropListOf(row(61)));
    EXPECT_EQ(lines.lines().size(), 2u) << lines.joined();
}

TEST_F(battleMonster_rows, theKeptSetUpFieldsReadAsTheNamedFieldsAndFollowChanges) {
    // These fields are absent from the installed row 24; setting them first gives the comparison
    // below real values instead of defaults.
    templateRow& changed = *data::gametemplate::gameTemplate().find("battleMonster")->find(24);
    ASSERT_TRUE(changed.set("name", Json("slime")));
    ASSERT_TRUE(changed.set("hrtanimid", Json("12")));
    ASSERT_TRUE(changed.set("skillhurtanimid", Json("x")));
    ASSERT_TRUE(changed.set("gold", Json(7)));
    ASSERT_TRUE(changed.set("factions", Json(3)));
    ASSERT_TRUE(changed.set("shp", Json(120)));
    ASSERT_TRUE(changed.set("growId", Json(3)));
    // 24: every field set; 50: none; 60: lists that do not decode.
    for (const int64_t id : {24, 50, 60}) {
        SCOPED_TRACE(id);
        const templateRow& monster = row(id);
        const setUpFields& kept = setUpFieldsOf(monster);
        EXPECT_EQ(&setUpFieldsOf(monster), &kept);  // the second ask decodes nothing
        EXPECT_EQ(kept.attackRound, monster.integer("attack_round"));
        EXPECT_EQ(kept.gold, monster.number("gold"));
        EXPECT_EQ(kept.name, monster.text("name"));
        EXPECT_EQ(kept.circleIcon, circleIconFile(monster));
        EXPECT_EQ(kept.figure, figureFile(monster));
        EXPECT_EQ(kept.scale, monster.text("scale"));
        EXPECT_EQ(kept.factions, monster.integer("factions"));
        EXPECT_EQ(std::tie(kept.baseHp, kept.baseAtk, kept.baseDef, kept.growId),
                  std::make_tuple(monster.number("shp"), monster.number("satk"),
                                  monster.number("sdef"), monster.integer("growId")));
        // Levels 0 and 1 lie at or below the point where the bonus starts and 4 above it; the
        // overload on the row and the one on the kept fields must agree on each.
        for (const int64_t lv2 : {0, 1, 4}) {
            const secondLevelBonus named = bonusOf(monster, lv2);
            const secondLevelBonus typed = bonusOf(kept, lv2);
            EXPECT_EQ(std::tie(typed.hp, typed.atk, typed.def),
                      std::tie(named.hp, named.atk, named.def));
        }
        // Row 60's skill and passive lists are faulty, and the named readings below print that;
        // the capture collects those lines.
        platform::engine::CapturedLines lines;
        const auto skills = skillList(monster);
        // A faulty list must be missing in both readings, not empty in one of them. The assertion
        // also guards the dereferences that follow.
        ASSERT_EQ(kept.skills.has_value(), skills.has_value());
        if (skills) {
            ASSERT_EQ(kept.skills->size(), skills->size());
            for (std::size_t i = 0; i < skills->size(); ++i) {
                EXPECT_EQ((*kept.skills)[i].id, (*skills)[i].id);
                EXPECT_EQ((*kept.skills)[i].parms, (*skills)[i].parms);
            }
        }
        EXPECT_EQ(kept.passives, passives(monster));
    }
    // Everything read through this reference is read before the next `set`, after which the fields
    // are decoded anew and have to be asked for again.
    const setUpFields& before = setUpFieldsOf(changed);
    // The text "12" is read as a number, while a text that is no number falls back to 0 without
    // spoiling the other fields.
    EXPECT_EQ(before.hurtAnim, 12);
    EXPECT_EQ(before.skillHurtAnim, 0);  // not a whole number
    EXPECT_EQ(before.passives, (std::vector<int64_t>{1001, 3001}));
    ASSERT_TRUE(changed.set("passive", Json("7")));
    EXPECT_EQ(setUpFieldsOf(changed).passives, (std::vector<int64_t>{7}));
    EXPECT_EQ(setUpFieldsOf(changed).name, "slime");
}

TEST_F(battleMonster_rows, skillEntriesKeepTheirOrderAndParameters) {
    // Each entry is id, limit, release stage and condition type, followed by any parameters;
    // `releaseCnt` is not in the text and starts at 0.
    const auto entries = skillList(row(24));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].id, 7001);
    EXPECT_EQ((*entries)[0].limit, 9999);
    EXPECT_EQ((*entries)[0].release, releaseOnAttackTurn);
    EXPECT_EQ((*entries)[0].condType, condChance);
    EXPECT_EQ((*entries)[0].parms, (std::vector<double>{30}));
    EXPECT_EQ((*entries)[1].condType, condLowHp);
    EXPECT_EQ((*entries)[0].releaseCnt, 0);
    // Four numbers: no parameters, and a condition without its parameter never holds.
    const auto bare = skillList(row(40));
    ASSERT_TRUE(bare);
    ASSERT_EQ(bare->size(), 1u);
    EXPECT_TRUE((*bare)[0].parms.empty());
    EXPECT_FALSE(conditionHolds((*bare)[0], {1, 0, 1}));
    EXPECT_TRUE(skillList(row(50))->empty());

    // This is a copy, so raising its count leaves the decoded list alone. A skill is eligible only
    // at its own release stage and while its count is below the limit: at limit 1, one release
    // uses it up.
    skillEntry limited = (*entries)[2];  // limit 1 at stage 3
    EXPECT_TRUE(eligible(limited, 3));
    EXPECT_FALSE(eligible(limited, 1));
    limited.releaseCnt = 1;
    EXPECT_FALSE(eligible(limited, 3));
}

TEST(battleMonster_decode, skillConditions) {
    struct Case {
        int64_t code;
        double parameter;
        conditionInputs inputs;  // draw, HP percent, living allies
        bool holds;
    };
    // All three comparisons are strict: draw below the parameter, HP percent below it, living
    // allies below it. The monster counts among the allies, so a parameter of 2 means it stands
    // alone. An unknown code never holds.
    const Case cases[] = {
        {condChance, 100, {99, 100, 1}, true},
        {condChance, 100, {100, 100, 1}, false},  // every draw but 100
        {condChance, 0, {1, 100, 1}, false},      // never
        {condChance, 30, {29, 100, 1}, true},
        {condChance, 30, {30, 100, 1}, false},
        {condLowHp, 30, {0, 29.5, 1}, true},
        {condLowHp, 30, {0, 30, 1}, false},
        {condFewAllies, 2, {0, 100, 1}, true},  // the monster alone
        {condFewAllies, 2, {0, 100, 2}, false},
        {9, 100, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        skillEntry entry;
        entry.condType = c.code;
        entry.parms = {c.parameter};
        EXPECT_EQ(conditionHolds(entry, c.inputs), c.holds)
            << c.code << " " << c.parameter << " " << c.inputs.draw << " " << c.inputs.hpPercent;
    }
}

TEST_F(battleMonster_rows, faultyListsNameTableRowAndField) {
    platform::engine::CapturedLines lines;
    std::string error;
    EXPECT_FALSE(decodeDropList(row(60), &error));
    EXPECT_EQ(error, "battleMonster 60 dropEquip: entry 1 holds 2 numbers, 3 wanted");
    EXPECT_FALSE(decodeDropList(row(61), &error));
    // `dropItem` is decoded before `dropEquip`, so its percent is the fault reported although the
    // equip list is faulty as well.
    EXPECT_EQ(error, "battleMonster 61 dropItem: entry 1: percent 150 is outside 0-100");
    EXPECT_FALSE(skillList(row(60), &error));
    EXPECT_EQ(error, "battleMonster 60 skill_list: entry 1 holds 3 numbers, at least 4 wanted");
    EXPECT_FALSE(mpDrop(row(60), &error));
    EXPECT_EQ(error, "battleMonster 60 mpDrop: 1 numbers, a count and a percent wanted");
    EXPECT_FALSE(passives(row(60), &error));
    EXPECT_EQ(error, "battleMonster 60 passive: \"x\" is not a whole number");
    // `equipIds` reads only `dropEquip`. One bad entry discards the whole list, including the
    // valid 501 before it.
    EXPECT_TRUE(equipIds(row(61)).empty());
    EXPECT_EQ(lines.lines().back(),
              "battleMonster 61 dropEquip: entry 2: \"50x\" is not a whole number");
    // Six faulty reads give six lines: filling the caller's error text does not replace the
    // printing.
    EXPECT_EQ(lines.lines().size(), 6u);  // every fault printed
}

TEST(battleMonster_decode, skillEntryNumbersMustBeWholeNumbersWithin2To53) {
    // The three texts fail for different reasons: a whole number that is too large, a fraction,
    // and a negative number out of range. Up to 2^53 a double holds every whole number exactly.
    for (const char* text : {"7001,1e300,1,1", "7001,9999,1.5,1", "-1e19,1,1,1"}) {
        std::string why;
        EXPECT_FALSE(decodeSkillList(text, &why)) << text;
        EXPECT_NE(why.find("is not a whole number within 2^53"), std::string::npos) << why;
    }
    // Parameters after the fourth value stay numbers as they are.
    EXPECT_EQ((*decodeSkillList("7001,1,1,1,1e300"))[0].parms, (std::vector<double>{1e300}));
}

TEST_F(battleMonster_rows, passivesMpDropAndTheSecondLevel) {
    EXPECT_EQ(*passives(row(24)), (std::vector<int64_t>{1001, 3001}));
    EXPECT_TRUE(passives(row(50))->empty());
    EXPECT_EQ(*mpDrop(row(24)), (mpDropValue{5, 40}));
    const secondLevelBonus none = bonusOf(row(24), 1);
    EXPECT_EQ(none.hp + none.atk + none.def, 0);
    // The bonus is the row's value times the level less one, so level 3 doubles 20, 5 and 3.
    const secondLevelBonus three = bonusOf(row(24), 3);
    EXPECT_EQ(three.hp, 40);
    EXPECT_EQ(three.atk, 10);
    EXPECT_EQ(three.def, 6);
    EXPECT_EQ(figureFile(row(24)), "Image/icon_npc_073.png");  // the leading zero stays
    EXPECT_EQ(gradeFrameFile(row(24)), "Image/icon_charm_5.png");
}

TEST(battleMonster_decode, goldOfAHit) {
    struct Case {
        int64_t level, gold, damage, maxHp, capLeft, paid;
    };
    // The pay is gold × (1 + 0.02 × level) × damage / max HP, with damage held at max HP, rounded
    // up and then held at what is left of the cap. At level 10, 300 gold would pay 360, but a rest
    // of 50 pays 50. In the last case the exact result is already whole, so rounding must add
    // nothing.
    const Case cases[] = {
        {1, 100, 1000, 1000, 500, 102},  // 1.02 x 100, not the 103 a binary fraction would give
        {50, 100, 500, 1000, 500, 100},  // twice the gold, half the HP
        {1, 100, 5000, 1000, 500, 102},  // damage beyond the HP pays the full share
        {1, 100, 1, 1000, 500, 1},       // a scratch still pays one
        {10, 300, 1000, 1000, 50, 50},   // the cap's rest
        {10, 300, 1000, 1000, 0, 0},     // a spent cap (or 0) pays nothing
        {10, 300, 0, 1000, 500, 0},
        // Products past 64 bits are worked wider, to the same rounding.
        {1, 1000000000000, 1000000000, 1000000000, 2000000000000, 1020000000000},
        {1, 1000000000000, 1000000001, 3000000000, 2000000000000, 340000000340},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(goldForHit(c.level, c.gold, c.damage, c.maxHp, c.capLeft), c.paid)
            << c.level << " " << c.damage << " " << c.capLeft;
    }
}

}  // namespace
