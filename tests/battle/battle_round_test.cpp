// Skill release, the round start, the team revival and the chosen opponent.
#include <gtest/gtest.h>

#include "battle/action.h"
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

// Each test builds its battle itself, because the sides differ; fighter() needs that battle and
// throws on an id it does not hold.
class battle_round : public support::RuleFixture {
protected:
    core::battleRole& fighter(int64_t id) { return *bf->roleMap.at(id); }
    // Ends quietly after 40 steps, so a cast that does not finish shows in the checks that follow
    // the call.
    void stepUntilEveryoneWaits() {
        for (int step = 0; step < 40 && core::getMinResumeTime(*bf) < timeMax; ++step)
            core::onRenderEnd(*bf);
    }
    std::shared_ptr<core::battleField> bf;
};

// The reasons have a fixed rank: DEAD gives -4 even under a seal, a stopping buff gives -2 before
// the seal's -3, and an unknown skill or too little SP gives -1. Id -1 asks about the state alone
// and gets 0 even with no SP. A positive answer is the skill id itself.
TEST_F(battle_round, checkCanSkillCodes) {
    const int64_t seal = buffRow("seal", "");
    const int64_t skillSeal = buffRow("skillSeal", "", 4);
    struct Case {
        const char* name;
        bool dead;
        std::vector<int64_t> buffs;
        int64_t skill;
        double power;
        int64_t result;
    };
    const Case cases[] = {
        {"DEAD under a seal", true, {skillSeal}, 101, 100, -4},
        {"a stopping buff and a seal", false, {seal, skillSeal}, 101, 100, -2},
        {"a seal only", false, {skillSeal}, 101, 100, -3},
        {"id -1: the state passes", false, {}, -1, 0, 0},
        {"too little SP", false, {}, 101, 99, -1},
        {"no such skill", false, {}, 555, 100, -1},
        {"enough SP", false, {}, 101, 100, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bf = battleOf(sideOf({badgeMember(1, 1, 100)}), sideOf({monsterMember(2, 100)}));
        core::battleRole& f = fighter(1);
        for (const int64_t id : c.buffs) giveBuff(*bf, f, id);
        if (c.dead) f.status = ROLE_STATUS::DEAD;
        f.power = c.power;
        const turns::canSkill answer = turns::checkCanSkill(*bf, f, c.skill);
        EXPECT_EQ(answer.result, c.result);
        // The SP price is reported when the skill may be cast; refusals and the state question
        // carry 0.
        EXPECT_EQ(answer.spNeed, c.result > 0 ? 100 : 0);
    }
}

// The answers: 1 means the cast began in this call, 0 that it waits for the fighter's due time, -1
// and -3 that it was refused.
TEST_F(battle_round, skillActionStartsAtOnceOrAtTheDueTime) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100), badgeMember(2, 1, 100)}),
                  sideOf({monsterMember(2, 100)}));
    // Set so that a later check can see the cast leave the round's status alone: once the cast is
    // over the handler still receives swapEffect.
    bf->roundStatus = "swapEffect";
    std::vector<std::string> statuses;
    bf->endRoundHandler = [&](core::battleField&, const std::string& s) { statuses.push_back(s); };
    fighter(1).power = 100;
    fighter(2).power = 100;

    EXPECT_EQ(turns::skillAction(*bf, -2, 101, std::nullopt), -3);  // not of the acting side

    const size_t before = support::commandCount(*bf);
    fighter(2).power = 50;
    EXPECT_EQ(turns::skillAction(*bf, 2, 101, std::nullopt), -1);  // refused: nothing changes
    EXPECT_EQ(fighter(2).power, 50);
    EXPECT_EQ(support::commandCount(*bf), before);
    EXPECT_EQ(bf->questInfo.skillCnt, 0);

    // Waiting at timeMax: the cast starts at once. Skill 106 aims at one enemy.
    fighter(1).skillList[0].id = 106;
    EXPECT_EQ(turns::skillAction(*bf, 1, 106, std::nullopt), 1);
    EXPECT_EQ(fighter(1).power, 0);
    EXPECT_EQ(bf->questInfo.skillCnt, 1);
    const std::vector<std::string> kinds = support::kindsOf(*bf, 1, before);
    EXPECT_EQ(kinds[0], "playEffect");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "skillStartEffect"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "preSkill"), kinds.end());
    stepUntilEveryoneWaits();
    const std::vector<std::string> all = support::kindsOf(*bf, 1, before);
    EXPECT_NE(std::find(all.begin(), all.end(), "endSkill"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "stopUserSkill"), all.end());
    EXPECT_EQ(fighter(1).status, ROLE_STATUS::STAND);  // a cast at one enemy ends standing
    EXPECT_FALSE(fighter(1).userControl);
    // The round goes on where it was.
    core::onRenderEnd(*bf);
    EXPECT_EQ(statuses, (std::vector<std::string>{"swapEffect"}));

    // A fighter due later starts its cast at its due time.
    fighter(2).power = 100;
    // A due time still ahead makes the call return 0: the cast is accepted, but preSkill appears
    // only after the next step has moved on to that time.
    fighter(2).resumeTime = bf->play.time + 1;
    const size_t later = support::commandCount(*bf);
    EXPECT_EQ(turns::skillAction(*bf, 2, 101, std::nullopt), 0);
    const std::vector<std::string> announced = support::kindsOf(*bf, 1, later);
    EXPECT_EQ(std::find(announced.begin(), announced.end(), "preSkill"), announced.end());
    core::onRenderEnd(*bf);
    const std::vector<std::string> cast = support::kindsOf(*bf, 1, later);
    EXPECT_NE(std::find(cast.begin(), cast.end(), "preSkill"), cast.end());
}

