// The battle scene's walk of the play list: crossing rounds, pausing and resuming, re-entry, the
// engine's next step, delays, slow motion, failures, and the table from kind to handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "scene/battle/scene.h"
#include "scene/battle/battleSceneFixture.h"
#include "scene/battle/sceneCommands.h"
#include "battle/view.h"
#include "platform/engine/director.h"

namespace {

namespace bscene = battle::scene;
namespace view = battle::view;
namespace cmd = battle::view::cmd;
using platform::engine::Director;
using view::Kind;

// Each test builds its own play list in bf->play, starts the walk by hand with startPlay(), and
// reads back what happened from the marks, the cursor and the widgets.
class battleScene_commandPlayer : public support::BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        show(battle());
        // The entrance would start its own walk; these tests start theirs.
        bscene::state().timers->cancelAll();
        // Whatever showing the battle put in the list is dropped here, so the cursor values in the
        // tests count just the commands a test pushes.
        view::reset(bf->play);
    }
    // With noPlay set the command still takes its place in the list, but the walk steps over it
    // without acting on it.
    void push(view::Payload payload, bool noPlay = false) {
        view::ViewCommand command{std::move(payload), std::nullopt, 0};
        command.noPlay = noPlay;
        view::pushAction(bf->play, std::move(command));
    }
    // A command whose playing is seen: the effect "mark_<name>".
    void mark(const std::string& name) { push(cmd::playEffect{.effect = "mark_" + name}); }
    // Returns the marks in the order they were played and leaves out other effects. The name is
    // cut between the prefix and the first dot: in "mark_one.x" the dot is at 8, so 8 - 5 = 3
    // letters give "one". Without a dot the count is huge and substr stops at the end of the
    // string.
    std::vector<std::string> marks() const {
        std::vector<std::string> out;
        for (const std::string& effect : effects()) {
            if (effect.rfind("mark_", 0) != 0) continue;
            out.push_back(effect.substr(5, effect.find('.') - 5));
        }
        return out;
    }
    std::string text(const char* path) { return bscene::state().widget.at(path)->obj->text(); }
    // The place of the next command in the walk's current round, counted from 1: one consumed
    // command leaves it at 2.
    int64_t cursor() const { return bf->play.playedAction; }
};

TEST_F(battleScene_commandPlayer, oneCallPlaysTheRoundsCommandsAndTheEnginesAnswer) {
    // The engine's next step: every fighter waits, so the mode's end of round answers.
    bf->endRoundHandler = [](battle::core::battleField& b, const std::string&) {
        // The answer is appended to the list while the walk is still running, so the walk has to
        // look for the end again after each command instead of fixing the length at the start.
        view::push(b.play, cmd::playEffect{.effect = "mark_answer"});
    };
    for (auto& [id, role] : bf->roleMap) role->resumeTime = battle::conf::timeMax;
    push(cmd::roundChange{.round = 3});
    push(cmd::actionRoundChange{.roleId = 1, .round = 2});
    push(cmd::getNextAction{});
    bscene::startPlay();
    EXPECT_EQ(text("round/current"), "3");
    EXPECT_EQ(text("pvp_info/round"), "3");
    EXPECT_EQ(marks(), std::vector<std::string>{"answer"});
    // Three pushed commands and the appended answer make four consumed, so the cursor rests at 5.
    EXPECT_EQ(cursor(), 5);
}

TEST_F(battleScene_commandPlayer, endRoundCrossesIntoTheNextRoundWithoutStopping) {
    mark("one");
    push(cmd::endRound{});
    // Commands are filed under the current roundNum. Raising it here, after endRound was pushed,
    // puts "two" into the list of round 2 while endRound stays the last command of round 1.
    bf->play.roundNum = 2;
    mark("two");
    bscene::startPlay();
    EXPECT_EQ(marks(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(bf->play.round, 2);
    // The cursor counts within a round. It started again at 1 when the walk crossed over, and
    // "two" moved it to 2.
    EXPECT_EQ(cursor(), 2);
}

TEST_F(battleScene_commandPlayer, aPauseAtTheEndLeavesTheCursorPastItAndTheNextWalkGoesOn) {
    push(cmd::waitSwap{});
    bscene::startPlay();
    // A command that pauses is consumed before the walk stops. If the cursor stayed on it, the
    // next startPlay() would meet the same waitSwap again and could not get to what follows.
    EXPECT_EQ(cursor(), 2);
    bscene::startPlay();  // nothing appended yet: nothing happens
    EXPECT_EQ(cursor(), 2);
    mark("later");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"later"});
    EXPECT_EQ(cursor(), 3);
}

