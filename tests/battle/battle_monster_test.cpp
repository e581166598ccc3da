// The monster turns: the phase's cadence and stagger, the stopping buffs, the battle-start skills
// and the skills that replace an attack, with the draws their conditions make.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle.h"
#include "battle/ruleFixture.h"

namespace core = battle::core;
namespace turns = battle::battle;
namespace stage = battle::conf::MONSTER_SKILL_RELEASE;
using battle::conf::ROLE_STATUS;
using battle::conf::timeMax;
using battle::role::skillEntry;
using support::badgeMember;
using support::monsterMember;
using support::sideOf;

namespace {

// The comparison is strict: against 30 a draw of 10 holds and a draw of 30 does not.
constexpr int64_t chance = 1;         // a draw of 1-100 below the number
// The caster counts as one of the standing, so for a lone monster the number 1 fails and 9 holds.
constexpr int64_t fewAllies = 3;      // fewer standing teammates than the number
constexpr int64_t selfSkill = 201;    // aims at the caster
constexpr int64_t singleSkill = 106;  // aims at one enemy and leaves the caster standing

// start() has to run before the other helpers. phase() then plays one whole round of the monsters;
// tests that must leave out the round start call monsterAction directly.
class battle_monster : public support::RuleFixture {
protected:
    void SetUp() override {
        RuleFixture::SetUp();
        seal = buffRow("seal", "");
        skillSeal = buffRow("skillSeal", "", 4);
    }
    // A battle of one sturdy badge fighter against monsters of the given HP (0: an empty slot).
    void start(std::vector<int64_t> monsterHp) {
        // An empty slot stays in the list as nullopt, so the monsters after it keep their slot
        // numbers.
        std::vector<std::optional<Json>> slots;
        for (const int64_t hp : monsterHp)
            slots.push_back(hp > 0 ? std::optional<Json>(monsterMember(1, hp)) : std::nullopt);
        bf = battleOf(sideOf({badgeMember(1, 1, 1000000)}), sideOf(slots));
        // Stands in for the mode's end of a phase and records the status it was given. It sets up
        // no further action, so the test itself decides when the next phase starts.
        bf->endRoundHandler = [this](core::battleField&, const std::string& status) {
            handlerCalls.push_back(status);
        };
        // Clears the skills the monsters come with, so that a test sees just the ones it adds. An
        // empty slot yields null and is skipped.
        for (int i = 1; i <= 4; ++i)
            if (core::battleRole* m = monster(i)) m->skillList.clear();
    }
    core::battleRole* monster(int slot) { return battle::role::slot(bf->team2, slot); }
    // Steps the battle until no role has a due time before timeMax. The limit of 200 steps turns a
    // battle that does not settle into a failure instead of an endless loop. The ASSERT leaves
    // this helper alone; the calling test runs on.
    void stepUntilEveryoneWaits() {
        for (int step = 0; step < 200 && core::getMinResumeTime(*bf) < timeMax; ++step)
            core::onRenderEnd(*bf);
        ASSERT_EQ(core::getMinResumeTime(*bf), timeMax);
    }
    // One round start and one monster phase, played out.
    void phase() {
        // The round start has to come first: it raises waitRound, which is then held against
        // actionRound. With actionRound 1 the very first phase therefore attacks.
        turns::startNewPveRound(*bf);
        turns::monsterAction(*bf);
        stepUntilEveryoneWaits();
        core::onRenderEnd(*bf);  // nobody is due: the mode's end of the phase
    }
    int countOf(const std::string& kind) { return support::countOfKind(*bf, kind); }
    // Fills skillEntry by position, so the arguments depend on the order of its fields.
    static skillEntry entry(int64_t id, int64_t release, int64_t condType,
                            std::vector<double> parms, int64_t limit = 9999) {
        return skillEntry{id, 0, limit, release, condType, std::move(parms), 0};
    }

    std::shared_ptr<core::battleField> bf;
    std::vector<std::string> handlerCalls;
    int64_t seal = 0;
    int64_t skillSeal = 0;
};

// With actionRound 3 waitRound runs 1, 2, 3, the third phase attacks and the count starts over, so
// the next attack comes in phase 6.
TEST_F(battle_monster, attacksEveryActionRoundPhasesFromTheStart) {
    struct Case {
        int64_t actionRound;
        std::vector<int64_t> attacksAfterPhase;  // the monster's attacks so far, phase by phase
    };
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5, 6}},
        {3, {0, 0, 1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actionRound);
        start({100});
        handlerCalls.clear();
        monster(1)->actionRound = c.actionRound;
        std::vector<int64_t> attacks;
        for (size_t i = 0; i < c.attacksAfterPhase.size(); ++i) {
            phase();
            attacks.push_back(monster(1)->normalReleaseTime);
        }
        EXPECT_EQ(attacks, c.attacksAfterPhase);
        // The handler is called once per phase, also in phases without an attack.
        EXPECT_EQ(handlerCalls,
                  std::vector<std::string>(c.attacksAfterPhase.size(), "monsterAction"));
    }
}

