// The combat numbers: the element rule, HP thresholds, the protections a hit passes, life steal
// and the arena's HP.
#include "battle/numerial.h"

#include <gtest/gtest.h>

#include "battle/buff.h"
#include "battle/pvp.h"
#include "battle/ruleFixture.h"
#include "platform/engine/console.h"

namespace core = battle::core;
namespace numerial = battle::numerial;
using battle::conf::ATTACK_TYPE;
using support::badgeMember;
using support::sideOf;

namespace {

// Fixture for the formulas. A test makes configuration rows with passiveRow or buffRow, builds a
// field with threeBadges, hangs the returned row ids on a fighter or on its side, and then reads
// the numbers from the field kept in bf.
class numerial_rules : public support::RuleFixture {
protected:
    // Fighter 1 (slot 1) and fighter 2 (slot 2) on side 1, 3 on side 2; 50 attack, 20 defence.
    std::shared_ptr<core::battleField> threeBadges(int64_t hp = 100) {
        // Replaces the field in bf, so a fighter reference taken before this call belongs to the
        // former field and must be fetched again. Fighters 1 and 2 share element 1, which the team
        // element tests rely on; fighter 3 has element 2.
        bf = battleOf(sideOf({badgeMember(1, 1, hp), badgeMember(2, 1, hp)}),
                      sideOf({badgeMember(3, 2, hp)}));
        return bf;
    }
    // An id outside 1 to 3 makes at throw, which fails the test instead of creating an empty entry
    // in the map.
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    std::shared_ptr<core::battleField> bf;
};

TEST_F(numerial_rules, elementRule) {
    // The advantage is worth 50 percent. A reduction of 60 exceeds it, and the rate stops at 1
    // instead of falling to 0.9.
    const int64_t restrainDown = buffRow("harmRestrainDownR", "60");
    const int64_t weakUp = passiveRow("atkWeakUp", "20");
    // The 15 has no part in the element step: with this passive both 1.5 and 0.5 turn into a rate
    // of 1. The number shows up in the attack value read at the end of the test.
    const int64_t noRestrain = passiveRow("atkUpWithOutRestrain", "15");
    struct Case {
        const char* name;
        int attacker, target;
        std::vector<int64_t> attackerPassives, targetBuffs;
        double damage, rate;
    };
    // Damage and rate are expected separately because weak-up raises the damage without entering
    // the rate: 100 x 1, plus 20 percent, is 120 while the rate stays 1. The pair -2 against -2 is
    // an advantage although both elements are equal.
    const Case cases[] = {
        {"advantage", 1, 2, {}, {}, 150, 1.5},
        {"disadvantage", 2, 1, {}, {}, 50, 0.5},
        {"neutral", 1, 3, {}, {}, 100, 1},
        {"god against god", -2, -2, {}, {}, 150, 1.5},
        {"restrain down 60 leaves no rate, weak-up still adds",
         1,
         2,
         {weakUp},
         {restrainDown},
         120,
         1},
        {"without restrain: advantage", 1, 2, {noRestrain}, {}, 100, 1},
        {"without restrain: disadvantage", 2, 1, {noRestrain}, {}, 100, 1},
    };
    // One field serves the whole table, so the loop has to undo what the previous case left on the
    // two fighters.
    threeBadges();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::battleRole& a = fighter(1);
        core::battleRole& t = fighter(3);
        // The cases put rows in these two lists. Without the clearing, weak-up from one case would
        // still raise the damage in the next ones.
        a.passive.clear();
        t.buff.clear();
        // The elements given when the field was built are overwritten here, which lets the same
        // two fighters play any pairing of the table.
        a.factions = c.attacker;
        t.factions = c.target;
        for (const int64_t id : c.attackerPassives) givePassive(a, id);
        for (const int64_t id : c.targetBuffs) giveBuff(*bf, t, id);
        const auto [damage, rate] = numerial::getHurtAfterAttribute(*bf, a, t, 100);
        EXPECT_EQ(damage, c.damage);
        EXPECT_DOUBLE_EQ(rate, c.rate);
    }
    // The attack still counts the value that cancelled the element rule.
    fighter(1).passive.clear();
    // The last case left this passive on the fighter; after the clearing it is held once, so the
    // attack rises by 15 percent a single time.
    givePassive(fighter(1), noRestrain);
    EXPECT_EQ(numerial::getBattleAtk(*bf, fighter(1)), 58);  // 50 x 1.15 = 57.5, rounded up
}

