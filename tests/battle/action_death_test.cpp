// Deaths: the revival chance, who finishes a fighter, the end of a side, drops, the victory or
// defeat, and the walk of a fighter's thread.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/action.h"
#include "battle/battle.h"
#include "battle/numerial.h"
#include "battle/ruleFixture.h"

namespace core = battle::core;
namespace action = battle::action;
using battle::conf::ROLE_STATUS;
using battle::conf::timeMax;
using support::badgeMember;
using support::monsterEntry;
using support::monsterMember;
using support::sideOf;

namespace {

// Holds the battle under test and the shortcuts the tests share. A test builds bf with battleOf,
// brings a fighter to PREDEAD with fell, scripts the coming draws, calls action::dead and then
// reads status, draw count and commands. Members of the first side are reached by positive ids,
// enemies by -2, -3 and so on in the order listed. Assigning bf again starts a fresh battle, so
// references from fighter() must not be kept across that.
class action_death : public support::RuleFixture {
protected:
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // Brings the fighter to 0 HP (PREDEAD) without an attacker.
    void fell(int64_t id) { action::reduceHpCmd(*bf, fighter(id), nullptr, 1e9); }
    // Lists the drops of the whole battle so far in the order they fell, not just those of the
    // latest death.
    std::vector<int64_t> droppedIds() {
        std::vector<int64_t> ids;
        for (const auto& d : bf->drop.item) ids.push_back(d.id);
        return ids;
    }
    std::shared_ptr<core::battleField> bf;
};

// A revival passes when the draw is below the passive's value: 19 passes against 20, while 20
// fails. With both passives each is drawn for, even after the first has passed, and a full revival
// wins over the partial one: draws 50 and 1 give 1003 HP, draws 3 and 90 give 150.
TEST_F(action_death, revivalChances) {
    const int64_t resurrection = passiveRow("Resurrection", "20");
    const int64_t full = passiveRow("ResurrectionMax", "5");
    struct Case {
        const char* name;
        std::vector<int64_t> passives;
        std::vector<int64_t> draws;
        bool revived;
        double hp;
        int64_t drawsMade;
    };
    const Case cases[] = {
        {"draw 19 of 0-100 revives", {resurrection}, {19}, true, 150, 1},
        {"draw 20 does not", {resurrection}, {20}, false, 0, 1},
        {"draw 0 revives", {resurrection}, {0}, true, 150, 1},
        {"a full revival", {full}, {4}, true, 1003, 1},
        {"both drawn, the second revives in full", {resurrection, full}, {50, 1}, true, 1003, 2},
        {"both drawn, only the first passes", {resurrection, full}, {3, 90}, true, 150, 2},
        {"no passive draws nothing", {}, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second fighter keeps the side alive. If fighter 1 stood alone, its death would end
        // the side and "die" would not be the last command.
        bf = battleOf(sideOf({badgeMember(1, 1, 1003), badgeMember(2, 1, 10)}),
                      sideOf({monsterMember(2, 100)}));
        for (const int64_t id : c.passives) givePassive(fighter(1), id);
        fell(1);
        ASSERT_EQ(fighter(1).status, ROLE_STATUS::PREDEAD);
        // A case without draws still scripts a 0, a value that would revive; the expected count of
        // 0 shows that it is not taken.
        support::setNextDraws(bf->sequence, c.draws.empty() ? std::vector<int64_t>{0} : c.draws, 0,
                              100);
        action::dead(*bf, fighter(1));
        EXPECT_EQ(fighter(1).status, c.revived ? ROLE_STATUS::STAND : ROLE_STATUS::DEAD);
        EXPECT_EQ(fighter(1).hp, c.hp);
        EXPECT_EQ(bf->sequence.useCnt, c.drawsMade);
        EXPECT_EQ(support::kindsOf(*bf).back() == "die", !c.revived);
    }
}

// A fighter at 0 HP stays PREDEAD while an attacker still has it as a target; releasing the last
// one turns it DEAD. The SP goes to the attacker whose release completes the death, here fighter
// 2, although fighter 1 dealt the 60 damage that used up the 50 HP.
TEST_F(action_death, aFighterDiesAfterItsLastAttackerAndOnlyThatOneGainsSp) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100), badgeMember(2, 2, 100)}),
                  sideOf({monsterMember(3, 50), monsterMember(3, 50)}));
    core::battleRole& target = fighter(-2);
    action::addTarget(*bf, fighter(1), target);
    action::addTarget(*bf, fighter(2), target);
    action::reduceHpCmd(*bf, target, &fighter(1), 60);
    EXPECT_EQ(target.status, ROLE_STATUS::PREDEAD);
    action::removeAllTarget(*bf, fighter(1));
    EXPECT_EQ(target.status, ROLE_STATUS::PREDEAD);  // fighter 2 is still on it
    EXPECT_EQ(fighter(1).power, 0);
    action::removeAllTarget(*bf, fighter(2));
    EXPECT_EQ(target.status, ROLE_STATUS::DEAD);
    EXPECT_EQ(fighter(2).power, battle::conf::deadSpAdd);
    EXPECT_EQ(fighter(1).power, 0);
    EXPECT_TRUE(fighter(2).targetList.empty());
    EXPECT_TRUE(target.hurtList.empty());
}

