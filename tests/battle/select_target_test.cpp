// Target selection: the chosen opponent, low-HP protection, a badge fighter's preference, a
// monster's draw, and the team questions.
#include <gtest/gtest.h>

#include "battle/ruleFixture.h"
#include "battle/select.h"

namespace core = battle::core;
namespace targets = battle::select;
using battle::conf::ROLE_STATUS;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

class select_target : public support::RuleFixture {
protected:
    // Throws for an id the battle does not have. The badge members here keep the ids they are
    // given, while the lone monster of side 2 is reached as -2.
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // Gives 0 when nobody can be attacked, so a missing target fails the comparison instead of
    // being dereferenced.
    int64_t targetOf(int64_t attacker) {
        core::battleRole* target = targets::getAttackTarget(*bf, fighter(attacker));
        return target ? target->id : 0;
    }
    // Replaced for each case; references taken through fighter() do not outlive the replacement.
    std::shared_ptr<core::battleField> bf;
};

TEST_F(select_target, chosenOpponentUnlessItCannotBeAimedAt) {
    const int64_t noAim = passiveRow("hpRateNoAim", "40");
    struct Case {
        const char* name;
        std::function<void(core::battleField&)> setUp;
        int64_t target;
    };
    // With the limit at 40, 30 HP of 100 counts as protected. In the last case both opponents
    // stand at 30, where a free choice would take the lower slot, 11; getting 12 shows that the
    // choice still counts once protection rules out everyone.
    const Case cases[] = {
        {"the chosen one", [](core::battleField&) {}, 12},
        {"chosen but fallen",
         [](core::battleField& f) { f.roleMap.at(12)->status = ROLE_STATUS::DEAD; }, 11},
        {"chosen but PREDEAD",
         [](core::battleField& f) { f.roleMap.at(12)->status = ROLE_STATUS::PREDEAD; }, 11},
        {"chosen but protected while another is not",
         [&](core::battleField& f) {
             givePassive(*f.roleMap.at(12), noAim);
             f.roleMap.at(12)->hp = 30;
         },
         11},
        {"every one protected: the chosen one",
         [&](core::battleField& f) {
             for (const int64_t id : {11, 12}) {
                 givePassive(*f.roleMap.at(id), noAim);
                 f.roleMap.at(id)->hp = 30;
             }
         },
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wind attacker; both opponents of fire, 11 with less HP.
        bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                      sideOf({badgeMember(11, 2, 100), badgeMember(12, 2, 100)}));
        // Makes 11 the opponent the attacker would pick by itself, so a result of 12 can come only
        // from the stored choice.
        fighter(11).hp = 80;
        bf->team1.attackTarget = 12;  // chosen by id
        // Runs last, so that a case can replace the 80 HP set above, as the one with both
        // opponents protected does.
        c.setUp(*bf);
        EXPECT_EQ(targetOf(1), c.target);
    }
}

TEST_F(select_target, badgeFighterPrefersTheWeakestOfTheElementItBeats) {
    struct Case {
        const char* name;
        std::vector<std::optional<Json>> opponents;
        int64_t target;
    };
    // The order for a wind attacker is fire, then those that do not beat wind, then the rest. In
    // the third case thunder has the least HP, 50, but beats wind, so the choice falls between the
    // two wood fighters with 400 and 100 HP and takes 13. HP decides within a group, and the slot
    // decides between equals.
    const Case cases[] = {
        {"fire 500 before wood 100", {badgeMember(11, 3, 100), badgeMember(12, 2, 500)}, 12},
        {"only thunder: the lowest HP",
         {badgeMember(11, 4, 300), badgeMember(12, 4, 200), badgeMember(13, 4, 250)},
         12},
        {"no fire: those that do not beat it",
         {badgeMember(11, 4, 50), badgeMember(12, 3, 400), badgeMember(13, 3, 100)},
         13},
        {"equal HP: the lower slot", {badgeMember(11, 2, 100), badgeMember(12, 2, 100)}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf(c.opponents));
        // Taken after the battle is built, so that the comparison covers the target choice alone.
        const int64_t draws = bf->sequence.useCnt;
        EXPECT_EQ(targetOf(1), c.target);
        EXPECT_EQ(bf->sequence.useCnt, draws);  // a badge fighter draws nothing
    }
}