// The first living monster is due at the current time 3 and each further one 0.05 later. The DEAD
// slot 2 takes no step, so slot 3 follows at 3.05 and not at 3.1.
TEST_F(battle_monster, livingMonstersAreDueInSlotOrderFiveHundredthsApart) {
    start({100, 100, 100, 100});
    bf->play.time = 3;
    monster(2)->status = ROLE_STATUS::DEAD;
    monster(2)->resumeTime = timeMax;
    turns::monsterAction(*bf);
    EXPECT_EQ(bf->roundStatus, "monsterAction");
    EXPECT_DOUBLE_EQ(monster(1)->resumeTime, 3);
    EXPECT_EQ(monster(2)->resumeTime, timeMax);
    EXPECT_EQ(monster(2)->status, ROLE_STATUS::DEAD);
    EXPECT_DOUBLE_EQ(monster(3)->resumeTime, 3.05);
    EXPECT_DOUBLE_EQ(monster(4)->resumeTime, 3.1);
    for (int slot : {1, 3, 4}) {
        EXPECT_EQ(monster(slot)->status, ROLE_STATUS::CAN_ACTION);
        EXPECT_EQ(monster(slot)->battleHitCnt, 1);
    }

    start({100, 100, 100, 100});
    turns::monsterAction(*bf);
    std::vector<double> due;
    for (int slot = 1; slot <= 4; ++slot) due.push_back(monster(slot)->resumeTime);
    // Three steps of 0.05 added in floating point need not give exactly 0.15, hence the tolerance.
    EXPECT_NEAR(due[3] - due[0], 0.15, 1e-9);
    EXPECT_TRUE(std::is_sorted(due.begin(), due.end()));
}

// waitRound 1 meets actionRound 1 and the skill's condition holds, so without the seal the monster
// would be ready to act. Under it the count is neither reset by the phase nor raised by the round
// start.
TEST_F(battle_monster, aStoppedMonsterNeitherActsNorCountsItsRounds) {
    start({100});
    core::battleRole& m = *monster(1);
    m.actionRound = 1;
    m.waitRound = 1;
    m.skillList = {entry(selfSkill, stage::atkRound, fewAllies, {9})};
    giveBuff(*bf, m, seal);
    turns::monsterAction(*bf);
    stepUntilEveryoneWaits();
    EXPECT_EQ(m.normalReleaseTime, 0);
    EXPECT_EQ(countOf("skillNameEffect"), 0);
    EXPECT_EQ(m.waitRound, 1);
    turns::startNewPveRound(*bf);
    EXPECT_EQ(m.waitRound, 1);
}