TEST_F(battleScene_commandPlayer, aZeroDelayResumesNextFrameAndStandsStillWhileTheRootIsPaused) {
    push(cmd::nextActionDelay{.delay = 0});
    mark("after");
    bscene::startPlay();
    // Even a delay of 0 ends the current walk; the rest needs a frame to pass.
    EXPECT_TRUE(marks().empty());
    frames(1);
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    // The handle is dropped once the delay has fired, so a set handle means that a resume is still
    // pending.
    EXPECT_FALSE(bscene::state().delayPlayHandler);

    push(cmd::nextActionDelay{.delay = 0.5});
    mark("paused");
    bscene::startPlay();
    // The delay runs as an action of the scene's root. Pausing the root must hold it, even though
    // the 2 s that pass next are four times the delay.
    bscene::state().this_->pauseActions();
    advance(2);
    EXPECT_EQ(marks().size(), 1u);
    bscene::state().this_->resumeActions();
    // The 0.5 s count from the resume on, since the paused time did not run them down. The extra
    // 0.05 leaves room for the frame on which the delay ends.
    advance(0.55);
    EXPECT_EQ(marks().back(), "paused");
}

TEST_F(battleScene_commandPlayer, markedStepsAreSkipped) {
    int steps = 0;
    bf->endRoundHandler = [&](battle::core::battleField&, const std::string&) { ++steps; };
    // With no fighter due, a step of the engine would end in endRoundHandler and be counted.
    // Without this line steps could stay 0 for the wrong reason.
    for (auto& [id, role] : bf->roleMap) role->resumeTime = battle::conf::timeMax;
    push(cmd::getNextAction{}, true);
    // No time is advanced in this test, so if this delay were obeyed the mark behind it would not
    // have played.
    push(cmd::nextActionDelay{.delay = 5}, true);
    mark("on");
    bscene::startPlay();
    EXPECT_EQ(steps, 0) << "a marked getNextAction does not step the engine";
    EXPECT_EQ(marks(), std::vector<std::string>{"on"}) << "a marked delay does not wait";
}

// Neither kind has a handler in the driver. The walk must take that as "go on" and still move the
// cursor: three commands leave it at 4.
TEST_F(battleScene_commandPlayer, parryAndTheTutorialWaitAreConsumedWithoutEffect) {
    push(cmd::parry{.roleid = 1});
    push(cmd::waitPlayerSkill{});
    mark("next");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"next"});
    EXPECT_EQ(cursor(), 4);
}

TEST_F(battleScene_commandPlayer, aThrowingHandlerEndsTheWalkAndTheNextWalkStartsAfterIt) {
    bscene::registerActionHandler(
        Kind::hit, [](view::PlayState&, view::ViewCommand&) -> view::Answer {
            throw std::runtime_error("broken handler");
        });
    push(cmd::hit{});
    mark("after");
    bscene::startPlay();
    EXPECT_TRUE(marks().empty());
    // The cursor moves on before the handler is called, so a command that throws is not tried
    // again by the next walk.
    EXPECT_EQ(cursor(), 2) << "the failed command is consumed";
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
}

TEST_F(battleScene_commandPlayer, aNestedWalkSharesTheCursorAndPushedCommandsPlayNext) {
    // A lambda without captures can still name a static local. It is set from bf on each run
    // because the pointer would otherwise outlive the field it was taken from.
    static battle::core::battleField* field = nullptr;
    field = bf.get();
    // hit: pushes a command, then walks inside the handler.
    bscene::registerActionHandler(Kind::hit, [](view::PlayState&, view::ViewCommand&) {
        view::push(field->play, cmd::playEffect{.effect = "mark_pushed"});
        // The outer walk has already consumed the hit, so this inner walk begins at "a". The
        // pushed command was appended behind "b" and therefore plays last of the three.
        bscene::startPlay();
        return view::Answer::goOn;
    });
    push(cmd::hit{});
    mark("a");
    mark("b");
    bscene::startPlay();
    // The inner walk played a and b, then the pushed one; the outer walk found the end.
    EXPECT_EQ(marks(), (std::vector<std::string>{"a", "b", "pushed"}));
    // The hit, the two marks and the pushed command are consumed once each, which makes 5. A
    // cursor of its own for each walk would have played the marks twice.
    EXPECT_EQ(cursor(), 5);
}