// An attacker is still entered on the target but has no fighter in roleMap any more. Such an entry
// must not count as a pending attack, or the target would stay PREDEAD for good.
TEST_F(action_death, anAttackerThatLeftTheBattleDoesNotHoldTheDeathBack) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                  sideOf({monsterMember(3, 50), monsterMember(3, 50)}));
    core::battleRole& target = fighter(1);
    action::addTarget(*bf, fighter(-2), target);
    action::addTarget(*bf, fighter(-3), target);
    fell(1);
    bf->roleMap.erase(-3);  // gone with its wave
    action::removeAllTarget(*bf, fighter(-2));
    EXPECT_EQ(target.status, ROLE_STATUS::DEAD);
}

// PREDEAD does not count as dead, so the side ends with the second death and not when both are
// down. checkTeam then names the losing side.
TEST_F(action_death, aSideLosesWhenItsLastFighterIsDead) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                  sideOf({monsterMember(3, 50), monsterMember(3, 50)}));
    fell(-2);
    fell(-3);
    action::dead(*bf, fighter(-3));  // its teammate is still PREDEAD
    EXPECT_FALSE(bf->checkBattleEnd);
    action::dead(*bf, fighter(-2));
    EXPECT_TRUE(bf->checkBattleEnd);
    EXPECT_EQ(bf->checkTeam, 2);
    const std::vector<std::string> kinds = support::kindsOf(*bf);
    EXPECT_EQ(kinds.back(), "lastKillEffect");
    EXPECT_EQ(bf->questInfo.woodCnt, 2);
}

TEST_F(action_death, cleanUpOfTheChoiceThePassivesAndTheBuffs) {
    const int64_t row = passiveRow("atk_upR", "10");
    const int64_t b = buffRow("atk_upR", "5");
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                  sideOf({monsterMember(3, 50), monsterMember(3, 50)}));
    bf->team1.attackTarget = -2;
    // One passive row is entered for two owners, so the size of 1 after the death shows that
    // entries are removed by owner and not by row.
    giveTeamPassive(bf->team2, row, -2);
    giveTeamPassive(bf->team2, row, -3);
    givePassive(fighter(-2), row);
    giveBuff(*bf, fighter(-2), b);
    int cleaned = 0;
    fighter(-2).deadClean.push_back([&] { ++cleaned; });
    fell(-2);
    // Commands up to here are skipped below, so the removeBuff and selectTarget found there come
    // from dead() itself.
    const size_t before = support::commandCount(*bf);
    action::dead(*bf, fighter(-2));
    EXPECT_EQ(bf->team1.attackTarget, 0);
    EXPECT_EQ(bf->team2.passive.size(), 1u);
    EXPECT_EQ(fighter(-2).passive.size(), 1u);  // its own list stays
    EXPECT_EQ(cleaned, 1);
    EXPECT_TRUE(fighter(-2).deadClean.empty());
    const std::vector<std::string> kinds = support::kindsOf(*bf, 1, before);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "removeBuff"), 1);  // once, at its death
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "selectTarget"), kinds.end());
}

