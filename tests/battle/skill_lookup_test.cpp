// Passive and buff lookups: combination of several rows, which entries reach a fighter, the
// chance test and the dodge, the removal of a fighter's entries, and the buff slots.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "battle/ruleFixture.h"
#include "battle/skill.h"

namespace core = battle::core;
namespace skill = battle::skill;
namespace buff = battle::buff;
using battle::conf::ATTACK_TYPE;
using battle::conf::ROLE_STATUS;
using support::badgeMember;
using support::sideOf;

namespace {

// Each test first creates passive or buff rows, then calls twoSides() for a battle of fighters 1
// and 2 against fighter 3, hands the rows to a fighter, a side or the battle, and checks what the
// lookups return. The battle lives in bf, which fighter() reads, so twoSides() must run before
// fighter(). Tests that loop over cases often build a new battle per case, so that entries handed
// out in one case do not count in the next.
class skill_lookup : public support::RuleFixture {
protected:
    std::shared_ptr<core::battleField> twoSides() {
        // Replaces any battle held before, so a fighter reference taken earlier does not belong to
        // the new one and has to be fetched again.
        bf = battleOf(sideOf({badgeMember(1, 1, 100), badgeMember(2, 2, 100)}),
                      sideOf({badgeMember(3, 3, 100)}));
        return bf;
    }
    // at() throws for an id that is not in the battle, so a fighter erased from roleMap must be
    // put back before it is asked for here.
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // Keeps the order of the list, so comparing with expected ids also checks the order in which
    // the entries were found.
    std::vector<int64_t> idsOf(const skill::rowList& rows) {
        std::vector<int64_t> ids;
        for (const auto* row : rows) ids.push_back(row->id());
        return ids;
    }
    std::shared_ptr<core::battleField> bf;
};

TEST_F(skill_lookup, combinationOfSeveralRows) {
    // The level-2 row has the larger value, 30 against 20, so the expected 20 can only come from
    // choosing by level and not by value.
    const int64_t level2 = passiveRow("p", "30", 0, 2);
    const int64_t level3 = passiveRow("p", "20", 0, 3);
    const int64_t compound110 = passiveRow("p", "110", 2);
    const int64_t compound105 = passiveRow("p", "105", 2);
    const int64_t sum10 = passiveRow("p", "10;25", 1);
    const int64_t sum5 = passiveRow("p", "5", 1);
    const int64_t b1low = buffRow("b", "40", 1, 1);
    const int64_t b1high = buffRow("b", "15", 1, 2);
    const int64_t b3high = buffRow("b", "25", 3, 4);
    const int64_t b3other = buffRow("b", "35", 3, 4);
    const int64_t b2a = buffRow("b", "7", 2);
    const int64_t b2b = buffRow("b", "8", 2);
    const int64_t b4a = buffRow("b", "105", 4);
    const int64_t b4b = buffRow("b", "110", 4);
    twoSides();
    // The rows are passed in the order of the ids, which matters because ties and the way of
    // combining depend on the first row. The -1 is the default, returned for an empty list.
    const auto p = [&](std::vector<int64_t> ids) {
        skill::rowList rows;
        for (const int64_t id : ids) rows.push_back(&passiveOf(id));
        return skill::getCombPassivePropNum(rows, -1);
    };
    // Buff types are numbered differently from passive types: 1 and 3 take the highest level, 2
    // sums and 4 compounds, while for passives 0 takes the highest level, 1 sums and 2 compounds.
    const auto b = [&](std::vector<int64_t> ids) {
        skill::rowList rows;
        for (const int64_t id : ids) rows.push_back(&buffOf(id));
        return buff::getCombBuffPropNum(rows, -1);
    };
    EXPECT_EQ(p({level2, level3}), 20);  // the level-3 row's value alone
    // The plain sum would be 215, so 225 shows that type 2 does not simply add. The next check
    // swaps the rows and expects the same result.
    EXPECT_EQ(p({compound110, compound105}), 225);
    EXPECT_EQ(p({compound105, compound110}), 225);
    EXPECT_EQ(p({sum10, sum5}), 15);  // "10;25" counts as 10
    EXPECT_EQ(p({}), -1);
    EXPECT_EQ(b({b1low, b1high}), 15);    // type 1: the highest level
    EXPECT_EQ(b({b3high, b3other}), 25);  // type 3: the first of the equal highest
    EXPECT_EQ(b({b2a, b2b}), 15);         // type 2: the sum
    EXPECT_EQ(b({b4a, b4b}), 225);        // type 4: compounded
    EXPECT_EQ(skill::getPropNumInt("10;25").first, 10);
    EXPECT_EQ(skill::getPropNumInt("10;25").second, 25);
    // The second number is optional and stays empty when the text holds a single one, which is
    // distinct from a second value of 0.
    EXPECT_FALSE(skill::getPropNumInt("7").second);
}

// A fighter's lookup combines its rows of a rule as the combination of the gathered list does:
// the first row's type picks the way, whatever the others' types, in both lists and both ways
// of naming the rule.
TEST_F(skill_lookup, aFightersRowsOfOneRuleCombineAsTheirGatheredList) {
    struct Row {
        std::string num;
        int type;
        int level;
    };
    struct Case {
        const char* rule;
        bool buffs;
        std::vector<Row> rows;
        double expected;
    };
    // Every case needs a rule name of its own, because all of them are handed to the same fighter
    // in one battle and rows under a shared name would combine. In p_firstSums the first row sums,
    // giving 5 + 7 = 12 although the second row has level 9. In p_firstTakesHighest the first row
    // picks the highest level, so the first of the two level-2 rows gives 7 instead of the sum 21.
    const std::vector<Case> cases = {
        {"p_highest", false, {{"30", 0, 2}, {"20", 0, 3}, {"25", 0, 3}}, 20},  // first on a tie
        {"p_sum", false, {{"10;25", 1, 1}, {"5", 1, 1}}, 15},
        {"p_compounded", false, {{"105", 2, 1}, {"110", 2, 1}}, 225},
        {"p_unknown", false, {{"40", 7, 1}}, -1},
        {"p_firstSums", false, {{"5", 1, 1}, {"7", 0, 9}}, 12},
        {"p_firstTakesHighest", false, {{"5", 0, 1}, {"7", 1, 2}, {"9", 1, 2}}, 7},
        {"b_highest", true, {{"40", 1, 1}, {"15", 1, 2}}, 15},
        {"b_highestType3", true, {{"25", 3, 4}, {"35", 3, 4}}, 25},
        {"b_sum", true, {{"7", 2, 1}, {"8", 2, 1}}, 15},
        {"b_compounded", true, {{"105", 4, 1}, {"110", 4, 1}}, 225},
        {"b_unknown", true, {{"40", 0, 1}}, -1},
        {"b_firstSums", true, {{"7", 2, 1}, {"8", 1, 5}}, 15},
    };
    // Runs parallel to cases: ids[i] holds the row ids of cases[i] in row order, which the second
    // loop relies on to hand them out.
    std::vector<std::vector<int64_t>> ids;
    for (const Case& c : cases) {
        ids.emplace_back();
        for (const Row& row : c.rows)
            ids.back().push_back(c.buffs ? buffRow(c.rule, row.num, row.type, row.level)
                                         : passiveRow(c.rule, row.num, row.type, row.level));
    }
    twoSides();
    core::battleRole& f = fighter(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.rule);
        // A passive lookup reads the fighter's own list before its side's, so putting row 0 in the
        // own list keeps it first and lets its type decide. The remaining rows are brought by
        // fighter 2, who must be standing for them to count.
        for (std::size_t k = 0; k < ids[i].size(); ++k) {
            // Passives: the first in the fighter's own list, the others in its side's list.
            if (c.buffs)
                giveBuff(*bf, f, ids[i][k]);
            else if (k == 0)
                givePassive(f, ids[i][k]);
            else
                giveTeamPassive(bf->team1, ids[i][k], 2);
        }
        const common::template_::ruleKey key = common::template_::ruleKeyOf(c.rule);
        if (c.buffs) {
            EXPECT_EQ(buff::getStackBuffPropNum(*bf, f.buff, c.rule, -1), c.expected);
            // The lookup by key gives no value when nothing combines, so the default is applied
            // here; the lookup by name takes the default as an argument.
            EXPECT_EQ(buff::getStackBuffPropNum(*bf, f.buff, key).value_or(-1), c.expected);
            EXPECT_EQ(buff::getCombBuffPropNum(buff::getBuffList(*bf, f.buff, key), -1),
                      c.expected);
        } else {
            EXPECT_EQ(skill::getStackPassivePropNum(*bf, f, c.rule, -1), c.expected);
            EXPECT_EQ(skill::getStackPassivePropNum(*bf, f, key, -1), c.expected);
            EXPECT_EQ(skill::getCombPassivePropNum(skill::getPassiveList(*bf, f, key), -1),
                      c.expected);
        }
        // The rule exists only among passives or only among buffs, so the other kind adds its
        // default of -1. For p_sum that is 15 + (-1) = 14, and for an unknown type it is -1 + (-1)
        // = -2.
        EXPECT_EQ(skill::getBuffPassiveAdd(*bf, f, key, -1), c.expected - 1);
    }
}

