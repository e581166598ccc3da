// Passive installation and the per-round passives: where each target class lands, the buffs and
// draws installation makes, the roundBuff timers, the restoreR heal, death and revival.
#include <gtest/gtest.h>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/numerial.h"
#include "battle/ruleFixture.h"
#include "battle/skill.h"

namespace core = battle::core;
namespace skill = battle::skill;
using battle::conf::ROLE_STATUS;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// badgeMember takes these values as a fighter's element and effectNature is matched against them,
// so a row with a plain 2 in effectNature is bound to fire.
constexpr int wind = 1, fire = 2;

// The tests register their rows, call start(), then install by hand, so what a test counts comes
// from the passives it names. The battle lives in bf, which is null until start(). A later start()
// replaces it, and with it the buffs, the lists and any reference fighter() gave out.
class skill_passive : public support::RuleFixture {
protected:
    // Side 1: fire fighters 1 and 3, a wind fighter 2; side 2: two monsters.
    void start() {
        bf = battleOf(sideOf({badgeMember(1, fire, 1000), badgeMember(2, wind, 1000),
                              badgeMember(3, fire, 1000)}),
                      sideOf({monsterMember(1, 1000), monsterMember(2, 1000)}));
    }
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // Installs the passives on the fighter alone, as the battle start would.
    void install(core::battleRole& f, std::vector<int64_t> ids) {
        // The ids replace the fighter's earlier ones, while entries put into the lists by an
        // earlier call may still be there. The tests therefore count by row id and not by list
        // size.
        f.initPassive = std::move(ids);
        skill::initPassive(*bf, f);
    }
    static int64_t idOf(const battle::role::passiveInstance& e) { return e.row->integer("id"); }
    static int countRow(const std::vector<battle::role::passiveInstance>& list, int64_t id) {
        int n = 0;
        for (const auto& e : list) n += idOf(e) == id ? 1 : 0;
        return n;
    }
    int buffsOf(const core::battleRole& f, int64_t buffId) {
        int n = 0;
        // A slot may be empty, so the pointer is tested before its row is read. One buff held in
        // two slots counts as 2, which is how repeated firings of a roundBuff are seen.
        for (const auto& slot : f.buff) n += slot && slot->row->integer("id") == buffId ? 1 : 0;
        return n;
    }
    std::shared_ptr<core::battleField> bf;
};

// The plain cases are installed on fighter 1 of one battle, one after another. Each is looked for
// in all four lists, so a passive that lands in the wrong list, or in two, fails as surely as a
// missing one.
TEST_F(skill_passive, eachTargetClassLandsInItsList) {
    struct Case {
        const char* name;
        Json fields;
        const char* list;  // battle, own, team, opponents or none
        bool tagged;
    };
    // In the last case effectNature 2 is fire, the owner's own element, and the passive is still
    // dropped. A goddess's element-bound passive, in contrast, does serve the fighters of that
    // element.
    const Case cases[] = {
        {"class -1", Json{{"targetClass", -1}}, "battle", false},
        {"class 0", Json{{"targetClass", 0}}, "own", false},
        {"class 1, tagged with the owner's element", Json{{"targetClass", 1}}, "team", true},
        {"class 2", Json{{"targetClass", 2}}, "team", false},
        {"class 3", Json{{"targetClass", 3}}, "opponents", false},
        {"an element-bound passive of a badge", Json{{"targetClass", 2}, {"effectNature", 2}},
         "none", false},
    };
    std::vector<int64_t> ids;
    for (const Case& c : cases) ids.push_back(passiveRowWith("atk_up", "5", c.fields));
    const int64_t buff = buffRow("def_up", "1", 0);
    const int64_t bound =
        passiveRowWith("atk_up", "5", Json{{"effectNature", 2}, {"buff1", buff}, {"rate1", 100}});
    const int64_t timer = passiveRowWith("roundBuff", "2", Json{{"targetClass", 3}});
    start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        install(fighter(1), {ids[i]});
        // Held as a std::string because == between two const char* would compare addresses and not
        // the text.
        const std::string list = c.list;
        EXPECT_EQ(countRow(bf->passive, ids[i]), list == "battle" ? 1 : 0);
        EXPECT_EQ(countRow(fighter(1).passive, ids[i]), list == "own" ? 1 : 0);
        EXPECT_EQ(countRow(bf->team1.passive, ids[i]), list == "team" ? 1 : 0);
        EXPECT_EQ(countRow(bf->team2.passive, ids[i]), list == "opponents" ? 1 : 0);
        for (const auto& e : bf->team1.passive)
            if (idOf(e) == ids[i]) {
                EXPECT_EQ(e.tagged, c.tagged);
                if (c.tagged) {
                    EXPECT_EQ(e.element, fire);
                }
            }
    }
    const int64_t draws = bf->sequence.useCnt;
    install(fighter(1), {bound});  // nothing, no buff, no draw
    EXPECT_EQ(bf->sequence.useCnt, draws);
    EXPECT_EQ(buffsOf(fighter(1), buff), 0);

    // A roundBuff of any class goes to its owner's own list.
    install(fighter(2), {timer});
    EXPECT_EQ(countRow(fighter(2).passive, timer), 1);
    EXPECT_EQ(countRow(bf->team2.passive, timer), 0);
    // A monster whose row names no passives has none.
    EXPECT_EQ(skill::initPassive(*bf, *battle::role::slot(bf->team2, 1)), -1);
}

