// The normal attack inside a fighter's thread: its timeline, animation, gauge, damage and the
// buff it may add.
#include <gtest/gtest.h>

#include "battle/battle.h"
#include "battle/numerial.h"
#include "battle/ruleFixture.h"

namespace core = battle::core;
namespace turns = battle::battle;
using battle::conf::ROLE_STATUS;
using battle::conf::timeMax;
using support::badgeMember;
using support::monsterEntry;
using support::monsterMember;
using support::sideOf;

namespace {

struct commandAt {
    std::string kind;
    double time;
};

class battle_attack : public support::RuleFixture {
protected:
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // Gives the fighter its hits and a due time, then steps the clock until nobody is due; the
    // fighter's status after each step, with the clock.
    std::vector<std::pair<double, ROLE_STATUS>> attack(int64_t id, int64_t hits, double at = 2) {
        core::battleRole& f = fighter(id);
        f.status = ROLE_STATUS::CAN_ACTION;
        f.battleHitCnt = hits;
        f.resumeTime = at;
        std::vector<std::pair<double, ROLE_STATUS>> steps;
        for (int step = 0; step < 40 && core::getMinResumeTime(*bf) < timeMax; ++step) {
            core::onRenderEnd(*bf);
            steps.emplace_back(bf->play.time, f.status);
        }
        return steps;
    }
    // The damage each hit of an attack of `hits` hits by `attackerId` showed on `targetId`.
    std::vector<double> hitsShownOn(int64_t targetId, int64_t attackerId, int64_t hits) {
        const size_t before = support::commandCount(*bf);
        attack(attackerId, hits);
        std::vector<double> shown;
        const auto& round = bf->play.playList.at(1);
        for (size_t i = before; i < round.size(); ++i)
            if (const auto* d = battle::view::payloadOf<battle::view::cmd::damageEffect>(round[i]))
                if (d->hurterId == targetId) shown.push_back(*d->endHurt);
        return shown;
    }
    std::vector<commandAt> commands(size_t from = 0) {
        std::vector<commandAt> list;
        const auto& round = bf->play.playList.at(1);
        for (size_t i = from; i < round.size(); ++i)
            list.push_back({std::string(battle::view::actionOf(round[i])), round[i].sysTime});
        return list;
    }
    std::vector<double> timesOf(const std::string& kind, size_t from = 0) {
        std::vector<double> times;
        for (const commandAt& c : commands(from))
            if (c.kind == kind) times.push_back(c.time);
        return times;
    }
    // Where a fighter holds a rule: its own passives, its side's passives or its buffs.
    enum class where { own, side, buff };
    void hold(where held, core::battleRole& holder, int64_t row) {
        if (held == where::own) givePassive(holder, row);
        if (held == where::side)
            giveTeamPassive(holder.teamId == 2 ? bf->team2 : bf->team1, row, holder.id);
        if (held == where::buff) giveBuff(*bf, holder, row);
    }
    std::shared_ptr<core::battleField> bf;
};

TEST_F(battle_attack, timelineOfThreeHits) {
    bf = battleOf(sideOf({badgeMember(1, 3, 100)}), sideOf({monsterMember(3, 9999)}));
    fighter(1).runTime = 0;
    const size_t before = support::commandCount(*bf);
    const auto steps = attack(1, 3, 2);
    EXPECT_EQ(timesOf("preAttack", before), (std::vector<double>{2}));
    const std::vector<double> hits = timesOf("damageEffect", before);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0], 2.25, 1e-9);
    EXPECT_NEAR(hits[1], 2.5, 1e-9);
    EXPECT_NEAR(hits[2], 2.5 + 7.0 / 24, 1e-9);
    ASSERT_FALSE(steps.empty());
    EXPECT_NEAR(steps.back().first, 3.25, 1e-9);
    EXPECT_EQ(steps.back().second, ROLE_STATUS::STAND);
    for (size_t i = 0; i + 1 < steps.size(); ++i)
        EXPECT_EQ(steps[i].second, ROLE_STATUS::CAN_ACTION) << steps[i].first;
    EXPECT_EQ(fighter(1).normalReleaseTime, 1);
    EXPECT_EQ(fighter(1).battleHitCnt, 0);
    EXPECT_TRUE(fighter(-2).hurtList.empty());
}