TEST_F(battle_round, newRound) {
    const int64_t seal = buffRow("seal", "");
    // The two monsters become roles -2 and -3. Just the first gets the stopping buff, so one call
    // shows waitRound both held at 0 and raised to 1.
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                  sideOf({monsterMember(2, 100), monsterMember(2, 100)}));
    giveBuff(*bf, fighter(-2), seal);
    // Leftovers of the old round on both sides and on the fighter, which the round start has to
    // wipe.
    bf->team1.damage = 40;
    bf->team2.damage = 7;
    bf->team1.hostSkillOpenFlag = true;
    fighter(1).hit = 3;
    fighter(1).superConnect = true;
    turns::startNewPveRound(*bf);
    // endRound closes the list of round 1 and roundChange is the one command in the new list.
    // Commands are filed by round number, which is why the second list is read under key 2.
    EXPECT_EQ(support::kindsOf(*bf, 1).back(), "endRound");
    ASSERT_EQ(support::kindsOf(*bf, 2).size(), 1u);
    const auto* change =
        battle::view::payloadOf<battle::view::cmd::roundChange>(bf->play.playList.at(2)[0]);
    // The command's number is one less than roundNum after the call: 1 against 2.
    EXPECT_EQ(change->round, 1);
    EXPECT_EQ(bf->play.roundNum, 2);
    EXPECT_EQ(bf->team1.damage, 0);
    EXPECT_EQ(bf->team2.damage, 0);
    EXPECT_FALSE(bf->team1.hostSkillOpenFlag);
    EXPECT_EQ(fighter(1).hit, 0);
    EXPECT_FALSE(fighter(1).superConnect);
    EXPECT_EQ(fighter(-2).waitRound, 0);  // held by its stopping buff
    EXPECT_EQ(fighter(-3).waitRound, 1);
}

TEST_F(battle_round, rebornRevivesSideOneAndSendsSideTwoHome) {
    Json worn = badgeMember(1, 2, 100);
    worn["badge"]["tid"] = 10;                        // the template passive 3
    worn["badge"]["equipList"] = Json::array({301});  // and passive 4
    bf = battleOf(sideOf({worn, badgeMember(2, 1, 100)}), sideOf({monsterMember(2, 100)}));
    // Template and equipment give one passive each. The count is compared again after the revival
    // to catch the same two being registered a second time.
    const size_t ownAtStart = fighter(1).passive.size();
    ASSERT_EQ(ownAtStart, 2u);
    battle::action::reduceHpCmd(*bf, fighter(1), nullptr, 1e9);
    battle::action::dead(*bf, fighter(1));
    ASSERT_EQ(fighter(1).status, ROLE_STATUS::DEAD);
    // Alive but hurt and short of SP: the revival refills fighters that did not fall too, which is
    // why two revive commands are expected after a single death.
    fighter(2).hp = 30;
    fighter(2).power = 10;
    // Side 2 keeps its wounds and is just sent back to its own place, which accounts for the one
    // run command.
    fighter(-2).hp = 40;
    fighter(-2).pos = 1;  // standing at fighter 1
    bf->checkBattleEnd = true;
    const size_t before = support::commandCount(*bf);
    turns::reborn(*bf);
    for (const int64_t id : {1, 2}) {
        EXPECT_EQ(fighter(id).status, ROLE_STATUS::STAND) << id;
        EXPECT_EQ(fighter(id).hp, 100) << id;
        EXPECT_EQ(fighter(id).power, fighter(id).spMax) << id;
        EXPECT_TRUE(fighter(id).co.alive()) << id;
    }
    EXPECT_EQ(fighter(1).passive.size(), ownAtStart);  // not twice
    EXPECT_EQ(fighter(-2).hp, 40);
    EXPECT_EQ(fighter(-2).pos, -2);
    EXPECT_FALSE(bf->checkBattleEnd);
    EXPECT_EQ(bf->status, "running");
    const std::vector<std::string> kinds = support::kindsOf(*bf, 1, before);
    EXPECT_EQ(kinds.front(), "nextActionDelay");
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "revive"), 2);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "run"), 1);
    EXPECT_EQ(kinds.back(), "getNextAction");
}