// Fighters 1 and 3 are fire, so def_up is expected on them and not on wind fighter 2, while hp_up,
// with no effectNature, reaches all three. The goddess is built by hand, and teamId names the side
// she serves.
TEST_F(skill_passive, aGoddessPassiveServesHerElementAndHerClassZeroNothing) {
    const int64_t own = passiveRowWith("atk_up", "7", Json{{"targetClass", 0}});
    const int64_t fireOnly =
        passiveRowWith("def_up", "7", Json{{"targetClass", 1}, {"effectNature", fire}});
    const int64_t everyone = passiveRowWith("hp_up", "7", Json{{"targetClass", 1}});
    start();
    battle::role::goddess g;
    g.teamId = 1;
    g.initPassive = {own, fireOnly, everyone};
    skill::initPassive(*bf, g);
    EXPECT_TRUE(g.passive.empty());
    for (const int64_t id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(skill::getPassiveList(*bf, fighter(id), "def_up").size(),
                  fighter(id).factions == fire ? 1u : 0u);
        EXPECT_EQ(skill::getPassiveList(*bf, fighter(id), "hp_up").size(), 1u);
    }
}

// One draw is spent for each fighter reached: three for class 2, two for class 3, none where
// nobody is reached. The goddess here has element 0 while the fighters have 1 or 2, so class 1
// matches no one.
TEST_F(skill_passive, aGoddessPassiveGivesItsSecondBuffToItsClass) {
    const int64_t buff = buffRow("def_up", "1", 0);
    struct Case {
        const char* name;
        int64_t targetClass;
        int64_t draws;
        std::array<int, 3> own;       // on fighters 1 to 3
        std::array<int, 2> opponents;  // on the two monsters
    };
    const Case cases[] = {
        {"class 0: installed nowhere, gives nothing", 0, 0, {0, 0, 0}, {0, 0}},
        {"class 1: her element 0 is no fighter's", 1, 0, {0, 0, 0}, {0, 0}},
        {"class 2: every own fighter", 2, 3, {1, 1, 1}, {0, 0}},
        {"class 3: every opposing fighter", 3, 2, {0, 0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t passive = passiveRowWith(
            "", "", Json{{"targetClass", c.targetClass}, {"buff2", buff}, {"rate2", 100}});
        // One buff row serves all the cases, so without a fresh battle the buffs of one case would
        // be counted in the next.
        start();
        battle::role::goddess g;
        g.teamId = 1;
        g.initPassive = {passive};
        const int64_t before = bf->sequence.useCnt;
        skill::initPassive(*bf, g);
        EXPECT_EQ(bf->sequence.useCnt - before, c.draws);
        for (int64_t id = 1; id <= 3; ++id)
            EXPECT_EQ(buffsOf(fighter(id), buff), c.own[static_cast<size_t>(id - 1)]) << id;
        for (int i = 1; i <= 2; ++i)
            EXPECT_EQ(buffsOf(*battle::role::slot(bf->team2, i), buff),
                      c.opponents[static_cast<size_t>(i - 1)])
                << "monster " << i;
    }
}

// The rates are 100, so a draw that decides a buff lands it and the counts are fixed. buff1 costs
// two draws for its one buff; buff2 costs one for each living member reached, here fighters 1 and
// 3.
TEST_F(skill_passive, installationDraws) {
    const int64_t buff = buffRow("def_up", "1", 0);
    struct Case {
        const char* name;
        Json fields;
        int64_t draws;
        std::array<int, 3> buffs;  // on fighters 1 to 3
    };
    const Case cases[] = {
        {"buff1 at 100: the unused draw and the landing one",
         Json{{"buff1", buff}, {"rate1", 100}},
         2,
         {1, 0, 0}},
        {"no buff: no draw", Json::object(), 0, {0, 0, 0}},
        {"buff2 of class 2: one per living member, the owner too",
         Json{{"targetClass", 2}, {"buff2", buff}, {"rate2", 100}},
         2,
         {1, 0, 1}},
    };
    std::vector<int64_t> ids;
    for (const Case& c : cases) ids.push_back(passiveRowWith("", "", c.fields));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        start();
        // The dead fighter gets no buff and costs no draw either, which is why class 2 takes 2
        // draws on a side of three.
        fighter(2).status = ROLE_STATUS::DEAD;
        const int64_t before = bf->sequence.useCnt;
        install(fighter(1), {ids[i]});
        EXPECT_EQ(bf->sequence.useCnt - before, cases[i].draws);
        for (int64_t id = 1; id <= 3; ++id)
            EXPECT_EQ(buffsOf(fighter(id), buff), cases[i].buffs[static_cast<size_t>(id - 1)]);
    }
}

// Period P fires in rounds 1 + P, 1 + 2P and so on: for 3 these are 4, 7 and 10. Period 0 acts
// like 1 and fires in each round from 2 on. roundNum is set by hand, as no round is really played
// here, so the buffs given pile up and can be counted.
TEST_F(skill_passive, roundBuffFiresEveryPRounds) {
    const int64_t own = buffRow("atk_up", "1", 0);
    const int64_t team = buffRow("def_up", "1", 0);
    struct Case {
        const char* period;
        std::vector<int64_t> fired;  // rounds 2 to 10
    };
    const Case cases[] = {
        {"0", {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"1", {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"3", {4, 7, 10}},
    };
    std::vector<int64_t> ids;
    for (const Case& c : cases)
        ids.push_back(passiveRowWith("roundBuff", c.period,
                                     Json{{"targetClass", 2},
                                          {"buff1", own},
                                          {"rate1", 100},
                                          {"buff2", team},
                                          {"rate2", 100}}));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].period);
        start();
        install(fighter(1), {ids[i]});
        const int before = buffsOf(fighter(1), own);
        const int teamBefore = buffsOf(fighter(2), team);
        std::vector<int64_t> fired;
        for (int64_t round = 2; round <= 10; ++round) {
            bf->play.roundNum = round;
            const int had = buffsOf(fighter(1), own);
            skill::checkRoundBuff(*bf, fighter(1));
            if (buffsOf(fighter(1), own) > had) fired.push_back(round);
        }
        EXPECT_EQ(fired, cases[i].fired);
        EXPECT_EQ(buffsOf(fighter(1), own) - before, static_cast<int>(cases[i].fired.size()));
        EXPECT_EQ(buffsOf(fighter(2), team) - teamBefore, static_cast<int>(cases[i].fired.size()));
    }
}

