#include "common/template/data/buff.h"

#include <gtest/gtest.h>

#include "common/template/fixture.h"
#include "platform/engine/console.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::buff;
using tablesupport::makeTable;

class buff_rows : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // id name group level description type propName propNum round vaiety icon effects
        // buffRemoveCond typeList
        install(makeTable(schema(), R"([
            [3, "破甲", 1, 3, "", 2, "def_downR", "15", 3, 2, "003", "", "0,3", "2"],
            [1003, "强攻", 1, 3, "", 2, "atk_upR", "20", 3, 1, "004", "", "0,3", ""],
            [10, "攻击", 5, 1, "", 2, "atk_upR", "20", 2, 1, "004", "", "0,2", ""],
            [11, "攻击", 5, 2, "", 2, "atk_upR", "30", 2, 1, "004", "", "0,2", ""],
            [20, "护盾", 7, 3, "", 3, "all_parryR", "30", 2, 1, "005", "", "0,2", ""],
            [21, "护盾", 7, 1, "", 3, "all_parryR", "10", 2, 1, "005", "", "0,2", ""],
            [69, "封技", 30, 1, "", 4, "skillSeal", "", 4, 2, "006", "", "0,4", ""],
            [70, "封技", 30, 1, "", 5, "skillSeal", "", 5, 2, "006", "", "0,5", ""],
            [30, "伤害", 9, 1, "", 4, "atk_harm_upR", "20", 2, 1, "", "", "0,2", ""],
            [31, "伤害", 9, 1, "", 4, "atk_harm_upR", "15", 2, 1, "", "", "0,2", ""],
            [40, "攻击", 11, 1, "", 3, "atk_upR", "12", 2, 1, "", "", "0,2", ""],
            [41, "攻击", 11, 2, "", 3, "atk_upR", "18", 2, 1, "", "", "0,2", ""],
            [42, "攻击", 11, 2, "", 3, "atk_upR", "25", 2, 1, "", "", "0,2", ""],
            [121, "盾", 33, 1, "", 2, "all_parryR", "50", 0, 1, "", "", "3,2", ""],
            [19, "恢复", 34, 1, "", 2, "restoreR", "5", 0, 1, "", "", "", ""],
            [50, "冰冻", 35, 1, "", 2, "frozen", "", 1, 2, "", "", "0,1", "5"],
            [51, "变水", 36, 1, "", 2, "factionsChange", "4", 1, 0, "", "", "0,1", ""],
            [80, "久", 37, 1, "", 2, "atk_upR", "5", 0, 1, "", "", "0,1e300", ""],
            [81, "怪", 38, 1, "", 2, "atk_upR", "5", 0, 1, "", "", "1e300,2", ""]
        ])"));
    }
    const templateRow& row(int64_t id) { return *gamedata::row("buff", id); }
    buffInstance on(int64_t id, int64_t round = 1) {
        buffInstance b;
        b.serial = id;
        b.row = &row(id);
        b.startRound = round;
        return b;
    }
};

TEST_F(buff_rows, stackingFollowsTheNewBuffsType) {
    struct Case {
        const char* what;
        std::vector<int64_t> held;
        int64_t added;
        stacking outcome;
        std::size_t replaced;
    };
    const Case cases[] = {
        {"same row again", {10}, 10, stacking::refuse, 0},
        {"higher level replaces", {21, 10}, 11, stacking::replace, 1},
        {"lower level refused", {11}, 10, stacking::refuse, 0},
        {"same family number and level, other property", {3}, 1003, stacking::refuse, 0},
        {"type 3 replaces even at a lower level", {20}, 21, stacking::replace, 0},
        {"type 4 and 5 stay side by side", {69}, 70, stacking::add, 0},
        {"no buff of the family", {20}, 10, stacking::add, 0},
        {"nothing held", {}, 10, stacking::add, 0},
    };
    for (const Case& c : cases) {
        std::vector<buffInstance> held;
        for (int64_t id : c.held) held.push_back(on(id));
        const stackDecision decision = decideStacking(held, row(c.added));
        EXPECT_EQ(decision.outcome, c.outcome) << c.what;
        if (c.outcome == stacking::replace) {
            EXPECT_EQ(decision.replaced, c.replaced) << c.what;
        }
    }
}