TEST_F(battle_attack, tenHitsUseTheSkillAnimation) {
    struct Case {
        int64_t hits;
        bool skill;
        double frame;
    };
    const Case cases[] = {{10, true, 10.0 / 24}, {9, false, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        bf = battleOf(sideOf({badgeMember(1, 3, 100)}), sideOf({monsterMember(3, 9999)}));
        fighter(1).runTime = 0;
        const size_t before = support::commandCount(*bf);
        attack(1, c.hits);
        for (size_t i = before; i < bf->play.playList.at(1).size(); ++i)
            if (const auto* pre = battle::view::payloadOf<battle::view::cmd::preAttack>(
                    bf->play.playList.at(1)[i])) {
                EXPECT_EQ(*pre->skill, c.skill);
                EXPECT_DOUBLE_EQ(*pre->frame, c.frame);
            }
        EXPECT_EQ(timesOf("damageEffect", before).size(), static_cast<size_t>(c.hits));
    }
}

TEST_F(battle_attack, withoutHitsTheFighterWalksHome) {
    bf = battleOf(sideOf({badgeMember(1, 3, 100)}), sideOf({monsterMember(3, 9999)}));
    fighter(1).pos = -2;  // left standing at the monster
    const size_t before = support::commandCount(*bf);
    attack(1, 0);
    EXPECT_TRUE(timesOf("preAttack", before).empty());
    EXPECT_EQ(timesOf("run", before).size(), 1u);
    EXPECT_EQ(bf->team1.superChain, battle::conf::initSuperChainCount);
    EXPECT_EQ(fighter(1).normalReleaseTime, 0);
    EXPECT_EQ(fighter(1).pos, 1);
}

TEST_F(battle_attack, withoutATargetTheHitsAreLost) {
    bf = battleOf(sideOf({badgeMember(1, 3, 100)}), sideOf({monsterMember(3, 9999)}));
    fighter(-2).status = ROLE_STATUS::DEAD;
    const size_t before = support::commandCount(*bf);
    attack(1, 5);
    EXPECT_TRUE(timesOf("preAttack", before).empty());
    EXPECT_EQ(fighter(1).battleHitCnt, 0);
    EXPECT_EQ(fighter(1).normalReleaseTime, 1);
    EXPECT_EQ(fighter(1).status, ROLE_STATUS::STAND);
    EXPECT_EQ(fighter(1).resumeTime, timeMax);
}

TEST_F(battle_attack, gaugeFromAnAttackButNotInsideTheBurst) {
    for (const bool burst : {false, true}) {
        SCOPED_TRACE(burst);
        bf = battleOf(
            sideOf({badgeMember(1, 3, 100), badgeMember(2, 3, 100), badgeMember(3, 3, 100)}),
            sideOf({monsterMember(3, 9999)}));
        bf->team1.isSuperChain = burst;
        attack(1, 7);
        EXPECT_EQ(bf->team1.superChain, burst ? 50 : 52);  // 7 / 100 x 100 / 3, rounded down
    }
}

TEST_F(battle_attack, damageOfOneHit) {
    const int64_t armour = buffRow("def_up", "100");
    const int64_t thinArmour = buffRow("def_up", "27");  // 20 + 27: three below 50 attack
    const int64_t unhurtable = buffRow("unselected", "1");
    struct Case {
        const char* name;
        int64_t targetBuff;
        double factor;
        bool burst;
        double damage;
    };
    const Case cases[] = {
        {"defence above the attack: 1", armour, 1, false, 1},
        {"a player's 3 becomes 1", thinArmour, 0.3, false, 1},
        {"a monster's 3 stays 3", thinArmour, 1, false, 3},
        {"a burst hit on an unhurtable target deals 1", unhurtable, 0.3, true, 1},
        {"an unhurtable target outside the burst takes 0", unhurtable, 0.3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Element 3 against element 3: no element factor.
        bf = battleOf(sideOf({badgeMember(1, 3, 100)}), sideOf({badgeMember(11, 3, 100)}));
        giveBuff(*bf, fighter(11), c.targetBuff);
        fighter(1).superConnect = c.burst;
        const turns::hitResult hit = turns::doPhyAttack(*bf, fighter(1), fighter(11), c.factor, 0);
        EXPECT_EQ(hit.damage, c.damage);
        EXPECT_EQ(fighter(11).hp, 100 - c.damage);
        EXPECT_EQ(fighter(11).status, ROLE_STATUS::HURT);
    }
}

TEST_F(battle_attack, aDodgedHitShowsNothingAndStealsNothing) {
    const int64_t dodge = passiveRow("dodge", "100");
    const int64_t vampire = passiveRow("Vampire", "50;100");
    bf = battleOf(sideOf({badgeMember(1, 3, 100)}), sideOf({badgeMember(11, 3, 100)}));
    givePassive(fighter(11), dodge);
    givePassive(fighter(1), vampire);
    fighter(1).hp = 50;
    support::setNextDraws(bf->sequence, {5, 5, 5}, 1, 100);
    const size_t before = support::commandCount(*bf);
    const turns::hitResult hit = turns::doPhyAttack(*bf, fighter(1), fighter(11), 0.3, 0);
    EXPECT_EQ(hit.damage, 0);
    EXPECT_EQ(hit.shown, 0);
    EXPECT_EQ(hit.hurtTime, 0);
    EXPECT_EQ(bf->sequence.useCnt, 1);  // the dodge's draw only
    EXPECT_EQ(fighter(1).hp, 50);
    EXPECT_EQ(support::kindsOf(*bf, 1, before), (std::vector<std::string>{"dodge", "beHurt"}));
}

// A hit finds the rules its attacker and its target hold once and reads them all from that:
// each must count from every list it can be held in, and only there.
TEST_F(battle_attack, theRulesOfAHitCountWhereverTheyAreHeld) {
    const int64_t dodgePassive = passiveRow("dodge", "101");
    const int64_t dodgeBuff = buffRow("dodge", "101");
    const int64_t vampirePassive = passiveRow("Vampire", "50;101");
    const int64_t vampireBuff = buffRow("Vampire", "50;101");
    const int64_t woodShield = buffRow("woodUnselected", "1");
    const int64_t fireShield = buffRow("fireUnselected", "1");
    const int64_t armour = passiveRow("def_up", "10");
    struct Case {
        const char* name;
        int64_t row;
        bool onTarget;
        where held;
        double damage;
        double attackerHp;
    };
    // 50 attack against 20 defence, a player's hit at 0.3: 9; the attacker stands at 50 of 100.
    const Case cases[] = {
        {"the target's own dodge", dodgePassive, true, where::own, 0, 50},
        {"a dodge of the target's side", dodgePassive, true, where::side, 0, 50},
        {"a dodge buff of the target", dodgeBuff, true, where::buff, 0, 50},
        {"the attacker's own life steal", vampirePassive, false, where::own, 9, 55},
        {"a life steal of the attacker's side", vampirePassive, false, where::side, 9, 55},
        {"a life steal buff steals nothing", vampireBuff, false, where::buff, 9, 50},
        {"a shield of the attacker's element", woodShield, true, where::buff, 0, 50},
        {"a shield of another element", fireShield, true, where::buff, 9, 50},
        {"defence from the target's side", armour, true, where::side, 6, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 3, 100)}), sideOf({badgeMember(11, 3, 100)}));
        hold(c.held, fighter(c.onTarget ? 11 : 1), c.row);
        fighter(1).hp = 50;
        const turns::hitResult hit = turns::doPhyAttack(*bf, fighter(1), fighter(11), 0.3, 0);
        EXPECT_EQ(hit.damage, c.damage);
        EXPECT_EQ(fighter(11).hp, 100 - c.damage);
        EXPECT_EQ(fighter(1).hp, c.attackerHp);
    }
}