// The timer is installed while two monsters stand on side 2, then that side is replaced. Period 0
// makes it due in round 2, so the missing buff on the new monster comes from the target and not
// from the timer.
TEST_F(skill_passive, roundBuffReachesOnlyItsFixedList) {
    const int64_t hex = buffRow("atk_down", "1", 0);
    const int64_t timer =
        passiveRowWith("roundBuff", "0", Json{{"targetClass", 3}, {"buff2", hex}, {"rate2", 100}});
    start();
    install(fighter(1), {timer});
    ASSERT_TRUE(core::swapTeam(*bf, 2, sideOf({monsterMember(1, 1000)})));  // a new wave
    bf->play.roundNum = 2;
    skill::checkRoundBuff(*bf, fighter(1));
    EXPECT_EQ(buffsOf(*battle::role::slot(bf->team2, 1), hex), 0);
}

// The heal is 10 percent of 1000: 500 becomes 600 and 0 becomes 100. Having no hp left does not
// stop it; the status DEAD does, and fighter 3 keeps 300.
TEST_F(skill_passive, restoreRHealsAtTheRoundStart) {
    const int64_t heal = passiveRowWith("restoreR", "10", Json{{"targetClass", 0}});
    start();
    for (const int64_t id : {1, 2, 3}) install(fighter(id), {heal});
    fighter(1).hp = 500;
    fighter(2).hp = 0;
    fighter(2).status = ROLE_STATUS::PREDEAD;
    fighter(3).hp = 300;
    fighter(3).status = ROLE_STATUS::DEAD;
    battle::battle::startNewPveRound(*bf);
    EXPECT_DOUBLE_EQ(fighter(1).hp, 600);
    EXPECT_DOUBLE_EQ(fighter(2).hp, 100);  // PREDEAD: still served
    EXPECT_DOUBLE_EQ(fighter(3).hp, 300);
}

// The entry sits in the team's list, so a round start that skipped fighters whose own list is
// empty would miss fighter 2.
TEST_F(skill_passive, restoreRHeldByTheSideHealsATeammateOfNoPassives) {
    const int64_t heal = passiveRowWith("restoreR", "10", Json{{"targetClass", 2}});
    start();
    install(fighter(1), {heal});
    ASSERT_TRUE(fighter(2).passive.empty());
    fighter(2).hp = 500;
    battle::battle::startNewPveRound(*bf);
    EXPECT_DOUBLE_EQ(fighter(2).hp, 600);
}