TEST_F(buff_rows, combinationByTheFirstBuffsType) {
    EXPECT_EQ(combine({&row(30), &row(31)}), 23);  // compounded: 20 x 1.15
    EXPECT_EQ(combine({&row(31), &row(30)}), 23);  // in either order
    EXPECT_EQ(combine({&row(10), &row(11)}), 50);  // summed
    // Highest level; of equal levels the first collected.
    EXPECT_EQ(combine({&row(40), &row(41), &row(42)}), 18);
    EXPECT_EQ(combine({&row(42), &row(40), &row(41)}), 25);
    EXPECT_FALSE(combine({&row(70)}));  // a type no rule combines
    EXPECT_FALSE(combine({}));
    // Rows that are not there are skipped: the first present one's type governs.
    EXPECT_EQ(combine({nullptr, &row(10), nullptr, &row(11)}), 50);
    EXPECT_EQ(combine({nullptr, &row(42), &row(40)}), 25);
    EXPECT_FALSE(combine({nullptr}));
}

TEST_F(buff_rows, roundConditionSetInRoundFiveGoesAtTheRoundEightCheck) {
    // A "0,3" buff put in round 5 shows 3, then 2 and 1 at the checks of rounds 6 and 7.
    const buffInstance put = on(3, 5);
    EXPECT_EQ(remainingRounds(put, 5), 3);
    std::vector<int64_t> shown;
    int64_t removedAt = 0;
    for (int64_t round = 6; round <= 9 && removedAt == 0; ++round) {
        if (shouldRemove(put, round, 4)) {
            removedAt = round;
        } else {
            shown.push_back(*remainingRounds(put, round));
        }
    }
    EXPECT_EQ(shown, (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(removedAt, 8);
}

TEST_F(buff_rows, otherRemovalConditions) {
    // The shield goes once its holder has no living teammate left.
    EXPECT_FALSE(shouldRemove(on(121), 50, 2));
    EXPECT_TRUE(shouldRemove(on(121), 2, 1));
    EXPECT_FALSE(remainingRounds(on(121), 2));
    // No condition: stays to the end.
    EXPECT_FALSE(shouldRemove(on(19), 1000, 1));
    EXPECT_FALSE(remainingRounds(on(19), 3));
}

TEST_F(buff_rows, conditionsBeyondAnyRoundAreRefusedAndPrinted) {
    // A code or a round count past 2^53 is no whole number to count rounds with: the row's
    // conditions are refused (printed, naming the row) and the buff stays, with no rounds shown.
    for (const int64_t id : {80, 81}) {
        platform::engine::CapturedLines printed;
        EXPECT_FALSE(shouldRemove(on(id), 1000, 1)) << id;
        EXPECT_FALSE(remainingRounds(on(id), 3)) << id;
        EXPECT_TRUE(printed.contains(
            "buff " + std::to_string(id) + " buffRemoveCond: entry 1: the " +
            (id == 80 ? "round count" : "code") + " is not a whole number within 2^53"))
            << printed.joined();
    }
}

TEST(buff_decode, removalConditionsAndKindsDecode) {
    const auto two = decodeRemoveCond("0,3;3,2");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[1].code, 3);
    EXPECT_EQ((*two)[1].params, (std::vector<double>{2}));
    EXPECT_TRUE(decodeRemoveCond("")->empty());
    EXPECT_FALSE(decodeRemoveCond("0,x"));
    std::string why;
    EXPECT_FALSE(decodeRemoveCond("3,2;0,2.5", &why));
    EXPECT_EQ(why, "entry 2: the round count is not a whole number within 2^53");
    EXPECT_FALSE(decodeRemoveCond("0,3;,", &why));
    EXPECT_EQ(why, "entry 2 holds 0 numbers, at least 1 wanted");
    // Only a round count is counted in whole rounds; the team size of code 3 is compared as it is.
    EXPECT_EQ((*decodeRemoveCond("3,1e300"))[0].params, (std::vector<double>{1e300}));
    EXPECT_EQ(decodeTypeList("2,3"), (std::vector<int64_t>{2, 3}));
    EXPECT_TRUE(decodeTypeList("").empty());
}

// The round checks read a buff row's conditions and kinds from the kept record: as the decoders
// give them from the named fields, and anew after the row's `set`.
TEST_F(buff_rows, theKeptHolderFieldsReadAsTheDecodersGiveThemAndFollowChanges) {
    templateRow& changed = *data::gametemplate::gameTemplate().find("buff")->find(3);
    // 3: kinds and a round condition; 19: no conditions; 80: a condition that does not decode.
    for (const int64_t id : {3, 19, 80}) {
        SCOPED_TRACE(id);
        const heldFields& kept = heldFieldsOf(row(id));
        EXPECT_EQ(&heldFieldsOf(row(id)), &kept);  // the second ask decodes nothing
        const auto conds = decodeRemoveCond(row(id).text("buffRemoveCond"));
        ASSERT_EQ(kept.removeConds.has_value(), conds.has_value());
        if (conds) {
            ASSERT_EQ(kept.removeConds->size(), conds->size());
            for (std::size_t i = 0; i < conds->size(); ++i) {
                EXPECT_EQ((*kept.removeConds)[i].code, (*conds)[i].code);
                EXPECT_EQ((*kept.removeConds)[i].params, (*conds)[i].params);
            }
        }
        EXPECT_EQ(kept.kinds, decodeTypeList(row(id).text("typeList")));
        EXPECT_EQ(kept.propKinds, decodeTypeList(row(id).text("propNum")));
    }
    EXPECT_FALSE(heldFieldsOf(row(80)).removeConds.has_value());
    ASSERT_TRUE(changed.set("typeList", Json("4,5")));
    ASSERT_TRUE(changed.set("buffRemoveCond", Json("0,6;3,2")));
    EXPECT_EQ(heldFieldsOf(changed).kinds, (std::vector<int64_t>{4, 5}));
    ASSERT_TRUE(heldFieldsOf(changed).removeConds);
    ASSERT_EQ(heldFieldsOf(changed).removeConds->size(), 2u);
    EXPECT_EQ((*heldFieldsOf(changed).removeConds)[0].params, (std::vector<double>{6}));
}

TEST(buff_decode, landingRoll) {
    struct Case {
        int64_t roll, chance;
        bool harmful;
        std::optional<double> resistance;
        bool lands;
    };
    const Case cases[] = {
        {40, 40, true, std::nullopt, true},  // at most the chance
        {41, 40, true, std::nullopt, false},
        {80, 100, true, 20.0, true},  // at most the chance minus the resistance
        {81, 100, true, 20.0, false},
        {1, 100, true, 100.0, false},    // resistance 100 keeps every harmful buff off
        {100, 100, false, 100.0, true},  // a beneficial buff still lands
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lands(c.roll, c.chance, c.harmful, c.resistance), c.lands)
            << c.roll << " of " << c.chance;
    }
}

TEST_F(buff_rows, elementStatesShieldsAndKinds) {
    EXPECT_EQ(heldElement(row(50)), 1);
    EXPECT_EQ(heldElement(row(51)), 4);
    EXPECT_FALSE(heldElement(row(10)));
    EXPECT_EQ(shieldElement("fireUnselected"), 2);
    EXPECT_EQ(shieldElement("windUnselected"), 1);
    EXPECT_EQ(shieldElement("woodUnselected"), 3);
    EXPECT_EQ(shieldElement("unselected"), 0);
    EXPECT_FALSE(shieldElement("thunderUnselected"));
    EXPECT_TRUE(hasKind(row(50), kindStun));
    EXPECT_FALSE(hasKind(row(3), kindBurn));
    EXPECT_TRUE(isGoddessTeamProperty("hostHurt"));
    EXPECT_FALSE(isGoddessTeamProperty("addTypeRate"));
    EXPECT_TRUE(isSkillTeamProperty("addTypeRate"));
}

}  // namespace