// A dying fighter that loses an HP buff at its death still pays its 1 HP, with the draw of its
// damage reaction; so do its side's damage count. A dead fighter pays nothing.
TEST_F(action_death, aDyingFighterPaysTheHpOfItsLostHpBuff) {
    const int64_t hpUp = buffRowWith("hp_upR", "10", Json{{"type", 2}});
    const int64_t spOnHurt = passiveRow("harmSpAdd", "50;10");
    bf = battleOf(sideOf({badgeMember(1, 1, 100), badgeMember(2, 1, 100)}),
                  sideOf({monsterMember(3, 50)}));
    givePassive(fighter(1), spOnHurt);
    giveBuff(*bf, fighter(1), hpUp);
    // The blow that fells the fighter also sets off the harmSpAdd reaction, so it needs a scripted
    // draw of its own; the draws are scripted again for the 1 HP lost at death.
    support::setNextDraws(bf->sequence, {100}, 0, 100);
    fell(1);
    // Taken after fell, whose own damage is already in the side's count, so that just the 1 HP
    // remains as the difference.
    const double hurtBefore = bf->teamHurt[0];
    support::setNextDraws(bf->sequence, {100}, 0, 100);
    const int64_t drawsBefore = bf->sequence.useCnt;
    const size_t before = support::commandCount(*bf);
    action::dead(*bf, fighter(1));
    EXPECT_EQ(fighter(1).status, ROLE_STATUS::DEAD);
    EXPECT_EQ(fighter(1).hp, 0);
    EXPECT_EQ(bf->sequence.useCnt - drawsBefore, 1);  // the harmSpAdd draw of the 1 HP
    EXPECT_EQ(bf->teamHurt[0] - hurtBefore, 1);
    const std::vector<std::string> kinds = support::kindsOf(*bf, 1, before);
    // The search for hpChangeEffect starts at the removal, which proves the order: first the buff
    // goes, then the HP is paid.
    const auto removed = std::find(kinds.begin(), kinds.end(), "removeBuff");
    ASSERT_NE(removed, kinds.end());
    EXPECT_NE(std::find(removed, kinds.end(), "hpChangeEffect"), kinds.end());
}

// With dropType 0 the entries are drawn for in turn until one falls, and a draw equal to the
// percentage still passes: 30 drops item 501, 31 fails, then 25 drops item 601. copyUp scales the
// percentages, so with 20 the 25 becomes 25 * 1.2 = 30 and a draw of 30 passes, while the first
// entry's 36 still fails on 50.
TEST_F(action_death, dropsOneByOneWithDropTypeZero) {
    struct Case {
        const char* name;
        int64_t copyUp;
        std::vector<int64_t> draws;
        std::vector<int64_t> dropped;
        int64_t drawsMade;
    };
    const Case cases[] = {
        {"the first falls: the second is not tried", 0, {30}, {501}, 1},
        {"the first fails, the second falls", 0, {31, 25}, {601}, 2},
        {"none falls", 0, {31, 26, 1, 1}, {}, 4},
        {"copyUp 20 turns 25 into 30", 20, {50, 30}, {601}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                      sideOf({monsterEntry(2005, 10), monsterMember(1, 10)}));
        bf->dropType = 0;
        bf->copyUp = c.copyUp;
        fell(-2);
        support::setNextDraws(bf->sequence, c.draws, 0, 100);
        action::dead(*bf, fighter(-2));
        EXPECT_EQ(droppedIds(), c.dropped);
        EXPECT_EQ(bf->sequence.useCnt, c.drawsMade);
    }
}

// Here one draw decides whether a box falls and a second picks the item. The pick covers 1 to 55,
// the sum of 30 and 25, so 1 to 30 is item 501 and 31 to 55 is item 601; the 40 gives 601.
TEST_F(action_death, oneBoxPerWaveOfOrdinaryMonstersWhileABossMayAlwaysDrop) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                  sideOf({monsterEntry(2005, 10), monsterEntry(2005, 10), monsterEntry(2006, 10),
                          monsterMember(1, 10)}));
    // Lists the entry number, not the fighter's id: 2006 is the third monster, reached as -4. The
    // fourth monster stays up so that the side does not end.
    bf->setup.bossMonsterList = {2006};
    for (int64_t id : {-2, -3, -4}) fell(id);
    // Box of the first: a draw of 47 or less falls (47 %), then the pick 31..55 is the item.
    support::setNextDraws(bf->sequence, {{47, 0, 100}, {40, 1, 55}});
    action::dead(*bf, fighter(-2));
    EXPECT_EQ(droppedIds(), (std::vector<int64_t>{601}));
    EXPECT_TRUE(bf->dropBox);
    const int64_t drawn = bf->sequence.useCnt;
    action::dead(*bf, fighter(-3));  // no second box, no draw
    EXPECT_EQ(bf->sequence.useCnt, drawn);
    // dropBox is already set, yet the boss draws twice. The pick of 44 is the top of its range and
    // still yields an item.
    support::setNextDraws(bf->sequence, {{10, 0, 100}, {44, 1, 44}});
    action::dead(*bf, fighter(-4));  // the boss still can
    EXPECT_EQ(droppedIds(), (std::vector<int64_t>{601, 701}));
}