// The bar comes back as a finished command that is not queued, so the command count stays the
// same. 20 of 80 HP gives 0.25 for both ends of the bar and the loss is 0: the bar is shown
// without moving.
TEST_F(battle_round, selectRoleOnlyReads) {
    bf = battleOf(sideOf({badgeMember(1, 1, 100)}),
                  sideOf({monsterMember(2, 100), monsterMember(3, 80)}));
    fighter(-3).hp = 20;
    const size_t before = support::commandCount(*bf);
    const turns::selection shown = turns::selectRole(*bf, -3);
    ASSERT_TRUE(shown.found);
    const auto* bar = battle::view::payloadOf<battle::view::cmd::redeceHp>(*shown.command);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->roleid, -3);
    EXPECT_DOUBLE_EQ(*bar->from, 0.25);
    EXPECT_DOUBLE_EQ(*bar->to, 0.25);
    EXPECT_EQ(bar->hp, 0);
    EXPECT_EQ(bar->notCreateHurt, true);
    EXPECT_FALSE(turns::selectRole(*bf, 1).found);  // not of side 2
    EXPECT_FALSE(turns::selectRole(*bf, std::nullopt).found);
    turns::unSelectRole(*bf);
    EXPECT_EQ(support::commandCount(*bf), before);
    EXPECT_EQ(bf->team1.attackTarget, 0);
}

// A battle in which side 1 chooses monster -3 and both sides attack, walked by a driver: the
// headless walk, or a stand-in scene whose selectTarget handler asks selectRole for the bar.
Json playedWith(bool scene, support::RuleFixture&) {
    auto bf = support::makeBattle(sideOf({badgeMember(1, 1, 500), badgeMember(2, 3, 500)}),
                                  sideOf({monsterMember(2, 300), monsterMember(3, 300)}));
    bf->team1.attackTarget = -3;  // the target move stores the id and shows the choice
    battle::view::selectTarget(bf->play, 1, -3);
    battle::view::getNextAction(bf->play);
    int phases = 0;
    bf->endRoundHandler = [&phases](core::battleField& f, const std::string&) {
        // Two phases are played. The third call returns without queuing getNextAction, so the list
        // can come to its end.
        if (++phases > 2) return;
        // Due times step by 0.05 across both sides: with two roles a side they are t, t + 0.05, t
        // + 0.1 and t + 0.15, so the roles act one after another.
        double t = f.play.time;
        for (core::team* side : {&f.team1, &f.team2})
            for (int i = 1; i <= battle::role::slotCount; ++i)
                if (core::battleRole* r = battle::role::slot(*side, i)) {
                    r->status = ROLE_STATUS::CAN_ACTION;
                    r->battleHitCnt = 2;
                    // Fills the countdown so that a monster does not have to wait out its
                    // actionRound.
                    r->waitRound = r->actionRound;
                    r->resumeTime = t;
                    t += 0.05;
                }
        battle::view::getNextAction(f.play);
    };
    battle::view::Driver driver;
    battle::view::ControlHooks hooks;
    // Here the walk hands control back to the battle, which may then append further commands to
    // the list being walked.
    hooks.onRenderEnd = [&bf](battle::view::PlayState&) { core::onRenderEnd(*bf); };
    battle::view::registerControlDuties(driver, hooks);
    std::vector<int64_t> bars;
    // The scene reads the chosen role's bar and lets the walk go on. selectRole queues nothing,
    // which keeps both lists equal.
    if (scene)
        battle::view::registerActionHandler(
            driver, battle::conf::BATTLE_ACTION_TYPE::selectTarget,
            [&](battle::view::PlayState&, battle::view::ViewCommand& c) {
                const auto* choice = battle::view::payloadOf<battle::view::cmd::selectTarget>(c);
                const turns::selection shown = turns::selectRole(*bf, choice->roleId);
                if (shown.found) bars.push_back(*choice->roleId);
                return battle::view::Answer::goOn;
            });
    // startPlay may return before the battle is finished, so it is called again until the list is
    // at its end, nothing is at the cursor and both phases are over. The bound of 50 walks keeps a
    // battle that does not finish from looping forever.
    for (int walk = 0; walk < 50; ++walk)
        if (battle::view::startPlay(bf->play, driver) == battle::view::WalkEnd::endOfList &&
            battle::view::commandAtCursor(bf->play) == nullptr && phases > 2)
            break;
    // The list holds one selectTarget command to answer; the headless walk registers no handler
    // and collects nothing.
    EXPECT_EQ(bars.size(), scene ? 1u : 0u);
    EXPECT_LT(bf->roleMap.at(-3)->hp, 300);  // the choice held
    return battle::view::playListJson(bf->play);
}

// Both runs build equal battles and differ in the scene's handler alone, so a difference between
// the lists would come from asking for the bar.
TEST_F(battle_round, aSceneAskingForTheBarPlaysTheSameListAsTheHeadlessWalk) {
    EXPECT_EQ(playedWith(true, *this), playedWith(false, *this));
}

}  // namespace