TEST_F(battle_attack, atkWithBuffStopsDrawingAtTheFirstSuccess) {
    const int64_t withBuff = passiveRow("atkWithBuff", "2004;2001,0;2002,100;2003,100");
    bf = battleOf(sideOf({badgeMember(1, 3, 100)}), sideOf({monsterMember(3, 9999)}));
    givePassive(fighter(1), withBuff);
    fighter(1).runTime = 0;
    support::setNextDraws(bf->sequence, {50, 50, 50, 50, 50, 50}, 1, 100);
    attack(1, 1);
    // A pair without a chance draws and fails, a chance of 0 fails, 100 passes: three draws.
    EXPECT_EQ(bf->sequence.useCnt, 3);
}

TEST_F(battle_attack, comboAndChainRaiseTheAttackRate) {
    const int64_t combo = passiveRow("comboAtkUpR", "3;40");
    const int64_t comboWithoutRate = passiveRow("comboAtkUpR", "1");
    const int64_t chain = passiveRow("everyChain", "2;10");
    struct Case {
        const char* name;
        std::vector<int64_t> passives;
        int64_t hits;
        double firstShown;
    };
    // 50 attack against 20 defence, neutral element: 30 a hit plain.
    const Case cases[] = {
        {"plain", {}, 3, 30},
        {"combo reached: +40 %", {combo}, 3, 50},
        {"combo not reached", {combo}, 2, 30},
        {"a combo without its rate", {comboWithoutRate}, 3, 30},
        {"every chain beyond 2: +10 per hit", {chain}, 4, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 3, 9999)}), sideOf({badgeMember(11, 3, 9999)}));
        // Side 2's badge fighter attacks; each hit shows 0.3 of the damage, rounded down.
        core::battleRole& attacker = fighter(11);
        for (const int64_t id : c.passives) givePassive(attacker, id);
        attacker.runTime = 0;
        const size_t before = support::commandCount(*bf);
        attack(11, c.hits);
        const auto& round = bf->play.playList.at(1);
        for (size_t i = before; i < round.size(); ++i)
            if (const auto* d =
                    battle::view::payloadOf<battle::view::cmd::damageEffect>(round[i])) {
                EXPECT_DOUBLE_EQ(*d->endHurt, std::max(std::floor(c.firstShown * 0.3), 1.0));
                break;
            }
    }
}