// The range 0 to 100 holds 101 values and a draw passes when it is not above the percentage, so at
// 0 percent just the draw 0 passes. The pick that follows has nothing to weigh and lands on the
// first item, 501.
TEST_F(action_death, allPercentsZeroDropOnOneDrawIn101) {
    struct Case {
        int64_t draw;
        std::vector<int64_t> dropped;
        int64_t drawsMade;
    };
    const Case cases[] = {{0, {501}, 2}, {1, {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                      sideOf({monsterEntry(2007, 10), monsterMember(1, 10)}));
        fell(-2);
        support::setNextDraws(bf->sequence, {c.draw, 5}, 0, 100);
        action::dead(*bf, fighter(-2));
        EXPECT_EQ(droppedIds(), c.dropped);
        EXPECT_EQ(bf->sequence.useCnt, c.drawsMade);  // the empty pick range still draws
    }
}

TEST_F(action_death, victoryOrDefeat) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100), badgeMember(2, 1, 100)}),
                  sideOf({monsterMember(3, 50)}));
    // Set before the deaths, so that the commands are filed under round 7, where commandCount and
    // kindsOf look for them.
    bf->play.roundNum = 7;
    fell(1);
    action::dead(*bf, fighter(1));
    fell(-2);
    action::dead(*bf, fighter(-2));
    const size_t before = support::commandCount(*bf, 7);
    action::battleEnad(*bf);
    EXPECT_EQ(bf->status, "victory");
    EXPECT_EQ(bf->startCountMap.at(19), 0);
    EXPECT_EQ(bf->startCountMap.at(20), 7);
    EXPECT_EQ(support::kindsOf(*bf, 7, before),
              (std::vector<std::string>{"collectMagicPoint", "collectMagicPoint", "collectItem",
                                        "collectGold", "nextActionDelay", "setSpBtnStatus",
                                        "VictoryEffect"}));

    struct Case {
        int64_t selfTeamId;
        int64_t lost;
        const char* status;
    };
    // The player loses exactly when selfTeamId equals the side that lost. battleEnad runs again on
    // the same battle, and each call overwrites the status.
    const Case cases[] = {{1, 1, "lose"}, {2, 1, "victory"}, {2, 2, "lose"}};
    for (const Case& c : cases) {
        bf->selfTeamId = c.selfTeamId;
        bf->checkTeam = c.lost;
        action::battleEnad(*bf);
        EXPECT_EQ(bf->status, c.status) << c.selfTeamId << " " << c.lost;
    }
}

// ---- The walk, inside the fighter's own thread ----

struct WalkPlan {
    int64_t targetId = 0;  // 0: home
    // Passed on to moveTo; when false, the walk out does not return to walkBody and nothing after
    // it runs.
    bool callback = false;
    bool skill = false;
    int steps = 1;                // walks in a row
    bool second = false;          // the second walk strikes normally at the same target
    std::vector<double> resumes;  // resume times seen after each walk returned
};
// The thread body receives just the battle and the fighter, so the plan reaches it through this
// one shared object. It outlives a test and must be reset before each new scenario.
WalkPlan& plan() {
    static WalkPlan p;
    return p;
}

// Walks to the target, optionally again at the same target, then home, noting the clock after each
// return. Walking to oneself means going home, which is why target falls back to role for id 0.
// The reference to the target is held across the waits, so that fighter must stay in roleMap.
battle::task::Task<> walkBody(core::battleField& bf, core::battleRole& role) {
    core::battleRole& target = plan().targetId ? *bf.roleMap.at(plan().targetId) : role;
    co_await action::moveTo(bf, role, target, plan().callback, plan().skill);
    plan().resumes.push_back(bf.play.time);
    if (plan().second) {
        co_await action::moveTo(bf, role, target, true, false);
        plan().resumes.push_back(bf.play.time);
    }
    co_await action::moveTo(bf, role, role, true);
    plan().resumes.push_back(bf.play.time);
    // Parks the fighter at timeMax, the value at which the loop in walk() sees that nobody has
    // anything left to do.
    co_await core::sleepUntil(bf, role, timeMax);
}