TEST_F(select_target, monsterDrawsOneOfListLengthPlusOne) {
    // Three opponents give a range of 1 to 4. Draws 1 to 3 take the fighter at that place and 4
    // falls back on the last, so the third is picked twice as often as either of the others.
    const std::pair<int64_t, int64_t> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}};
    for (const auto& [draw, target] : cases) {
        SCOPED_TRACE(draw);
        bf = battleOf(
            sideOf({badgeMember(1, 1, 100), badgeMember(2, 2, 100), badgeMember(3, 3, 100)}),
            sideOf({monsterMember(1, 100)}));
        support::setNextDraws(bf->sequence, {draw}, 1, 4);
        EXPECT_EQ(targetOf(-2), target);
        EXPECT_EQ(bf->sequence.useCnt, 1);
    }
}

TEST_F(select_target, lowHpProtectionBoundary) {
    const int64_t noAim = passiveRow("hpRateNoAim", "40");
    const int64_t weakNoAim = passiveRow("hpRateNoAim", "30");
    const int64_t buffNoAim = buffRow("hpRateNoAim", "40");
    const int64_t strongBuffNoAim = buffRow("hpRateNoAim", "50");
    struct Case {
        const char* name;
        std::vector<int64_t> passives;
        std::vector<int64_t> buffs;
        double hp;
        int64_t target;
    };
    // Opponent 11 (fire, the wind attacker's choice) at 1000 maximum HP; 12 is wood and full.
    const Case cases[] = {
        {"40 % is not protected", {noAim}, {}, 400, 11},
        {"39.9 % is", {noAim}, {}, 399, 12},
        {"a buff protects too", {}, {buffNoAim}, 399, 12},
        {"a buff protects where the passive does not", {weakNoAim}, {strongBuffNoAim}, 400, 12},
        {"neither protects", {weakNoAim}, {buffNoAim}, 400, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                      sideOf({badgeMember(11, 2, 1000), badgeMember(12, 3, 1000)}));
        for (const int64_t id : c.buffs) giveBuff(*bf, fighter(11), id);
        for (const int64_t id : c.passives) givePassive(fighter(11), id);
        fighter(11).hp = c.hp;
        EXPECT_EQ(targetOf(1), c.target);
    }
}

TEST_F(select_target, teamQuestions) {
    bf = battleOf(sideOf({badgeMember(1, 2, 100), badgeMember(2, 2, 100), badgeMember(3, 3, 100),
                          badgeMember(4, 4, 100)}),
                  sideOf({monsterMember(1, 100)}));
    // A PREDEAD member no longer counts as alive, which leaves three of the four.
    fighter(4).status = ROLE_STATUS::PREDEAD;
    EXPECT_EQ(targets::getNatureNum(*bf, fighter(1)), 2);
    EXPECT_EQ(targets::selfTeamAliveNum(*bf, fighter(1)), 3);
    EXPECT_EQ(targets::oppositeTeamAlive(*bf, fighter(1)).size(), 1u);
    // Compares addresses: the result must be the battle's own team and not a copy of it.
    EXPECT_EQ(&targets::oppositeTeam(*bf, fighter(-2)), &bf->team1);
    EXPECT_EQ(targets::selRoleById(*bf, fighter(-2), 3), &fighter(3));
    EXPECT_EQ(targets::selRoleById(*bf, fighter(-2), 99), nullptr);
    // With 1 dead and 4 PREDEAD, the first living member becomes 2 and two fighters are left to
    // select, but the leader stays 1: leadership does not pass on when the leader falls.
    fighter(1).status = ROLE_STATUS::DEAD;
    EXPECT_EQ(targets::getFirstAliveRole(bf->team1), 2);
    EXPECT_EQ(targets::getLeader(*bf, bf->team1), &fighter(1));
    EXPECT_EQ(bf->team1.teamLeaderId, 1);
    EXPECT_TRUE(targets::noPosCanSelectList(*bf, fighter(-2)).size() == 2u);
}

TEST_F(select_target, aChoiceByIdHoldsInAHeadlessRun) {
    // By itself the attacker takes 11, which is of the element it beats and has less HP. 12 loses
    // on both counts, so only the stored id can lead to it.
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                  sideOf({badgeMember(11, 2, 50), badgeMember(12, 3, 900)}));
    EXPECT_EQ(targetOf(1), 11);
    bf->team1.attackTarget = 12;  // the target move stores the id; no screen is involved
    EXPECT_EQ(targetOf(1), 12);
    // An id of 0 means that nobody is chosen, and the fighter's own preference applies again.
    bf->team1.attackTarget = 0;
    EXPECT_EQ(targetOf(1), 11);
}

}  // namespace