TEST_F(numerial_rules, hpThresholds) {
    // The first field is the HP threshold in percent, the second the bonus in percent. At 20 the
    // attack goes from 50 to 60 and the defence from 20 to 24.
    const int64_t defAtkUp = passiveRow("hpRateDefAtkUp", "35;20");
    // Same two fields as the row above, but the threshold itself is excluded and the bonus goes to
    // the attack alone.
    const int64_t anger = passiveRow("harmAnger", "35;20");
    struct Case {
        const char* name;
        int64_t passive;
        double hp, hpMax;
        double atk, def;
    };
    // The HP share is cut to a whole percent before it is compared: 359 of 1000 is 35.9, counts as
    // 35 and still meets the threshold, while 36 of 100 does not.
    const Case cases[] = {
        {"at the threshold: the bonus", defAtkUp, 35, 100, 60, 24},
        {"above it: none", defAtkUp, 36, 100, 50, 20},
        {"35.9 % counts as 35", defAtkUp, 359, 1000, 60, 24},
        {"anger at its threshold: none", anger, 35, 100, 50, 20},
        {"anger below it", anger, 34, 100, 60, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The maximum HP comes from building the field, so a case with another maximum needs a new
        // one. The current HP is lowered afterwards, which leaves the maximum as it was.
        threeBadges(static_cast<int64_t>(c.hpMax));
        core::battleRole& f = fighter(1);
        givePassive(f, c.passive);
        f.hp = c.hp;
        EXPECT_EQ(numerial::getBattleAtk(*bf, f), c.atk);
        EXPECT_EQ(numerial::getBattleDef(*bf, f), c.def);
    }
}

TEST_F(numerial_rules, teamNatureBonusNeedsBothNumbers) {
    // A row with a single field has no bonus to read and leaves the attack at 50. It stays on the
    // fighter when the complete row is added, so it must not disturb that one either.
    const int64_t oneNumber = passiveRow("teamNatureAtkUpR", "1");
    // The first field is how many fighters of the element must stand on the side, the second the
    // percent: 50 x 1.4 = 70.
    const int64_t pair = passiveRow("teamNatureAtkUpR", "2;40");
    threeBadges();
    givePassive(fighter(1), oneNumber);
    EXPECT_EQ(numerial::getBattleAtk(*bf, fighter(1)), 50);
    givePassive(fighter(1), pair);  // two of element 1 stand on side 1
    EXPECT_EQ(numerial::getBattleAtk(*bf, fighter(1)), 70);
}

// Compounded percents multiply by 1 + v / 100 in doubles and round down at the end: 50 and 16
// give 57 (50 x 1.16 is 57.99999999999999), so attack 100 becomes 157, for passives of type 2
// and buffs of type 4 alike.
TEST_F(numerial_rules, compoundedAttackRatesRoundAsTheServerDoes) {
    const int64_t passive50 = passiveRow("atk_upR", "50", 2);
    const int64_t passive16 = passiveRow("atk_upR", "16", 2);
    const int64_t buff50 = buffRow("atk_upR", "50", 4);
    const int64_t buff16 = buffRow("atk_upR", "16", 4);
    threeBadges();
    // With an attack of 100 the percent can be read straight off the result. A plain sum of the
    // two rows would give 166 instead of 157.
    fighter(1).atk = 100;
    givePassive(fighter(1), passive50);
    givePassive(fighter(1), passive16);
    EXPECT_EQ(numerial::getBattleAtk(*bf, fighter(1)), 157);
    fighter(2).atk = 100;
    // The result is asserted so that a buff that was not added stops the test here, rather than
    // showing up below as a wrong attack value.
    ASSERT_GT(battle::buff::addBuffCurrent(*bf, battle::buff::holderOf(fighter(2)), 2, buff50), 0);
    ASSERT_GT(battle::buff::addBuffCurrent(*bf, battle::buff::holderOf(fighter(2)), 2, buff16), 0);
    EXPECT_EQ(numerial::getBattleAtk(*bf, fighter(2)), 157);
}

// The same-element bonus is the largest qualifying second field, a negative one too: "1;-10" on
// attack 100 gives 90; with no qualifying row it is 0.
TEST_F(numerial_rules, aNegativeSameElementBonusLowersTheAttack) {
    const int64_t minus10 = passiveRow("teamNatureAtkUpR", "1;-10");
    const int64_t minus20 = passiveRow("teamNatureAtkUpR", "1;-20");
    const int64_t needsThree = passiveRow("teamNatureAtkUpR", "3;-30");
    threeBadges();
    fighter(1).atk = 100;
    givePassive(fighter(1), needsThree);  // two of element 1 stand: does not qualify
    EXPECT_EQ(numerial::getBattleAtk(*bf, fighter(1)), 100);
    // Both rows qualify now, while the one that needs three still does not. A sum of the two would
    // give 70, and a maximum that starts from 0 would leave 100, so the search must be able to end
    // on a negative value.
    givePassive(fighter(1), minus20);
    givePassive(fighter(1), minus10);
    EXPECT_EQ(numerial::getBattleAtk(*bf, fighter(1)), 90);  // the larger of -20 and -10
}

// Follows one hit through the protections of the hurter. Immunity gives 0 and announces nothing,
// not even the cap held beside it; a cut that would take more than the hit leaves 1; parries apply
// one after the other to what remains.
TEST_F(numerial_rules, damageChain) {
    const int64_t unselected = buffRow("unselected", "1");
    const int64_t harmDown = buffRow("def_harm_down", "500");
    const int64_t limit = buffRow("limit", "200");
    const int64_t attributeParry = buffRow("attribute_parryR", "20");
    const int64_t allParry = buffRow("all_parryR", "10");
    struct Case {
        const char* name;
        std::vector<int64_t> hurterBuffs;
        int hurterElement;
        double hit;
        double result;
        // Kinds of the commands this one hit adds to round 1, in order. The damage reduction is
        // announced once at the end, and not when the hit keeps its value.
        std::vector<std::string> pushed;
        // HP taken off by the successive parries. The second works on the rest: 20 percent of 100
        // is 20, then 10 percent of 80 is 8, which leaves 72.
        std::vector<double> parried;
    };
    const Case cases[] = {
        {"a hurter that cannot be hurt", {unselected, limit}, 2, 100, 0, {}, {}},
        {"cut below 1 gives 1", {harmDown}, 2, 100, 1, {"damDesEffect"}, {}},
        {"a cap of 200 on 350", {limit}, 2, 350, 200, {"damDesEffect"}, {}},
        {"a cap above the hit changes nothing", {limit}, 2, 150, 150, {}, {}},
        {"same-element parry, then the parry of all",
         {attributeParry, allParry},
         1,
         100,
         72,
         {"parry", "parry", "damDesEffect"},
         {20, 8}},
        {"the element parry needs the same element", {attributeParry}, 2, 100, 100, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        threeBadges();
        core::battleRole& hurter = fighter(3);
        // The hitter, fighter 1, has element 1, so the value 1 here is what makes the element
        // parry apply.
        hurter.factions = c.hurterElement;
        for (const int64_t id : c.hurterBuffs) giveBuff(*bf, hurter, id);
        // Counted after the buffs are given, so that commands pushed by giving them stay out of
        // the comparison.
        const size_t before = support::commandCount(*bf);
        EXPECT_DOUBLE_EQ(
            numerial::getHurtAfterParry(*bf, ATTACK_TYPE::normal, hurter, fighter(1), c.hit),
            c.result);
        EXPECT_EQ(support::kindsOf(*bf, 1, before), c.pushed);
        std::vector<double> parried;
        // Walks the commands added since the count. payloadOf yields null for a command of another
        // kind, which is how the other entries are passed over.
        for (size_t i = before; i < bf->play.playList.at(1).size(); ++i)
            if (const auto* p =
                    battle::view::payloadOf<battle::view::cmd::parry>(bf->play.playList.at(1)[i]))
                parried.push_back(*p->hp);
        EXPECT_EQ(parried, c.parried);
    }
}

TEST_F(numerial_rules, aHitReadsTheRaisesAndCutsOfBothFightersFromEveryList) {
    // Names who holds the rule and in which list: the fighter's own passives, the passives of its
    // side, or its buffs.
    enum Where { hitterOwn, hitterSide, hitterBuff, hurterOwn, hurterBuff };
    struct Case {
        const char* what;
        const char* rule;
        const char* num;
        Where where;
        double result;  // of a hit of 100
    };
    // Raises count from either fighter, but a cut counts only for the one being hit: def_harm_down
    // of 30 gives 70 on the hurter and leaves 100 on the hitter.
    const Case cases[] = {
        {"attack raise, own", "atk_harm_upR", "50", hitterOwn, 150},
        {"attack raise, side", "atk_harm_upR", "50", hitterSide, 150},
        {"attack raise, buff", "atk_harm_upR", "50", hitterBuff, 150},
        {"element raise, own", "teamNatureHurtUp", "1;20", hitterOwn, 120},
        {"element raise, buff", "teamNatureHurtUp", "1;20", hitterBuff, 120},
        {"raise held by the hurter", "atkUpHarmUp", "1;30", hurterOwn, 130},
        {"a cap as the hurter's passive", "limit", "40", hurterOwn, 40},
        {"the hurter's cut", "def_harm_down", "30", hurterBuff, 70},
        {"the hitter's cut counts for nothing", "def_harm_down", "30", hitterBuff, 100},
    };
    // Runs parallel to cases: ids[i] is the row of cases[i], so both must keep the same order and
    // length.
    std::vector<int64_t> ids;
    for (const Case& c : cases)
        ids.push_back(c.where == hitterBuff || c.where == hurterBuff ? buffRow(c.rule, c.num)
                                                                     : passiveRow(c.rule, c.num));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        threeBadges();
        core::battleRole& hitter = fighter(1);
        core::battleRole& hurter = fighter(3);
        switch (c.where) {
        case hitterOwn: givePassive(hitter, ids[i]); break;
        // The last argument is the fighter the side's passive comes from. Fighter 2 stands on side
        // 1, so its passive reaches the hitter, fighter 1.
        case hitterSide: giveTeamPassive(bf->team1, ids[i], 2); break;
        case hitterBuff: giveBuff(*bf, hitter, ids[i]); break;
        case hurterOwn: givePassive(hurter, ids[i]); break;
        case hurterBuff: giveBuff(*bf, hurter, ids[i]); break;
        }
        EXPECT_DOUBLE_EQ(numerial::getHurtAfterParry(*bf, ATTACK_TYPE::normal, hurter, hitter, 100),
                         c.result);
    }
}

TEST_F(numerial_rules, vampireStealsItsShareRoundedUp) {
    // The first field is the stolen share in percent and may be a fraction, the second the chance.
    const int64_t vampire = passiveRow("Vampire", "10;100");
    const int64_t twice = passiveRow("Vampire", "2.5;50");
    threeBadges();
    givePassive(fighter(1), vampire);
    support::setNextDraws(bf->sequence, {5}, 1, 100);
    EXPECT_EQ(numerial::vampireHeal(*bf, fighter(1), 123), 13);  // 12.3 rounded up
    // A draw is spent even for a chance of 100, so the place in the random sequence moves on by
    // one per passive whatever the chance is.
    EXPECT_EQ(bf->sequence.useCnt, 1);
    // One draw per passive; a failed chance adds nothing, fractions count.
    givePassive(fighter(1), twice);
    // A draw has to be below the chance, so 100 fails even against 100, while 10 passes against
    // 50. Of the hit of 100 that leaves 2.5, rounded up to 3; with both shares it would be 13.
    support::setNextDraws(bf->sequence, {100, 10}, 1, 100);
    EXPECT_EQ(numerial::vampireHeal(*bf, fighter(1), 100), 3);  // only the 2.5 % passed
    // Both draws fail, 100 against 100 and 60 against 50, and the result is no value rather than
    // 0. The count of 2 below covers just these draws, since setting new draws restarts it.
    support::setNextDraws(bf->sequence, {100, 60}, 1, 100);
    EXPECT_EQ(numerial::vampireHeal(*bf, fighter(1), 100), std::nullopt);
    EXPECT_EQ(bf->sequence.useCnt, 2);
    // A steal that passes on a hit of 0 is a heal of 0, not no heal.
    support::setNextDraws(bf->sequence, {100, 10}, 1, 100);
    EXPECT_EQ(numerial::vampireHeal(*bf, fighter(1), 0), 0);
}

TEST_F(numerial_rules, arenaScalesEveryFightersMaximumHp) {
    // The 50 percent is applied before the arena factor, so the factor multiplies 150 and not the
    // base of 100.
    const int64_t hpUp = buffRow("hp_upR", "50");
    threeBadges(100);
    giveBuff(*bf, fighter(1), hpUp);
    EXPECT_EQ(numerial::getHpMax(*bf, fighter(1)), 150);
    // The presence of this object is what turns the arena factor on. It holds for both sides:
    // fighter 3 has no buff and stands on side 2, and its 100 is scaled as well.
    bf->mode.arena = std::make_shared<battle::pvp::arenaInfo>();
    EXPECT_EQ(numerial::getHpMax(*bf, fighter(1)), 150 * battle::conf::pvpHpMaxPercent);
    EXPECT_EQ(numerial::getHpMax(*bf, fighter(3)), 100 * battle::conf::pvpHpMaxPercent);
}

TEST_F(numerial_rules, theFormulasReadTheirRulesFromEveryListThatHoldsThem) {
    // sideNotReaching is a side passive limited to another element, sideOfAnAbsentSource one whose
    // giver is not in the battle. Neither may change a number.
    enum Where { own, side, sideNotReaching, sideOfAnAbsentSource, buff };
    struct Given {
        const char* rule;
        const char* num;
        Where where;
    };
    struct Case {
        const char* what;
        std::vector<Given> given;
        double hp, atk, def;  // 100, 50 and 20 with nothing
    };
    // The mixed case fixes the order of the steps. The flat amount goes in before the percent,
    // (100 + 10) x 1.5 = 165, where the other order would give 160; attack is 50 x 1.2 = 60 and
    // defence 20 + 5 = 25.
    const std::vector<Case> cases = {
        {"nothing", {}, 100, 50, 20},
        {"hp_up, own", {{"hp_up", "10", own}}, 110, 50, 20},
        {"hp_up, side", {{"hp_up", "10", side}}, 110, 50, 20},
        {"hp_up, side, other element", {{"hp_up", "10", sideNotReaching}}, 100, 50, 20},
        {"hp_up, side, absent source", {{"hp_up", "10", sideOfAnAbsentSource}}, 100, 50, 20},
        {"hp_up, buff", {{"hp_up", "10", buff}}, 110, 50, 20},
        {"hp_down, own", {{"hp_down", "10", own}}, 90, 50, 20},
        {"hp_upR, side", {{"hp_upR", "50", side}}, 150, 50, 20},
        {"hp_downR, buff", {{"hp_downR", "50", buff}}, 50, 50, 20},
        {"atk_up, buff", {{"atk_up", "10", buff}}, 100, 60, 20},
        {"atk_downR, side", {{"atk_downR", "50", side}}, 100, 25, 20},
        {"def_up, own", {{"def_up", "10", own}}, 100, 50, 30},
        {"def_downR, buff", {{"def_downR", "50", buff}}, 100, 50, 10},
        {"several rules in several lists",
         {{"hp_up", "10", own}, {"hp_upR", "50", buff}, {"def_up", "5", side},
          {"atk_upR", "20", buff}},
         165,
         60,
         25},
        {"a rule no formula reads", {{"dodge", "50", own}, {"dodge", "50", buff}}, 100, 50, 20},
    };
    // Ties a row id to its description. The pointer leads into cases, which is constant and
    // outlives this list.
    struct Made {
        const Given* given;
        int64_t id;
    };
    std::vector<std::vector<Made>> made;
    for (const Case& c : cases) {
        made.emplace_back();
        // Must be a reference: the address of g is stored, and a copy would be gone after the loop
        // step.
        for (const Given& g : c.given)
            made.back().push_back(
                {&g, g.where == buff ? buffRow(g.rule, g.num) : passiveRow(g.rule, g.num)});
    }
    threeBadges();
    core::battleRole& f = fighter(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // The field is shared by the cases, so the three lists a case can fill are emptied first.
        f.passive.clear();
        f.buff.clear();
        bf->team1.passive.clear();
        for (const Made& m : made[i]) {
            switch (m.given->where) {
            case own: givePassive(f, m.id); break;
            case side: giveTeamPassive(bf->team1, m.id, 2); break;
            // One above the fighter's own element, so the passive belongs to an element the
            // fighter does not have.
            case sideNotReaching: giveTeamPassive(bf->team1, m.id, 2, true, f.factions + 1); break;
            // No fighter has the id 99, so the side holds a passive whose source cannot be found.
            case sideOfAnAbsentSource: giveTeamPassive(bf->team1, m.id, 99); break;
            case buff: giveBuff(*bf, f, m.id); break;
            }
        }
        // The three formulas are read for each case, so a rule that leaks into a formula it does
        // not belong to is noticed too.
        EXPECT_EQ(numerial::getHpMax(*bf, f), c.hp);
        EXPECT_EQ(numerial::getBattleAtk(*bf, f), c.atk);
        EXPECT_EQ(numerial::getBattleDef(*bf, f), c.def);
    }
}

// The leader's share and the side's bonuses count for every fighter, whether it holds a rule of
// the formula or none (the usual case, which the formulas make apart).
TEST_F(numerial_rules, leaderSharesAndSideBonusesCountWithOrWithoutARule) {
    struct Case {
        const char* what;
        const char* rule;  // an own passive of 10, or none
        double hp, atk, def;
    };
    // (base + leader) x (100 + side percent) / 100 + side amount, rounded up:
    // HP (100 + 10) x 1.2 + 2, attack (50 + 5) x 1.1 + 3, defence (20 + 4) x 1.5 + 1.
    const Case cases[] = {
        {"no rule", nullptr, 134, 64, 37},
        {"hp_up", "hp_up", 146, 64, 37},
        {"atk_up", "atk_up", 134, 75, 37},
        {"def_up", "def_up", 134, 64, 52},
    };
    // An own flat rule joins the base and the leader's share before the side's percent: HP (100 +
    // 10 + 10) x 1.2 + 2 = 146, defence (20 + 10 + 4) x 1.5 + 1 = 52. Rounding comes last: attack
    // (50 + 10 + 5) x 1.1 + 3 = 74.5 gives 75.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 0 stands for no passive and is not given to the fighter; the row is made only when
        // the case names a rule.
        const int64_t passive = c.rule ? passiveRow(c.rule, "10") : 0;
        threeBadges();
        core::battleRole& f = fighter(1);
        if (c.rule) givePassive(f, passive);
        // The leader's share is kept on the fighter, while the bonuses set below belong to the
        // side and so to its other fighters too.
        f.leaderHp = 10;
        f.leaderAtk = 5;
        f.leaderDef = 4;
        core::team& side = bf->team1;
        side.hpPercentAdd = 20;
        side.hpAdd = 2;
        side.atkPercentAdd = 10;
        side.atkAdd = 3;
        side.defPercentAdd = 50;
        side.defAdd = 1;
        EXPECT_EQ(numerial::getHpMax(*bf, f), c.hp);
        EXPECT_EQ(numerial::getBattleAtk(*bf, f), c.atk);
        EXPECT_EQ(numerial::getBattleDef(*bf, f), c.def);
    }
}

TEST_F(numerial_rules, hpShareOfAFighterWithoutMaximumIsZero) {
    threeBadges();
    core::battleRole& broken = fighter(2);
    // A maximum of 0 would be a division by zero. The share is reported as 0 instead, with a
    // console line that names the fighter, although its current HP is 5.
    broken.hpMax = 0;
    broken.hp = 5;
    platform::engine::CapturedLines out;
    EXPECT_EQ(numerial::getHpPercent(*bf, broken), 0);
    EXPECT_TRUE(out.contains("fighter 2 has a maximum HP of"));
    // The amount is subtracted, so a negative one heals. Fighter 1 is already full and must stay
    // at 100; the later loss of 500 stops at 0 in the same way.
    numerial::reduceHp(*bf, fighter(1), -500);  // a heal stops at the maximum
    EXPECT_EQ(fighter(1).hp, 100);
    numerial::reduceHp(*bf, fighter(1), 500);
    EXPECT_EQ(fighter(1).hp, 0);
}

}  // namespace