TEST_F(battle_attack, critAndIgnoreDefCountWhereverTheAttackerHoldsThem) {
    const int64_t critPassive = passiveRow("crit", "101");
    const int64_t critBuff = buffRow("crit", "101");
    const int64_t ignorePassive = passiveRow("ignoreDef", "101");
    const int64_t ignoreBuff = buffRow("ignoreDef", "101");
    struct Case {
        const char* name;
        int64_t row;
        where held;
        double firstShown;
    };
    // 50 attack against 20 defence: 30 plain, 80 critical (+100 %), 50 with the defence ignored.
    const Case cases[] = {
        {"crit, own passive", critPassive, where::own, 80},
        {"crit, the side's passive", critPassive, where::side, 80},
        {"crit, a buff", critBuff, where::buff, 80},
        {"ignoreDef, own passive", ignorePassive, where::own, 50},
        {"ignoreDef, the side's passive", ignorePassive, where::side, 50},
        {"ignoreDef, a buff", ignoreBuff, where::buff, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 3, 9999)}), sideOf({badgeMember(11, 3, 9999)}));
        core::battleRole& attacker = fighter(11);
        hold(c.held, attacker, c.row);
        attacker.runTime = 0;
        const size_t before = support::commandCount(*bf);
        attack(11, 3);
        const auto& round = bf->play.playList.at(1);
        bool shown = false;
        for (size_t i = before; i < round.size() && !shown; ++i)
            if (const auto* d =
                    battle::view::payloadOf<battle::view::cmd::damageEffect>(round[i])) {
                EXPECT_DOUBLE_EQ(*d->endHurt, std::floor(c.firstShown * 0.3));
                shown = true;
            }
        EXPECT_TRUE(shown);
    }
}