// After releasing a skill that is not single-target the monster checks its entries again, so a
// limit of 2 gives two releases. A single-target skill ends the checks, which leaves its count at
// 1 although the limit allows 2.
TEST_F(battle_monster, battleStartSkills) {
    struct Case {
        const char* name;
        std::vector<skillEntry> skills;
        int releases;                 // skillNameEffect commands
        std::vector<int64_t> counts;  // the entries' release counts afterwards
    };
    skillEntry used = entry(selfSkill, stage::battleStart, fewAllies, {9}, 1);
    used.releaseCnt = 1;
    const Case cases[] = {
        {"limit 2, not single-target: twice in a row",
         {entry(selfSkill, stage::battleStart, fewAllies, {9}, 2)},
         2,
         {2}},
        {"single-target: the checks end after one",
         {entry(singleSkill, stage::battleStart, fewAllies, {9}, 2)},
         1,
         {1}},
        {"an entry at its limit is passed over for the next",
         {used, entry(singleSkill, stage::battleStart, fewAllies, {9}, 1)},
         1,
         {1, 1}},
        {"a condition that does not hold releases nothing",
         {entry(selfSkill, stage::battleStart, fewAllies, {1}, 2)},
         0,
         {0}},
        {"an entry of another stage is not offered",
         {entry(selfSkill, stage::atkRound, fewAllies, {9}, 2)},
         0,
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({100});
        monster(1)->skillList = c.skills;
        turns::monsterBeforeBattleAction(*bf);
        stepUntilEveryoneWaits();
        EXPECT_EQ(countOf("skillNameEffect"), c.releases);
        std::vector<int64_t> counts;
        for (const skillEntry& e : monster(1)->skillList) counts.push_back(e.releaseCnt);
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(monster(1)->resumeTime, timeMax);
    }
}

TEST_F(battle_monster, anAtkRoundSkillReplacesTheAttackAndRestartsTheCountdown) {
    start({100});
    core::battleRole& m = *monster(1);
    m.actionRound = 2;
    // The round start raises this to 2, which makes the monster due in the first phase.
    m.waitRound = 1;
    m.skillList = {entry(selfSkill, stage::atkRound, fewAllies, {9}, 1)};
    phase();  // waitRound reaches 2: the skill goes instead of the attack
    EXPECT_EQ(countOf("skillNameEffect"), 1);
    EXPECT_EQ(m.normalReleaseTime, 0);
    EXPECT_EQ(m.waitRound, 0);
    // waitRound stands at 1 of 2, so nothing is released; the following phase reaches 2 and finds
    // the skill at its limit.
    phase();
    EXPECT_EQ(m.normalReleaseTime, 0);
    phase();  // the skill is used up: a normal attack, two phases after the skill
    EXPECT_EQ(m.normalReleaseTime, 1);
    EXPECT_EQ(countOf("skillNameEffect"), 1);
}

TEST_F(battle_monster, chanceEntriesDrawInWalkOrderUntilOneHolds) {
    start({100});
    core::battleRole& m = *monster(1);
    m.skillList = {entry(selfSkill, stage::battleStart, chance, {30}, 1),
                   entry(selfSkill, stage::battleStart, chance, {30}, 1),
                   entry(selfSkill, stage::battleStart, chance, {30}, 1),
                   entry(selfSkill, stage::battleStart, chance, {}, 1)};
    // First try: 50 fails, 10 holds. Second: the first entry is used up, 99 and 30 fail, and the
    // entry without its number never holds and draws nothing.
    support::setNextDraws(bf->sequence, {50, 10, 99, 30}, 1, 100);
    turns::monsterBeforeBattleAction(*bf);
    stepUntilEveryoneWaits();
    // Two draws per walk. The entry without a number would make it five if it drew.
    EXPECT_EQ(bf->sequence.useCnt, 4);
    std::vector<int64_t> counts;
    for (const skillEntry& e : m.skillList) counts.push_back(e.releaseCnt);
    // The second entry took the 10 and is at its limit, so in the second walk 99 goes to the first
    // entry and 30 to the third, where it fails because 30 is not below 30.
    EXPECT_EQ(counts, (std::vector<int64_t>{0, 1, 0, 0}));
}

TEST_F(battle_monster, underASkillSealNothingDraws) {
    start({100});
    core::battleRole& m = *monster(1);
    // Nearly any draw would pass a number of 100, so a count of 0 points to the seal and not to
    // bad luck. A draw made here would also shift the later ones of the same sequence.
    m.skillList = {entry(selfSkill, stage::battleStart, chance, {100}, 3)};
    giveBuff(*bf, m, skillSeal);
    const int64_t before = bf->sequence.useCnt;
    turns::monsterBeforeBattleAction(*bf);
    stepUntilEveryoneWaits();
    EXPECT_EQ(bf->sequence.useCnt, before);
    EXPECT_EQ(m.skillList[0].releaseCnt, 0);
}

// Fighter 1 lacks SP and fighter 2 has it but is sealed, so the answer is fighter 3. The first
// check finds nobody, as no one has enough SP yet.
TEST_F(battle_monster, checkUserSkillNamesTheFirstFighterThatCanCast) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100), badgeMember(2, 1, 100), badgeMember(3, 1, 100)}),
                  sideOf({monsterMember(1, 100)}));
    EXPECT_FALSE(turns::checkUserSkill(*bf));
    bf->roleMap.at(2)->power = 100;
    bf->roleMap.at(3)->power = 100;
    giveBuff(*bf, *bf->roleMap.at(2), skillSeal);
    const std::optional<turns::userSkill> found = turns::checkUserSkill(*bf);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->roleId, 3);
    EXPECT_EQ(found->skillId, 101);
}

}  // namespace