TEST_F(battleScene_commandPlayer, theWaitFlagIsClearedBeforeEveryCommand) {
    // The flag is set by hand so that a command which does not touch it can show that the walk
    // itself clears it.
    bscene::state().waitFlag = true;
    push(cmd::no_Lottery{});
    bscene::startPlay();
    EXPECT_FALSE(bscene::state().waitFlag);
    push(cmd::waitAllAction{.teamId = 1});
    bscene::startPlay();
    // The order matters: the walk clears the flag first and the handler sets it afterwards.
    // Clearing after the handler would lose the wait.
    EXPECT_TRUE(bscene::state().waitFlag) << "a wait for the player's move sets it again";
    mark("move");
    bscene::startPlay();
    EXPECT_FALSE(bscene::state().waitFlag);
}

TEST_F(battleScene_commandPlayer, theTraceShowsEachStepOnlyWithTheBattlesDiagnosticsOn) {
    const std::string trace = writable + "playList.txt";
    // The file name is set before the quiet run, so the missing file below comes from the
    // debugBattle switch and not from a missing path.
    bf->play.battlePlayListFile = trace;
    mark("quiet");
    bscene::startPlay();
    EXPECT_FALSE(std::ifstream(trace).good()) << "a normal run writes nothing per command";

    bf->play.debugBattle = true;
    // The list starts again at its first place, which the positions expected in the trace rely on.
    view::reset(bf->play);
    push(cmd::no_Lottery{});
    push(cmd::waitSwap{});
    bscene::startPlay();
    std::ifstream in(trace);
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A trace line gives the round and the cursor after the step: the first command of round 1 is
    // logged as 1,2, and the stop repeats the position of the command that caused it.
    EXPECT_NE(text.find("play 1,2 no_Lottery"), std::string::npos) << text;
    EXPECT_NE(text.find("play 1,3 waitSwap"), std::string::npos) << text;
    EXPECT_NE(text.find("stop 1,3"), std::string::npos) << text;
}

TEST_F(battleScene_commandPlayer, theLastKillSlowsTheClockForOnePointSixRealSeconds) {
    push(cmd::lastKillEffect{});
    mark("on");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"on"}) << "the walk goes on at once";
    auto& scheduler = Director::instance().scheduler();
    EXPECT_DOUBLE_EQ(scheduler.timeScale(), 0.25);
    // advance() counts real seconds here. At a scale of 0.25 the effect's 0.4 s of scheduler time
    // take 0.4 / 0.25 = 1.6 real seconds, so 1.55 is just before the end and 1.65 just after it.
    advance(1.55);
    EXPECT_DOUBLE_EQ(scheduler.timeScale(), 0.25);
    advance(0.1);
    EXPECT_DOUBLE_EQ(scheduler.timeScale(), 1);
}

TEST_F(battleScene_commandPlayer, leavingDuringTheSlowMotionPutsTheClockBack) {
    push(cmd::lastKillEffect{});
    bscene::startPlay();
    // The scheduler belongs to the Director and lives on after the battle, so the exit has to
    // restore the scale itself; the step that would have done it goes with the scene.
    bscene::exit();
    EXPECT_DOUBLE_EQ(Director::instance().scheduler().timeScale(), 1);
}

TEST_F(battleScene_commandPlayer, aFasterClockIsSlowedFromItsOwnScaleAndGetsItBack) {
    // An unattended run plays at its own speed: the slow motion must not leave it at 1.
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left during the slow motion" : "the slow motion ends");
        auto& scheduler = Director::instance().scheduler();
        scheduler.setTimeScale(4);
        push(cmd::lastKillEffect{});
        bscene::startPlay();
        EXPECT_DOUBLE_EQ(scheduler.timeScale(), 1) << "a quarter of its speed";
        if (leave) {
            bscene::exit();
        } else {
            advance(0.5);  // 0.4 s of slowed time
        }
        // The scale from before the effect has to be remembered: 4 becomes 4 * 0.25 = 1 and must
        // return to 4 on both ways out.
        EXPECT_DOUBLE_EQ(scheduler.timeScale(), 4);
        if (leave) break;
    }
}

TEST_F(battleScene_commandPlayer, battleEndGoesOnIntoTheModesClosingCommands) {
    bf->battleEndCallBack = [](battle::core::battleField& b) {
        view::push(b.play, cmd::playEffect{.effect = "mark_closing"});
    };
    push(cmd::battleEnd{});
    // One call is enough: battleEnd does not pause, and the callback's command is appended in time
    // for the same walk to find it.
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"closing"});
}