class action_walk : public action_death {
protected:
    void SetUp() override {
        action_death::SetUp();
        plan() = WalkPlan{};
    }
    // Runs the walker's thread step by step until everyone waits; the clock after each step.
    std::vector<double> walk(int64_t walker) {
        support::restartThreads(*bf, walkBody);
        // Wakes just the walker; it has to follow restartThreads, which sets up the threads anew.
        fighter(walker).resumeTime = 0;
        std::vector<double> clock;
        // The limit of 8 steps keeps a fighter that goes on asking for time from looping the test
        // forever.
        for (int step = 0; step < 8 && core::getMinResumeTime(*bf) < timeMax; ++step) {
            core::onRenderEnd(*bf);
            clock.push_back(bf->play.time);
        }
        return clock;
    }
    // Collects the runs of round 1 as direction and duration: false is the way out, true the way
    // home. Run commands without a direction are left out.
    std::vector<std::pair<bool, double>> runs() {
        std::vector<std::pair<bool, double>> list;
        for (const auto& c : bf->play.playList.at(1))
            if (const auto* r = battle::view::payloadOf<battle::view::cmd::run>(c))
                if (r->back) list.emplace_back(*r->back, c.need.value_or(0));
        return list;
    }
};

TEST_F(action_walk, outAndHomeWithACallback) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf({monsterMember(3, 50)}));
    plan().targetId = -2;
    plan().callback = true;
    walk(1);
    EXPECT_EQ(runs(), (std::vector<std::pair<bool, double>>{{false, 0.25}, {true, 0.25}}));
    // Back in the caller after each run: at 0.25 at the target, at 0.5 at home.
    EXPECT_EQ(plan().resumes, (std::vector<double>{0.25, 0.5}));
    // pos holds the id of the place where the fighter stands: its own id at home, -2 when it
    // stands at that enemy.
    EXPECT_EQ(fighter(1).pos, 1);
}

// The run itself still takes its 0.25, but moveTo then parks the fighter at timeMax. The walk home
// in walkBody is not reached, so pos stays at -2.
TEST_F(action_walk, withoutACallbackTheFighterRestsAfterTheRun) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf({monsterMember(3, 50)}));
    plan().targetId = -2;
    walk(1);
    EXPECT_TRUE(plan().resumes.empty());  // it never came back to the caller
    EXPECT_EQ(fighter(1).resumeTime, timeMax);
    EXPECT_EQ(fighter(1).pos, -2);
    EXPECT_DOUBLE_EQ(bf->play.time, 0.25);
}

// After a walk for a skill the fighter stands at the casting position, so a normal strike at the
// same target needs a short step of 0.1 instead of a full run. The second return is therefore at
// 0.25 + 0.1 = 0.35.
TEST_F(action_walk, aShortStepFromTheCastingPositionToANormalStrike) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf({monsterMember(3, 50)}));
    plan().targetId = -2;
    plan().callback = true;
    plan().skill = true;
    plan().second = true;
    walk(1);
    EXPECT_EQ(runs(),
              (std::vector<std::pair<bool, double>>{{false, 0.25}, {false, 0.1}, {true, 0.25}}));
    EXPECT_DOUBLE_EQ(plan().resumes[1], 0.35);
}

// The two cases differ in what the caller sees. With runTime 0 moveTo returns at once, so both
// walks end at time 0; for a DEAD fighter it does not return at all and the thread is left at
// timeMax.
TEST_F(action_walk, noRunTimeOrDeadDoesNotMove) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100), badgeMember(2, 1, 100)}),
                  sideOf({monsterMember(3, 50)}));
    fighter(2).runTime = 0;
    plan().targetId = -2;
    walk(2);
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(plan().resumes, (std::vector<double>{0, 0}));

    bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf({monsterMember(3, 50)}));
    fighter(1).status = ROLE_STATUS::DEAD;
    // The first half left its resume times in the shared plan, and SetUp does not run between the
    // two battles.
    plan() = WalkPlan{};
    plan().targetId = -2;
    support::restartThreads(*bf, walkBody);
    fighter(1).resumeTime = 0;  // a DEAD fighter holds no clock: it is resumed directly
    battle::battle::startResume(*bf);
    EXPECT_TRUE(runs().empty());
    EXPECT_TRUE(plan().resumes.empty());
    EXPECT_EQ(fighter(1).resumeTime, timeMax);
}

}  // namespace