// The timer stands second, behind a passive of another type, and must still be found. Period 0
// keeps the result free of the round number that startNewPveRound reaches.
TEST_F(skill_passive, roundBuffAmongOtherPassivesFiresAtTheRoundStart) {
    const int64_t own = buffRow("atk_up", "1", 0);
    const int64_t crit = passiveRowWith("crit", "20", Json{{"targetClass", 0}});
    const int64_t timer =
        passiveRowWith("roundBuff", "0", Json{{"targetClass", 0}, {"buff1", own}, {"rate1", 100}});
    start();
    install(fighter(1), {crit, timer});
    const int before = buffsOf(fighter(1), own);
    battle::battle::startNewPveRound(*bf);
    EXPECT_EQ(buffsOf(fighter(1), own), before + 1);
}

// The three passives land in three different lists: the team's, the fighter's own and the
// battle's. After the revival each must be there exactly once, so a lost entry and a doubled one
// both fail.
TEST_F(skill_passive, deathTakesTeamEntriesOutAndRevivalPutsEachBackOnce) {
    const int64_t boost = buffRow("atk_up", "3", 0);
    const int64_t teamAtk = passiveRowWith("atk_up", "10", Json{{"targetClass", 2}});
    const int64_t crit =
        passiveRowWith("crit", "20", Json{{"targetClass", 0}, {"buff1", boost}, {"rate1", 100}});
    const int64_t vampire = passiveRowWith("Vampire", "5", Json{{"targetClass", -1}});
    start();
    install(fighter(1), {teamAtk, crit, vampire});
    // Both values include the team's atk_up, and the owner's also the boost, so the equalities
    // after the revival fail if either is lost or given twice.
    const double teammateAtk = battle::numerial::getBattleAtk(*bf, fighter(2), 0);
    const double ownAtk = battle::numerial::getBattleAtk(*bf, fighter(1), 0);
    ASSERT_EQ(countRow(bf->team1.passive, teamAtk), 1);

    battle::action::reduceHpCmd(*bf, fighter(1), nullptr, 1e9);
    battle::action::dead(*bf, fighter(1));
    ASSERT_EQ(fighter(1).status, ROLE_STATUS::DEAD);
    EXPECT_EQ(countRow(bf->team1.passive, teamAtk), 0);
    EXPECT_LT(battle::numerial::getBattleAtk(*bf, fighter(2), 0), teammateAtk);

    fighter(2).status = ROLE_STATUS::DEAD;
    fighter(3).status = ROLE_STATUS::DEAD;
    battle::battle::reborn(*bf);
    EXPECT_EQ(countRow(bf->team1.passive, teamAtk), 1);
    EXPECT_EQ(countRow(fighter(1).passive, crit), 1);
    EXPECT_EQ(countRow(bf->passive, vampire), 1);
    EXPECT_EQ(buffsOf(fighter(1), boost), 1);  // its buffs went at its death, given again
    EXPECT_DOUBLE_EQ(battle::numerial::getBattleAtk(*bf, fighter(1), 0), ownAtk);
    EXPECT_DOUBLE_EQ(battle::numerial::getBattleAtk(*bf, fighter(2), 0), teammateAtk);
    EXPECT_EQ(skill::getPassiveList(*bf, fighter(1), "crit").size(), 1u);
    EXPECT_EQ(skill::getLinkPassiveSkillList(*bf, "Vampire").size(), 1u);
}

// Rates of 60 and 50 leave the landing of the buffs to the draws. Equal play lists and equal draw
// counts therefore show that both battles start from the same sequence and that the first leaves
// nothing behind for the second.
TEST_F(skill_passive, twoBattlesFromTheSameDataInstallAlike) {
    const int64_t buff = buffRow("def_up", "1", 0);
    const int64_t given = passiveRowWith(
        "atk_up", "4",
        Json{{"targetClass", 3}, {"buff2", buff}, {"rate2", 60}, {"buff1", buff}, {"rate1", 50}});
    std::vector<Json> lists;
    std::vector<int64_t> draws;
    for (int run = 0; run < 2; ++run) {
        start();
        install(fighter(1), {given});
        install(fighter(3), {given});
        lists.push_back(battle::view::playListJson(bf->play));
        draws.push_back(bf->sequence.useCnt);
    }
    EXPECT_EQ(lists[0], lists[1]);
    EXPECT_EQ(draws[0], draws[1]);
}

}  // namespace