// The hits of one attack without a wait between them read the numbers of their two fighters
// once; a target that falls at the first hit stops counting as the source of its passives at the
// next.
TEST_F(battle_attack, aTargetFallenAtOneHitNoLongerCountsItsPassivesAtTheNext) {
    const int64_t armour = passiveRow("def_up", "10");
    const int64_t weakening = passiveRow("atk_down", "10");
    struct Case {
        const char* name;
        int64_t row;
        int64_t onSide;
    };
    // 50 attack against 20 defence, 30 plain; 10 more defence or 10 less attack: 20. A hit
    // shows 0.3 of it, rounded down.
    const Case cases[] = {
        {"its side's defence", armour, 1},
        {"its weakening of the attacker's side", weakening, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 3, 5)}), sideOf({badgeMember(11, 3, 9999)}));
        giveTeamPassive(c.onSide == 2 ? bf->team2 : bf->team1, c.row, 1);
        core::battleRole& attacker = fighter(11);
        attacker.runTime = 0;
        attacker.atkPointList.clear();  // no wait between the hits
        EXPECT_EQ(hitsShownOn(1, 11, 3), (std::vector<double>{6, 9, 9}));
    }
}

// The hits of one attack without a wait between them keep their attack and defence only while
// the HP shares those read stay: a target falling below its guard's share at one hit defends
// better at the next, and an attacker healed above its anger's share by its life steal attacks
// at its plain strength again.
TEST_F(battle_attack, theHitsOfOneAttackFollowTheHpSharesTheyRead) {
    const int64_t guard = passiveRow("hpRateDefUp", "60;50");
    const int64_t anger = passiveRow("harmAnger", "50;100");
    const int64_t steal = passiveRow("Vampire", "100;101");
    struct Case {
        const char* name;
        std::vector<int64_t> targetRows;
        std::vector<int64_t> attackerRows;
        double targetHp;
        double attackerHp;
        std::vector<double> shown;
    };
    // 50 attack against 20 defence, 30 plain, a hit shows 0.3 of it rounded down. The guard
    // gives 30 defence at 60 % or less (20 a hit: 6); the anger 100 attack below 50 % (80: 24),
    // which the life steal of 24 ends.
    const Case cases[] = {
        {"the target's guard", {guard}, {}, 65, 100, {9, 6, 6}},
        {"the attacker's anger", {}, {anger, steal}, 100, 45, {24, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 3, 100)}), sideOf({badgeMember(11, 3, 100)}));
        for (const int64_t row : c.targetRows) givePassive(fighter(1), row);
        core::battleRole& attacker = fighter(11);
        for (const int64_t row : c.attackerRows) givePassive(attacker, row);
        fighter(1).hp = c.targetHp;
        attacker.hp = c.attackerHp;
        attacker.runTime = 0;
        attacker.atkPointList.clear();  // no wait between the hits
        EXPECT_EQ(hitsShownOn(1, 11, 3), c.shown);
    }
}

TEST_F(battle_attack, aBrokenLinkStreakRemovesOnlyItsOwnMarker) {
    const int64_t marker = buffRow("", "", 0);
    const int64_t other = buffRow("atk_upR", "5");
    struct Case {
        const char* name;
        bool slotReused;
        int64_t hits;
        bool streakKept;
        size_t buffsLeft;
    };
    const Case cases[] = {
        {"enough hits: the streak grows", false, 3, true, 1},
        {"too few hits: the marker goes", false, 1, false, 0},
        {"too few hits, the slot now holds another buff: it stays", true, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 3, 100)}), sideOf({monsterMember(3, 9999)}));
        core::battleRole& f = fighter(1);
        f.runTime = 0;
        const int64_t slot = giveBuff(*bf, f, marker);
        f.seriesSameLink = core::battleRole::linkStreak{1, 1, 10, 3, slot, f.buff[0]->serial};
        if (c.slotReused) {
            battle::buff::removeBuff(*bf, battle::buff::holderOf(f), slot);
            ASSERT_EQ(giveBuff(*bf, f, other), slot);
        }
        attack(1, c.hits);
        EXPECT_EQ(f.seriesSameLink.has_value(), c.streakKept);
        size_t left = 0;
        for (const auto& b : f.buff) left += b.has_value() ? 1 : 0;
        EXPECT_EQ(left, c.buffsLeft);
    }
}

}  // namespace