TEST_F(skill_lookup, teamEntriesReachByCurrentElementWhileTheirSourceStands) {
    const int64_t elementBound = passiveRow("atk_upR", "10");
    const int64_t everyone = passiveRow("atk_upR", "5");
    const int64_t goddessPower = passiveRow("atk_upR", "3");
    twoSides();
    core::battleRole& first = fighter(1);
    giveTeamPassive(bf->team1, elementBound, 2, true, 1);  // brought by fighter 2 for element 1
    giveTeamPassive(bf->team1, everyone, 2);
    // Element 0 does not tie the entry to one element: it still reaches the fighter after the
    // change to element 3 below. Its source is not one of the three fighters, so it also outlasts
    // the loss of fighter 2.
    giveTeamPassive(bf->team1, goddessPower, battle::role::goddessId, true, 0);
    EXPECT_EQ(idsOf(skill::getPassiveList(*bf, first, "atk_upR")),
              (std::vector<int64_t>{elementBound, everyone, goddessPower}));
    // A buff turns the fighter into element 3: the element-bound entry stops, and counts again
    // when the element returns.
    first.factions = 3;
    EXPECT_EQ(idsOf(skill::getPassiveList(*bf, first, "atk_upR")),
              (std::vector<int64_t>{everyone, goddessPower}));
    first.factions = first.initFactions;
    // With the starting element back, all three entries count again: 10 + 5 + 3 = 18.
    EXPECT_EQ(skill::getStackPassivePropNum(*bf, first, "atk_upR", 0), 18);

    struct Case {
        const char* name;
        std::function<void()> change;
        double value;
    };
    // Fighter 2 brought the entries worth 10 and 5, so once it no longer stands only the 3
    // remains. Being about to die, being dead and being absent from roleMap must all have the same
    // effect.
    const Case cases[] = {
        {"source PREDEAD", [&] { fighter(2).status = ROLE_STATUS::PREDEAD; }, 3},
        {"source DEAD", [&] { fighter(2).status = ROLE_STATUS::DEAD; }, 3},
        {"source out of the battle", [&] { bf->roleMap.erase(2); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(skill::getStackPassivePropNum(*bf, first, "atk_upR", 0), c.value);
        EXPECT_EQ(skill::getTeamLinkPassivePropNum(*bf, bf->team1, "atk_upR", 0), c.value);
        // The map entry has to come back before the status is reset, since fighter(2) would throw
        // after the case that erased it. Both steps together return the battle to its starting
        // state for the next case.
        bf->roleMap[2] = battle::role::slot(bf->team1, 2);
        fighter(2).status = ROLE_STATUS::STAND;
    }
}

// The side's entry is given before the fighter's own, so finding the own one first shows that the
// lookup goes by list and not by the order of giving. A result of 0 means that no row of the rule
// was found.
TEST_F(skill_lookup, ownEntriesFirstAndTheBattlesList) {
    const int64_t own = passiveRow("dodge", "10");
    const int64_t team = passiveRow("dodge", "20");
    const int64_t wide = passiveRow("treatUpR", "30");
    twoSides();
    giveTeamPassive(bf->team1, team, 2);
    givePassive(fighter(1), own);
    // This entry belongs to the whole battle, with fighter 3 as its source. It counts only while
    // that fighter stands, so its death below brings back the default 0 and an empty list.
    bf->passive.push_back({&passiveOf(wide), 3, false, 0, 1, {}});
    EXPECT_EQ(skill::checkHasPassiveSkill(*bf, fighter(1), "dodge"), own);
    EXPECT_EQ(skill::checkHasPassiveSkill(*bf, fighter(1), "crit"), 0);
    EXPECT_EQ(skill::getLinkPassivePropNum(*bf, "treatUpR", 0), 30);
    fighter(3).status = ROLE_STATUS::DEAD;
    EXPECT_EQ(skill::getLinkPassivePropNum(*bf, "treatUpR", 0), 0);
    EXPECT_TRUE(skill::getLinkPassiveSkillList(*bf, "treatUpR").empty());
}

TEST_F(skill_lookup, aFormulasRulesAreMarkedWhereverTheFighterHoldsThem) {
    const int64_t own = passiveRow("dodge", "10");
    const int64_t team = passiveRow("limit", "20");
    const int64_t held = buffRow("crit", "30");
    twoSides();
    using common::template_::ruleKeyOf;
    // "dodge" twice: both of its places are marked.
    const std::array rules{ruleKeyOf("atk_up"), ruleKeyOf("dodge"), ruleKeyOf("limit"),
                           ruleKeyOf("crit"), ruleKeyOf("dodge")};
    const skill::ruleSet set{rules};
    EXPECT_EQ(skill::rulesHeld(*bf, fighter(1), set), 0u);
    givePassive(fighter(1), own);
    // Bit i stands for the i-th rule of the array, counted from the lowest bit. "dodge" is at
    // places 1 and 4, which gives 0b10010; "limit" at 2 and "crit" at 3 later fill it up to
    // 0b11110.
    EXPECT_EQ(skill::rulesHeld(*bf, fighter(1), set), 0b10010u);
    giveTeamPassive(bf->team1, team, 2);
    giveBuff(*bf, fighter(1), held);
    EXPECT_EQ(skill::rulesHeld(*bf, fighter(1), set), 0b11110u);
    EXPECT_EQ(skill::rulesHeld(*bf, fighter(2), set), 0b00100u);  // its side's passive only
    EXPECT_EQ(skill::rulesHeld(*bf, fighter(3), set), 0u);        // the other side
    // This name gets its key after the set was built, so bitsOf must answer 0 for a key the set
    // does not know.
    EXPECT_EQ(set.bitsOf(ruleKeyOf("a rule numbered after the set")), 0u);
    // The numbered lookups read as the named ones.
    EXPECT_EQ(skill::checkHasPassiveSkill(*bf, fighter(1), ruleKeyOf("dodge")), own);
    EXPECT_EQ(skill::checkHasPassiveSkill(*bf, fighter(2), ruleKeyOf("limit")), team);
    // Only the passive exists here, and the result is 20 and not -1: the default is used when
    // neither kind has a value and does not take part in the minimum.
    EXPECT_EQ(skill::getBuffPassiveMin(*bf, fighter(1), ruleKeyOf("limit"), -1), 20);
    EXPECT_EQ(buff::checkHasBuff(*bf, fighter(1).buff, ruleKeyOf("crit")), &buffOf(held));
    EXPECT_FALSE(buff::checkHasBuff(*bf, fighter(2).buff, ruleKeyOf("crit")));
}

// The names must match exactly: "skillSeal", "sea" and "frozenOther" resemble stopping rules but
// do not stop the fighter.
TEST_F(skill_lookup, eachOfTheFourStopRulesAndNoOtherStopsAFighter) {
    struct Case {
        const char* rule;
        bool stops;
    };
    const Case cases[] = {{"frozen", true},      {"petrifaction", true}, {"restriction", true},
                          {"seal", true},        {"skillSeal", false},   {"sea", false},
                          {"frozenOther", false}};
    const int64_t other = buffRow("atk_upR", "5");
    std::vector<int64_t> rows;
    for (const Case& c : cases) rows.push_back(buffRow(c.rule, ""));
    twoSides();
    core::battleRole& f = fighter(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Without this a stopping buff from an earlier case would still be held and make the later
        // cases that expect false fail. It also frees the first slot for the harmless buff, so the
        // check has to look past slot 1.
        buff::clearAll(*bf, buff::holderOf(f));
        giveBuff(*bf, f, other);  // in the first slot, the case's buff in the second
        giveBuff(*bf, f, rows[i]);
        EXPECT_EQ(buff::hasStopBuff(*bf, f), cases[i].stops) << cases[i].rule;
    }
}

TEST_F(skill_lookup, passivesAndBuffsTogether) {
    const int64_t passiveLimit = passiveRow("limit", "300");
    const int64_t buffLimit = buffRow("limit", "200");
    twoSides();
    core::battleRole& f = fighter(1);
    EXPECT_EQ(skill::getBuffPassiveMin(*bf, f, "limit", -1), -1);
    givePassive(f, passiveLimit);
    EXPECT_EQ(skill::getBuffPassiveMin(*bf, f, "limit", -1), 300);
    giveBuff(*bf, f, buffLimit);
    EXPECT_EQ(skill::getBuffPassiveMin(*bf, f, "limit", -1), 200);
    EXPECT_EQ(skill::getBuffPassiveMax(*bf, f, "limit", -1), 300);
    EXPECT_EQ(skill::getBuffPassiveAdd(*bf, f, "limit", 0), 500);
    // Neither kind holds the rule, so each contributes the default separately: 2 + 2 = 4. Callers
    // that want nothing added must therefore pass 0.
    EXPECT_EQ(skill::getBuffPassiveAdd(*bf, f, "none", 2), 4);
}

// A draw passes only when it is strictly below the value, so 20 passes on 1 to 19, and even 100
// fails on a draw of 100. The number of draws is checked too, because one draw more or less would
// shift all later results taken from the sequence.
TEST_F(skill_lookup, chanceTestPassesBelowItsValue) {
    const int64_t twenty = passiveRow("dodge", "20");
    const int64_t hundred = passiveRow("dodge", "100");
    const int64_t buffTen = buffRow("dodge", "10");
    std::vector<int64_t> everyValue;
    for (int64_t v = 1; v <= 100; ++v) everyValue.push_back(v);
    struct Case {
        const char* name;
        std::vector<int64_t> passives;
        std::vector<int64_t> buffs;
        int passes;
        int64_t draws;
    };
    const Case cases[] = {
        {"20 passes on 19 of 100 draws", {twenty}, {}, 19, 100},
        {"100 passes on 99", {hundred}, {}, 99, 100},
        {"no value draws nothing", {}, {}, 0, 0},
        // A failed passive draw gives the buff its own draw.
        {"passive 20 then buff 10", {twenty}, {buffTen}, 19 + 9, 100 + 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twoSides();
        core::battleRole& f = fighter(1);
        for (const int64_t id : c.passives) givePassive(f, id);
        for (const int64_t id : c.buffs) giveBuff(*bf, f, id);
        if (c.buffs.empty()) {
            support::setNextDraws(bf->sequence, everyValue, 1, 100);
        } else {
            // Each passive draw from 1 to 100 in turn; a failed one is followed by a buff draw.
            std::vector<int64_t> draws;
            // The list must follow the order in which the code draws. Passive draws 1 to 19 pass
            // and need no second draw; the 81 draws from 20 to 100 fail and are each followed by a
            // buff draw of 1 to 81. Of these, 1 to 9 are below 10, so there are 19 + 9 = 28 passes
            // from 100 + 81 = 181 draws.
            for (int64_t v = 1; v <= 100; ++v) {
                draws.push_back(v);
                if (v >= 20) draws.push_back(v - 19);  // buff draws 1 .. 81
            }
            support::setNextDraws(bf->sequence, draws, 1, 100);
        }
        int passes = 0;
        for (int i = 0; i < 100; ++i)
            if (skill::getBuffPassiveRandomResult(*bf, f, "dodge")) ++passes;
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(bf->sequence.useCnt, c.draws);
    }
}

TEST_F(skill_lookup, accurateAndFocusedBlockDodging) {
    const int64_t dodge = passiveRow("dodge", "100");
    const int64_t skillDodge = passiveRow("skillDodge", "100");
    const int64_t accurate = passiveRow("accurate", "1");
    const int64_t focused = passiveRow("focused", "1");
    struct Case {
        const char* name;
        ATTACK_TYPE type;
        std::vector<int64_t> attackerPassives;
        bool dodged;
    };
    const Case cases[] = {
        {"a normal hit is dodged", ATTACK_TYPE::normal, {}, true},
        {"an accurate attacker", ATTACK_TYPE::normal, {accurate}, false},
        {"focus does not stop a normal dodge", ATTACK_TYPE::normal, {focused}, true},
        {"a skill hit is dodged", ATTACK_TYPE::skill, {}, true},
        {"a focused caster", ATTACK_TYPE::skill, {focused}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twoSides();
        givePassive(fighter(3), dodge);
        givePassive(fighter(3), skillDodge);
        for (const int64_t id : c.attackerPassives) givePassive(fighter(1), id);
        // A draw of 50 is below the 100 of both dodge rows, so chance cannot prevent the dodge and
        // only the attacker's passive decides the outcome.
        support::setNextDraws(bf->sequence, {50}, 1, 100);
        // Counted after the passives are handed out, so only commands issued by canDodge are
        // compared: one "dodge" when the hit is dodged and none when it is not.
        const size_t before = support::commandCount(*bf);
        EXPECT_EQ(skill::canDodge(*bf, c.type, fighter(1), fighter(3)), c.dodged);
        EXPECT_EQ(support::kindsOf(*bf, 1, before),
                  c.dodged ? std::vector<std::string>{"dodge"} : std::vector<std::string>{});
    }
}

// The same row is placed in every list, so the entries differ in their source and removal has to
// go by the fighter that brought them. The teams scope clears fighter 1's entries from both sides'
// lists but leaves its own list and the battle's list, which the everywhere scope clears as well.
TEST_F(skill_lookup, removingAFightersEntries) {
    const int64_t row = passiveRow("atk_upR", "10");
    twoSides();
    givePassive(fighter(1), row);
    giveTeamPassive(bf->team1, row, 1);
    giveTeamPassive(bf->team2, row, 1);  // an opponents' entry it brought
    giveTeamPassive(bf->team1, row, 2);
    bf->passive.push_back({&passiveOf(row), 1, false, 0, 1, {}});
    skill::removePassivesOf(*bf, 1, skill::passiveScope::teams);  // its death
    EXPECT_EQ(bf->team1.passive.size(), 1u);
    EXPECT_TRUE(bf->team2.passive.empty());
    EXPECT_EQ(fighter(1).passive.size(), 1u);
    EXPECT_EQ(bf->passive.size(), 1u);
    skill::removePassivesOf(*bf, 1, skill::passiveScope::everywhere);  // its revival
    EXPECT_TRUE(fighter(1).passive.empty());
    EXPECT_TRUE(bf->passive.empty());
    EXPECT_EQ(bf->team1.passive.size(), 1u);  // fighter 2's stays
}

TEST_F(skill_lookup, buffSlotsAreReusedFirstFreeAndSerialsStartAtTwo) {
    const int64_t a = buffRow("atk_upR", "5");
    const int64_t seal = buffRow("seal", "");
    twoSides();
    core::battleRole& f = fighter(1);
    // Slot numbers returned by giveBuff start at 1 while the buff array starts at 0, so slot 1 is
    // f.buff[0] and slot 2 is f.buff[1].
    EXPECT_EQ(giveBuff(*bf, f, a), 1);
    EXPECT_EQ(giveBuff(*bf, f, a), 2);
    EXPECT_EQ(giveBuff(*bf, f, a), 3);
    EXPECT_EQ(f.buff[0]->serial, 2);
    const size_t before = support::commandCount(*bf);
    buff::removeBuff(*bf, buff::holderOf(f), 2);
    buff::removeBuff(*bf, buff::holderOf(f), 2);  // already empty: nothing
    buff::removeBuff(*bf, buff::holderOf(f), 9);  // no such slot: nothing
    EXPECT_EQ(support::kindsOf(*bf, 1, before), (std::vector<std::string>{"removeBuff"}));
    EXPECT_FALSE(buff::hasStopBuff(*bf, f));
    EXPECT_EQ(giveBuff(*bf, f, seal), 2);
    // The three earlier buffs took serials 2, 3 and 4. Slot 2 is reused, but its serial is not:
    // the new buff gets 5, so a serial tells apart two buffs that held the same slot in turn.
    EXPECT_EQ(f.buff[1]->serial, 5);
    EXPECT_TRUE(buff::hasStopBuff(*bf, f));
    EXPECT_EQ(buff::getBuffList(*bf, f.buff, "atk_upR").size(), 2u);
    EXPECT_EQ(buff::checkHasBuff(*bf, f.buff, "seal")->id(), seal);
    // The buffs in slots 1 and 3 remain, around the seal in slot 2, and add up to 5 + 5 = 10.
    EXPECT_EQ(buff::getStackBuffPropNum(*bf, f.buff, "atk_upR", 0), 10);

    // Team and battle holders, and every buff cleared in slot order.
    EXPECT_EQ(buff::storeBuff(*bf, buff::holderOf(bf->team2), buffOf(a), 0), 1);
    EXPECT_EQ(buff::storeBuff(*bf, buff::holderOf(*bf), buffOf(a), 0), 1);
    const size_t cleared = support::commandCount(*bf);
    buff::clearAll(*bf, buff::holderOf(f));
    EXPECT_EQ(support::kindsOf(*bf, 1, cleared),
              (std::vector<std::string>{"removeBuff", "removeBuff", "removeBuff"}));
    EXPECT_TRUE(buff::getBuffList(*bf, f.buff, "atk_upR").empty());

    // Every battle counts its own serials.
    auto other =
        support::makeBattle(sideOf({badgeMember(1, 1, 100)}), sideOf({badgeMember(3, 3, 100)}));
    // The first battle has already handed out several serials, yet the first buff of this one gets
    // 2 again, so a serial identifies a buff only within its own battle.
    EXPECT_EQ(buff::storeBuff(*other, buff::holderOf(*other->roleMap.at(1)), buffOf(a), 0), 1);
    EXPECT_EQ(other->roleMap.at(1)->buff[0]->serial, 2);
}

}  // namespace