TEST_F(battleScene_commandPlayer, theOwnHandlersPauseWhereTheWalkMustWait) {
    struct Case {
        view::Payload payload;
        bool pauses;
    };
    const std::vector<Case> cases{
        {cmd::waitSwap{}, true},
        {cmd::waitForPressStop{}, true},
        {cmd::waitForLottery{}, true},
        {cmd::updatePvePrecent{.from = 0, .to = 1, .total = 3}, true},
        {cmd::nextActionDelay{.delay = 1}, true},
        {cmd::startNewBattle{.isBattle = true}, true},
        {cmd::startNewBattle{.isBattle = false}, false},
        {cmd::no_Lottery{}, false},
        {cmd::removeDouble{}, false},
        {cmd::roundChange{.round = 1}, false},
        {cmd::notSync{}, false},
        {cmd::battleEndCallBack{}, false},
    };
    const view::Driver& driver = *bscene::state().actionHandlerList;
    for (const Case& c : cases) {
        // The handler takes a command it may change, so each case hands it a fresh one built from
        // a copy of the payload.
        view::ViewCommand command{c.payload, std::nullopt, 0};
        const auto& handler = driver.handlers[static_cast<size_t>(c.payload.kind)];
        ASSERT_TRUE(handler);
        // The handler is called directly, without the walk, so that its answer alone is measured:
        // stopAction ends a walk and goOn lets it continue.
        EXPECT_EQ(handler(bf->play, command) == view::Answer::stopAction, c.pauses)
            << battle::conf::actionName(c.payload.kind);
        // A pausing handler can leave a timer or an action behind that would start a walk later.
        // Both are cleared so that the cases do not disturb each other.
        bscene::state().timers->cancelAll();
        bscene::state().this_->stopAllActions();
    }
}

TEST_F(battleScene_commandPlayer, theKindTableRegisters130KindsUnderTheirHandlersNames) {
    // These 23 kinds have no handler. Together with the 130 handled ones they must make up the
    // whole enum, so a new kind fails the count below until it is placed on one side.
    const std::set<std::string> none{
        "addCyl", "addExpNoMove", "can_lottery", "canDouble", "changeLottery", "checkAutoLottery",
        "endPveEvent", "lottery", "LotteryEndEffect", "next_pve", "parry", "playerSkillLimit",
        "startBattle", "startFriend", "startLotteryForVictory", "startPreLottery",
        "startUserBattleLottery", "startUserPveLottery", "stopSwapTimeCount", "waitPlayerSkill",
        "answerView", "onSelectEnd", "hideDoubleBtn"};
    // The kinds whose handler has a name of its own.
    const std::vector<std::pair<std::string, std::string>> renamed{
        {"addGold", "goldEffect"},
        {"beHurt", "beHurtCmd"},
        {"bomb", "bombEffect"},
        {"cpuSelectEffect", "cpuSelectEffect2"},
        {"die", "dieCmd"},
        {"drug", "drugEffect"},
        {"leaveScene", "leaveSceneWithEvent"},
        {"log", "addLog"},
        {"loseEffect", "loseEffect2"},
        {"pointAnim", "pointAnimStart"},
        {"preAttack", "atkCmd"},
        {"redeceHp", "reduceHp"},
        {"run", "runCmd"},
        {"runToScene", "startRunToSceeneForAll"},
        {"updateSuperChainCount", "changeSuperChainCount"},
        {"BattleEndCallBack", "battleEndCallBack"},
    };
    // Keyed by the kind's name, so a kind entered twice in the table counts once and 130 is the
    // number of distinct kinds.
    std::map<std::string, std::string> handlerOf;
    for (const bscene::HandlerEntry& entry : bscene::handlerTable())
        handlerOf[std::string(battle::conf::actionName(entry.kind))] = std::string(entry.name);
    EXPECT_EQ(handlerOf.size(), 130u);
    EXPECT_EQ(handlerOf.size() + none.size(), static_cast<size_t>(battle::conf::actionKindCount));
    const view::Driver& driver = *bscene::state().actionHandlerList;
    // The driver and the table are checked separately for each kind: one could have a handler that
    // the other lacks.
    for (int i = 0; i < battle::conf::actionKindCount; ++i) {
        const std::string name(battle::conf::actionName(static_cast<Kind>(i)));
        const bool handled = static_cast<bool>(driver.handlers[static_cast<size_t>(i)]);
        EXPECT_EQ(handled, !none.contains(name)) << name;
        EXPECT_EQ(handlerOf.contains(name), !none.contains(name)) << name;
    }
    // A missing kind makes operator[] insert an empty name, which then fails the comparison.
    for (const auto& [kind, handler] : renamed) EXPECT_EQ(handlerOf[kind], handler) << kind;
    for (const auto& [kind, handler] : handlerOf) {
        const bool isRenamed = std::any_of(renamed.begin(), renamed.end(),
                                           [&](const auto& r) { return r.first == kind; });
        if (!isRenamed) {
            EXPECT_EQ(handler, kind);
        }
    }
}

}  // namespace
