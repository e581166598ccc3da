// The battle screen's turn flow: whose move a wait is, the turn timer of a link wait, the
// submission of moves (accepted resumes, refused changes nothing), the round countdown on
// `swapTip` and its end, and the small per-command effects of the same stretch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/arenaFixture.h"
#include "battle/conf.h"
#include "battle/pk.h"
#include "battle/pvp.h"
#include "scene/battle/scene.h"
#include "scene/battle/turnsFixture.h"
#include "scene/battle/sceneTurns.h"
#include "scene/battle/swap.h"
#include "scene/battle/swapEffects.h"
#include "platform/engine/armature.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "scene/tool_anim.h"
#include "support/pictures.h"
#include "support/scene_stand_in.h"

namespace {

namespace bscene = battle::scene;
namespace bswap = battle::swap;
namespace cmd = battle::view::cmd;
namespace core = battle::core;
using battle::conf::Cell;
using battle::conf::UserAction;

class battleScene_turnFlow : public support::TurnsFixture {};

TEST_F(battleScene_turnFlow, aLinkWaitWithoutTimeStartsNoTimer) {
    core::openOp(*bf, 1, UserAction::swap);
    // With -1 the wait has no time limit: the walk stops, but no timer may be added.
    push(cmd::waitForSwap{.teamId = 1, .second = -1});
    mark("after");
    // Counted before the walk starts, so that the comparison sees only what the wait itself adds.
    const std::size_t timers = bscene::state().timers->size();
    bscene::startPlay();
    EXPECT_TRUE(bscene::state().waitFlag);
    EXPECT_EQ(bscene::state().timers->size(), timers);
    advance(30);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(marks().empty());  // the walk waits for the move
}

TEST_F(battleScene_turnFlow, anUntouchedBoardEndsTheTurnWithAnEmptyLinkAfterItsTime) {
    // The rules check a move before the recorder gets it. Without this opening the empty link
    // would be refused and applied would stay empty.
    core::openOp(*bf, 1, UserAction::swap);
    push(cmd::waitForSwap{.teamId = 1, .second = 5});
    bscene::startPlay();
    // The two steps stand on either side of the 5 second limit: nothing at 4.9, one move at 5.1.
    advance(4.9);
    EXPECT_TRUE(applied.empty());
    advance(0.2);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].teamId, 1);
    EXPECT_EQ(applied[0].action.type, battle::conf::code(UserAction::swap));
    EXPECT_TRUE(applied[0].action.list.empty());
    EXPECT_EQ(marks(), std::vector<std::string>{"applied"});  // accepted: the walk went on
    advance(10);
    EXPECT_EQ(applied.size(), 1u);  // once
}

TEST_F(battleScene_turnFlow, aTimeOutBeforeADrawnComputerPathCancelsItAndFreesTheBoard) {
    core::openOp(*bf, 1, UserAction::swap);
    push(cmd::waitForSwap{.teamId = 1, .second = 5});
    bscene::startPlay();
    advance(4.8);
    // The path is begun at 4.8 seconds, and the next step takes the clock to 5.1, just past the
    // turn's limit of 5. The end of the turn therefore meets a path that is announced but has no
    // tile selected yet.
    bswap::cpuSelectEffect({{1, 1}, {1, 2}, {1, 3}}, 1, std::nullopt, 0.5);
    advance(0.3);  // the turn's time ends before the first tile is drawn
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_TRUE(applied[0].action.list.empty());
    EXPECT_FALSE(bswap::state().cpuConnect) << "the board would refuse every touch";
    EXPECT_EQ(bswap::state().cpuSelectEffectHandler, 0u);
    // Time enough for a path that had survived the cancelling to draw tiles and submit itself as a
    // second move.
    advance(3);
    EXPECT_EQ(applied.size(), 1u) << "the cancelled path is never released";
    EXPECT_TRUE(bswap::state().selectList.empty());
}

TEST_F(battleScene_turnFlow, theFirstCellStopsTheTimerAndATooShortLinkStartsItsFullTimeAgain) {
    core::openOp(*bf, 1, UserAction::swap);
    // The touches below go through the board's own touch handling, which has to be open to take
    // them.
    bswap::canTouch(true);
    push(cmd::waitForSwap{.teamId = 1, .second = 5});
    bscene::startPlay();
    advance(3);
    touch("pushDown", 1, 1);
    // The clock is now at 9 seconds, well past the first limit of 5. Nothing is submitted because
    // the first cell stopped the timer, however long the finger rests.
    advance(6);
    EXPECT_TRUE(applied.empty());
    touch("move", 1, 2);
    // The board under the finger, two tiles into the battle's first link.
    support::savePicture(*scene::sceneManager::scene(), "firstLink");
    // Two tiles are too few for a link, so the release plays a sound and submits nothing. The wait
    // stays open and its timer has to be started again.
    touch("releaseUp", 1, 2);
    EXPECT_TRUE(played("system_27"));
    EXPECT_TRUE(applied.empty());
    // The new time counts from the release with the full 5 seconds, not with the 2 left when the
    // finger came down: still nothing after 4.9, an empty link after 5.1.
    advance(4.9);
    EXPECT_TRUE(applied.empty());
    advance(0.2);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_TRUE(applied[0].action.list.empty());
}

TEST_F(battleScene_turnFlow, aLongEnoughLinkIsSubmittedAndStopsTheTimer) {
    core::openOp(*bf, 1, UserAction::swap);
    bswap::canTouch(true);
    push(cmd::waitForSwap{.teamId = 1, .second = 5});
    bscene::startPlay();
    touch("pushDown", 1, 1);
    touch("move", 1, 2);
    // The third tile makes the link long enough, so the release submits it at once, with its cells
    // in the order they were touched.
    touch("move", 1, 3);
    touch("releaseUp", 1, 3);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].action.list, (std::vector<Cell>{{1, 1}, {1, 2}, {1, 3}}));
    // Had the timer survived the submission, its empty link would show up here as a second entry.
    advance(10);
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(battleScene_turnFlow, leavingTheBattleCancelsThePendingTurnTimer) {
    // The link is opened so that an empty applied at the end proves the timer was cancelled, and
    // not merely that the rules refused its move.
    core::openOp(*bf, 1, UserAction::swap);
    push(cmd::waitForSwap{.teamId = 1, .second = 5});
    bscene::startPlay();
    bscene::exit();
    advance(10);
    EXPECT_TRUE(applied.empty());
}

TEST_F(battleScene_turnFlow, theOpponentsWaitRunsTheComputerAndTheWalkGoesOn) {
    int computerRuns = 0;
    // Stands in for the computer's move. Its mark is pushed while the walk is under way, behind
    // the "after" already queued, which is why "computer" comes second in the list below.
    bf->autoFunc = [&computerRuns](core::battleField& b) {
        ++computerRuns;
        battle::view::push(b.play, cmd::playEffect{.effect = "mark_computer"});
    };
    push(cmd::waitAllAction{.teamId = 2});
    mark("after");
    bscene::startPlay();
    EXPECT_EQ(computerRuns, 1);
    EXPECT_EQ(marks(), (std::vector<std::string>{"after", "computer"}));
}

TEST_F(battleScene_turnFlow, inTheArenaTheComputerPlaysItsTurnAndTheWalkReachesTheNextLocalWait) {
    auto arena = battle::pvp::startPvpBattle(
        support::arenaStart(support::sideRecord({support::badgeRecord(1, 2, 4000),
                                                 support::badgeRecord(2, 3, 4000)}),
                            support::sideRecord({support::badgeRecord(11, 1, 4000)})),
        false);
    ASSERT_TRUE(arena);
    arena->cpuShuffle = support::keepOrder;
    int opponentLinks = 0;
    // Unlike the fixture's recorder, this one counts and then hands the move to the real
    // operation. The battle really changes, and the turn can pass from side to side.
    arena->operation = [&opponentLinks](core::battleField& b, int64_t teamId,
                                        core::battleAction& action) {
        if (teamId == 2 && action.type == battle::conf::code(UserAction::swap)) ++opponentLinks;
        return core::operation(b, teamId, action);
    };
    // The fixture's own battle is left for another scene before the arena battle is shown.
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(1);
    show(arena);
    advance(3);  // the entrance and the first walk: side 1 links first
    // The battle's rules and the screen each keep their own idea of whose move is awaited. Both
    // have to agree on side 1 before a link is handed in.
    ASSERT_TRUE(battle::pk::waitsForMoveOf(*arena, 1));
    EXPECT_TRUE(bscene::state().waitFlag);
    EXPECT_TRUE(bswap::state().panelTouch);
    bscene::onSwapEnd(support::linkMove(*arena, 1).list);
    // The link was taken: the rules no longer wait for side 1, so the loop below cannot end on the
    // old wait.
    EXPECT_FALSE(battle::pk::waitsForMoveOf(*arena, 1));
    // Moves on in half seconds, at most 120 times or 60 seconds of play, and stops as soon as side
    // 1 is awaited again. A walk that hangs fails the next check instead of looping for ever.
    for (int i = 0; i < 120 && !battle::pk::waitsForMoveOf(*arena, 1); ++i) advance(0.5);
    EXPECT_TRUE(battle::pk::waitsForMoveOf(*arena, 1));
    EXPECT_EQ(opponentLinks, 1);  // the computer's turn came in between, without a stop
    EXPECT_TRUE(bscene::state().waitFlag);
}

TEST_F(battleScene_turnFlow, theLocalWaitStopsTheWalkWithTheBoardOpen) {
    // FAIL returns from the function it stands in, which compiles here because the lambda returns
    // nothing.
    bf->autoFunc = [](core::battleField&) { FAIL() << "no computer for the local side"; };
    push(cmd::waitAllAction{.teamId = 1});
    mark("after");
    bscene::startPlay();
    EXPECT_TRUE(marks().empty());
    EXPECT_TRUE(bscene::state().waitFlag);
    EXPECT_TRUE(bswap::state().panelTouch);
}

TEST_F(battleScene_turnFlow, thePartnersRoundIsNotALocalWait) {
    // The command still names side 1, which is also the acting side. This flag alone decides that
    // the wait is passed over, with no stop and no turn timer.
    bf->actionRound = false;  // co-op: the partner's round
    push(cmd::waitForSwap{.teamId = 1, .second = 5});
    mark("after");
    const std::size_t timers = bscene::state().timers->size();
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_EQ(bscene::state().timers->size(), timers);
}

TEST_F(battleScene_turnFlow, aRefusedMoveNeitherResumesNorClearsTheWait) {
    push(cmd::waitAllAction{.teamId = 1});
    mark("after");
    bscene::startPlay();
    // The link move is closed: the rules refuse it.
    bscene::onSwapEnd({{1, 1}, {1, 2}, {1, 3}});
    // A refused move must leave no trace: nothing recorded, the walk still standing and the wait
    // flag still set, so that another move can be handed in.
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(marks().empty());
    EXPECT_TRUE(bscene::state().waitFlag);
    // Opened, the same move is taken and the walk goes on.
    core::openOp(*bf, 1, UserAction::swap);
    bscene::onSwapEnd({{1, 1}, {1, 2}, {1, 3}});
    ASSERT_EQ(applied.size(), 1u);
    // "after" was queued before the move, while "applied" was pushed by the recorder on taking it,
    // so it plays last.
    EXPECT_EQ(marks(), (std::vector<std::string>{"after", "applied"}));
}

TEST_F(battleScene_turnFlow, theModesPeerCheckAgreesWithTheWaitFlagAtEveryWait) {
    // The co-op and duel modes apply a queued peer move only at a wait of that side.
    for (const battle::view::Payload& wait :
         {battle::view::Payload(cmd::waitAllAction{.teamId = 1}),
          battle::view::Payload(cmd::waitForSwap{.teamId = 1, .second = -1})}) {
        push(wait);
        bscene::startPlay();
        EXPECT_TRUE(bscene::state().waitFlag);
        // The wait command has already been consumed: the cursor stands behind it, at the end of
        // the list. A check for a waiting side therefore cannot rely on finding the wait at the
        // cursor.
        EXPECT_EQ(battle::view::commandAtCursor(bf->play), nullptr);
        mark("next");
        // Starting the walk again passes the wait and clears the flag, which also leaves a clean
        // state for the loop's second kind of wait.
        bscene::startPlay();
        EXPECT_FALSE(bscene::state().waitFlag);
    }
}

// ---- The round countdown ------------------------------------------------------------------------

class battleScene_countdown : public support::TurnsFixture {
protected:
    std::string digit() const { return widget("swapTip/info2/min")->text(); }
    double digitScale() const { return widget("swapTip/info2/min")->scaleX(); }
};

TEST_F(battleScene_countdown, showsWholeSecondsAndEachNewDigitShrinksFromTwoAndAHalf) {
    push(cmd::roundActionStart{.self = true, .teamId = 1, .second = 3, .img = "tvUI/round1.png"});
    bscene::startPlay();
    EXPECT_TRUE(widget("swapTip")->isVisible());
    EXPECT_FALSE(widget("swapTip/info1")->isVisible());
    EXPECT_TRUE(widget("swapTip/info2")->isVisible());
    EXPECT_FALSE(widget("swapTip/info3")->isVisible());
    EXPECT_TRUE(widget("swapTip/info2/self")->isVisible());
    EXPECT_EQ(widget("swapTip/info2/self")->texture(), "tvUI/round1.png");
    EXPECT_FALSE(widget("swapTip/info2/oppo")->isVisible());
    EXPECT_EQ(digit(), "3");
    struct Case {
        double at;  // seconds after the start
        const char* digit;
        double scale;
    };
    double now = 0;
    // A new digit begins at scale 2.5 and loses 1.5 per second for half a second, then rests at
    // 1.75. So 0.3 seconds in gives 2.5 - 0.45 = 2.05, and 2.2 seconds in, 0.2 after the "0"
    // appeared, gives 2.5 - 0.3 = 2.2. The digit counts the whole seconds still left, so "3"
    // stands only at the very start.
    for (const Case& c : {Case{0.04, "2", 2.44}, Case{0.3, "2", 2.05}, Case{0.8, "2", 1.75},
                          Case{1.04, "1", 2.44}, Case{2.2, "0", 2.2}, Case{2.8, "0", 1.75}}) {
        // The times in the table count from the start, so the clock moves by the difference to the
        // case before.
        advance(c.at - now);
        now = c.at;
        EXPECT_EQ(digit(), c.digit) << "at " << c.at;
        // At 1.5 per second the tolerance of 0.07 is worth a little under 0.05 seconds, which
        // leaves room for the clock's steps.
        EXPECT_NEAR(digitScale(), c.scale, 0.07) << "at " << c.at;
    }
    EXPECT_TRUE(applied.empty());
}

TEST_F(battleScene_countdown, itsEndSubmitsAnEmptyLinkOrAnEmptyTargetForTheCommandsSide) {
    struct Case {
        bool targetWaits;
        UserAction expected;
    };
    for (const Case& c : {Case{false, UserAction::swap}, Case{true, UserAction::selectSwap}}) {
        // Both cases expect exactly one recorded move, so nothing may carry over from the first to
        // the second.
        restart();
        core::openOp(*bf, 1, UserAction::swap);
        if (c.targetWaits) {
            core::openOp(*bf, 1, UserAction::selectSwap);
            // The link is open in both cases. When a target choice is open and its cell is pending
            // as well, the choice comes first, and the countdown's end must answer that one.
            bf->team1.selectSwapPos = battle::role::pendingCell{idAt(1), 1};
        }
        push(cmd::roundActionStart{.self = true, .teamId = 1, .second = 2});
        bscene::startPlay();
        advance(1.9);
        EXPECT_TRUE(applied.empty());
        advance(0.2);
        ASSERT_EQ(applied.size(), 1u) << c.targetWaits;
        EXPECT_EQ(applied[0].action.type, battle::conf::code(c.expected));
        EXPECT_TRUE(applied[0].action.list.empty());
        EXPECT_FALSE(applied[0].action.pos.has_value());
    }
}

TEST_F(battleScene_countdown, aSecondCountdownReplacesTheFirst) {
    core::openOp(*bf, 1, UserAction::swap);
    push(cmd::roundActionStart{.self = true, .teamId = 1, .second = 3});
    bscene::startPlay();
    advance(1);
    // The first countdown would end at 3 seconds. This one starts at 1 and ends at 6, so the
    // checks at 4 and at 6.1 tell the two deadlines apart.
    push(cmd::roundActionStart{.self = true, .teamId = 1, .second = 5});
    bscene::startPlay();
    EXPECT_EQ(digit(), "5");
    advance(3);  // past the first deadline
    EXPECT_TRUE(applied.empty());
    advance(2.1);
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(battleScene_countdown, thePartnersRoundShowsItsPictureAndItsEndIsTheModes) {
    std::vector<int64_t> timeouts;
    // The battle's own hook for a turn that ran out; in the partner's round the countdown's end
    // arrives here and not at operation.
    bf->turnTimeout = [&timeouts](core::battleField&, int64_t teamId) {
        timeouts.push_back(teamId);
    };
    bf->actionRound = false;
    // With the link open the rules would accept an empty one, so the empty applied below shows
    // that none was sent at all.
    core::openOp(*bf, 1, UserAction::swap);
    push(cmd::roundActionStart{.self = false, .teamId = 1, .second = 17,
                               .img = "tvUI/round2.png"});
    bscene::startPlay();
    EXPECT_EQ(widget("swapTip/info2/self")->texture(), "tvUI/round2.png");
    advance(17.1);
    EXPECT_EQ(timeouts, std::vector<int64_t>{1});
    EXPECT_TRUE(applied.empty());  // the waiting client submits nothing itself
}

TEST_F(battleScene_countdown, theSuperCountdownCallsItsEndOnceAtItsDeadline) {
    int calls = 0;
    bool flag = false;
    // The callback holds references to this test's locals, so it must have fired or been dropped
    // before the test returns.
    bscene::onSuperActionSwap(10, [&](bool running) {
        ++calls;
        flag = running;
    });
    advance(9.9);
    EXPECT_EQ(calls, 0);
    advance(0.2);
    // The deadline lies between 9.9 and 10.1 seconds. The callback receives true there, and ten
    // more seconds bring no second call.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(flag);
    advance(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(battleScene_countdown, stoppingItHidesTheTipEndsTheSelectionAndLocksTheBoard) {
    int calls = 0;
    bswap::canTouch(true);
    // Hidden first, so that finding it visible later can only come from the stop.
    widget("superBtn/round")->setVisible(false);
    bscene::onSuperActionSwap(10, [&](bool) { ++calls; });
    touch("pushDown", 1, 1);
    touch("move", 1, 2);
    // The finger is still down on an unfinished link of two tiles. The stop has to clear this
    // selection as well as the countdown.
    ASSERT_EQ(bswap::state().selectList.size(), 2u);
    push(cmd::stopRoundTimeCount{});
    bscene::startPlay();
    EXPECT_FALSE(widget("swapTip")->isVisible());
    EXPECT_TRUE(bswap::state().selectList.empty());
    EXPECT_FALSE(bswap::state().panelTouch);
    EXPECT_TRUE(widget("superBtn/round")->isVisible());
    // Zero stands for no countdown running. The 11 seconds that follow pass the old deadline of 10
    // without a call.
    EXPECT_EQ(bscene::turns().superSwapEndTime, 0);
    advance(11);
    EXPECT_EQ(calls, 0);
}

TEST_F(battleScene_countdown, leavingTheBattleEndsItWithoutItsEnd) {
    int calls = 0;
    bscene::onSuperActionSwap(2, [&](bool) { ++calls; });
    // Leaving drops the countdown together with its callback, which would otherwise run at 2
    // seconds for a battle no longer shown.
    bscene::exit();
    advance(3);
    EXPECT_EQ(calls, 0);
}

// ---- Small effects ------------------------------------------------------------------------------

class battleScene_smallEffects : public support::TurnsFixture {
protected:
    // One channel is enough to follow the shade: 255 is the undimmed picture, 100 the fully dimmed
    // one.
    int grey() const { return widget("battle_scene/bg")->color().r; }
};

TEST_F(battleScene_smallEffects, theSkillDimmingRampsInHalfASecondThenResumes) {
    push(cmd::playerSkillStartEffect{});
    mark("dimmed");
    bscene::startPlay();
    EXPECT_TRUE(played("effect_27"));
    EXPECT_TRUE(bscene::turns().playerSkill);
    advance(0.25);
    // Half of the half second is over, so the shade is midway: (255 + 100) / 2 = 177.5. The ramp
    // covers 310 per second, so a tolerance of 4 allows about 0.013 seconds.
    EXPECT_NEAR(grey(), 177.5, 4);
    EXPECT_TRUE(marks().empty());
    // The total of 0.51 seconds is just past the ramp's end, where the shade must be exact and the
    // walk resumes.
    advance(0.26);
    EXPECT_EQ(grey(), 100);
    EXPECT_EQ(marks(), std::vector<std::string>{"dimmed"});
    push(cmd::playerSkillEnd{});
    mark("bright");
    bscene::startPlay();
    advance(0.25);
    EXPECT_NEAR(grey(), 177.5, 4);
    advance(0.26);
    EXPECT_EQ(grey(), 255);
    EXPECT_EQ(marks(), (std::vector<std::string>{"dimmed", "bright"}));
    EXPECT_FALSE(bscene::turns().playerSkill);
}

TEST_F(battleScene_smallEffects, theSkillEndWithoutAStartGoesOnAtOnce) {
    // Nothing has been dimmed, so there is no ramp to wait for; a pause here would hold up the
    // walk without need.
    push(cmd::playerSkillEnd{});
    mark("after");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_EQ(grey(), 255);
}

TEST_F(battleScene_smallEffects, theAttackCountdownSlidesTowardsItsPlace) {
    const auto fighter = at(11);
    ASSERT_TRUE(fighter && fighter->round);
    const auto id = idAt(11);
    push(cmd::actionRoundChange{.roleId = id, .round = 3});
    bscene::startPlay();
    // The first value appears in place, so its position serves as the resting point for the slides
    // below.
    const auto home = fighter->round->position();
    EXPECT_EQ(fighter->round->text(), "3");
    EXPECT_TRUE(fighter->round->isVisible());
    EXPECT_TRUE(fighter->roundLabel->isVisible());
    EXPECT_EQ(fighter->round->runningActionCount(), 0u);  // the first value does not move
    push(cmd::actionRoundChange{.roleId = id, .round = 2});
    bscene::startPlay();
    EXPECT_EQ(fighter->round->text(), "2");
    // A falling number starts 30 above its place in y and slides there in about 0.2 seconds, being
    // near 15 halfway. The rise from 2 to 4 further down starts 30 below: the direction of the
    // change sets the side, not its size.
    EXPECT_DOUBLE_EQ(fighter->round->position().y, home.y + 30);
    advance(0.1);
    EXPECT_NEAR(fighter->round->position().y, home.y + 15, 3);
    advance(0.12);
    EXPECT_DOUBLE_EQ(fighter->round->position().y, home.y);
    push(cmd::actionRoundChange{.roleId = id, .round = 4});
    bscene::startPlay();
    EXPECT_DOUBLE_EQ(fighter->round->position().y, home.y - 30);
    advance(0.25);
    EXPECT_DOUBLE_EQ(fighter->round->position().y, home.y);
}

TEST_F(battleScene_smallEffects, anAttackCountdownForAFighterNotOnTheScreenChangesNothing) {
    // No fighter on the screen has this id; the command has to be passed over without stopping the
    // walk.
    push(cmd::actionRoundChange{.roleId = 987654, .round = 3});
    mark("after");
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    for (const auto& [slot, view] : bscene::state().Role) {
        // Not every fighter needs to have a countdown label, so the pointer is checked before use.
        if (view->round) {
            EXPECT_FALSE(view->round->isVisible()) << slot;
        }
    }
}

TEST_F(battleScene_smallEffects, theMissLabelRisesAndFades) {
    const auto id = idAt(1);
    const auto field = widget("battle_scene");
    const std::size_t before = field->children().size();
    const int64_t draws = bf->sequence.useCnt;
    push(cmd::dodge{.roleId = id});
    bscene::startPlay();
    EXPECT_EQ(bf->sequence.useCnt, draws);  // a cosmetic draw: the battle's sequence is untouched
    ASSERT_EQ(field->children().size(), before + 1);
    // Exactly one child was added, so the last one is the label.
    const auto miss = field->children().back();
    EXPECT_EQ(miss->texture(), "dispel/miss.png");
    EXPECT_EQ(miss->localZOrder(), 100);
    const auto spot = bscene::state().spaceInfo[1].pos;
    const double start = miss->position().y;
    // The starting height varies between 50 and 110 above the fighter's spot. The rise is
    // therefore measured from the start that was read, not from a fixed number.
    EXPECT_GE(start - spot.y, 50);
    EXPECT_LE(start - spot.y, 110);
    // The label climbs 50 in the first 0.3 seconds at full opacity. At 0.76 it is partly faded,
    // and by 1.06 it has been taken off the field.
    advance(0.31);
    EXPECT_NEAR(miss->position().y, start + 50, 0.5);
    EXPECT_EQ(miss->opacity(), 255);
    advance(0.45);
    EXPECT_LT(miss->opacity(), 255);
    advance(0.3);
    // The pointer held by the test keeps the label alive after its removal, so its parent can
    // still be asked for.
    EXPECT_EQ(miss->parent(), nullptr);
}

TEST_F(battleScene_smallEffects, theHealFlashStandsOnItsSideAndIsSkippedWhenNotLoaded) {
    const auto field = widget("battle_scene");
    // Searches the field anew at each call and returns the first match; nodes of another kind give
    // null from the cast and are passed over.
    const auto heal = [&field]() -> platform::engine::ArmaturePtr {
        for (const auto& node : field->children()) {
            auto armature = std::dynamic_pointer_cast<platform::engine::Armature>(node);
            if (armature && armature->armatureName() == "effects_a118") return armature;
        }
        return nullptr;
    };
    push(cmd::bloodEffect{.teamId = 1});
    bscene::startPlay();
    EXPECT_EQ(heal(), nullptr);  // low-memory devices never load it
    scene::tool::loadAnim("effects_a118");
    struct Case {
        int64_t teamId;
        double x;
        double scaleX;
    };
    // The two places mirror each other about x = 320, each 175 away from it, and the negative
    // scale turns the picture round for side 2.
    for (const Case& c : {Case{1, 495, 2}, Case{2, 145, -2}}) {
        push(cmd::bloodEffect{.teamId = c.teamId});
        bscene::startPlay();
        const auto armature = heal();
        ASSERT_TRUE(armature) << c.teamId;
        EXPECT_EQ(armature->position().x, c.x);
        EXPECT_EQ(armature->position().y, 455);
        EXPECT_EQ(armature->scaleX(), c.scaleX);
        EXPECT_EQ(armature->scaleY(), 2);
        EXPECT_EQ(armature->localZOrder(), 100);
        EXPECT_EQ(armature->getAnimation().speedScale(), 0.5);
        // The search returns the first match, so a flash left standing would be found again in the
        // next pass.
        armature->removeFromParent();
    }
}

TEST_F(battleScene_smallEffects, theBonusBannerPausesTheWalkForItsSlide) {
    // Two entries in the list light the first two places of the banner and leave the third hidden.
    push(cmd::pvpBattleAddEffect{.teamId = 1,
                                 .info = Json{{"list", {2, 3}}, {"top", "+10%"},
                                              {"info", "fire"}}});
    mark("after");
    bscene::startPlay();
    const auto banner = widget("selfAdd");
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(widget("selfAdd/bg/pos1")->isVisible());
    EXPECT_TRUE(widget("selfAdd/bg/pos2")->isVisible());
    EXPECT_FALSE(widget("selfAdd/bg/pos3")->isVisible());
    EXPECT_EQ(widget("selfAdd/bg/top")->text(), "+10%");
    EXPECT_EQ(widget("selfAdd/bg/info")->text(), "fire");
    // The slide ends between 1.4 and 1.5 seconds; until then the walk is held, and afterwards the
    // banner is hidden again.
    advance(1.4);
    EXPECT_TRUE(marks().empty());
    advance(0.1);
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(battleScene_smallEffects, theGuardFlashPlaysOnTheBodyMirroredOnTheOpposingSide) {
    scene::tool::loadAnim("effects_a113");
    // Slots above 10 belong to the opposing side, so slot 11 expects the mirrored flash and slot 1
    // the plain one.
    for (const int slot : {1, 11}) {
        push(cmd::damDesEffect{.roleId = idAt(slot)});
        bscene::startPlay();
        const auto body = at(slot)->obj;
        ASSERT_FALSE(body->children().empty()) << slot;
        const auto flash =
            std::dynamic_pointer_cast<platform::engine::Armature>(body->children().back());
        ASSERT_TRUE(flash) << slot;
        EXPECT_EQ(flash->armatureName(), "effects_a113");
        EXPECT_EQ(flash->scaleX(), slot > 10 ? -1 : 1);
        EXPECT_EQ(flash->localZOrder(), 100);
        EXPECT_EQ(flash->getAnimation().speedScale(), 0.5);
    }
}

TEST_F(battleScene_smallEffects, theDefeatDropShowsTheBoardAndResumes) {
    // Shown beforehand, so that its hiding is seen to come from the command.
    bswap::state().top->setVisible(true);
    push(cmd::loseEffect{});
    mark("after");
    bscene::startPlay();
    advance(0.2);
    EXPECT_FALSE(bswap::state().top->isVisible());
    advance(0.3);  // the drop's longest rise and fall is 0.4 s
    EXPECT_EQ(marks(), std::vector<std::string>{"after"});
    // A fallen tile ends at the height the panel gives for 200 below its corner; the panel
    // converts the value, so the check follows its layout.
    EXPECT_EQ(bswap::tileAt(1, 1)->obj->position().y,
              bswap::state().panel->pointFromCorner(0, -200).y)
        << "the tiles fell off the board";
}

TEST_F(battleScene_smallEffects, theQuietKindsGoOnAndTheOuterWaitPauses) {
    // These three commands do not pause, so "before" plays in the same start of the walk.
    push(cmd::setSwapCnt{});
    push(cmd::monsterSkillAnimCmd{});
    push(cmd::initOppo{});
    mark("before");
    push(cmd::wait{});
    mark("after");
    // The opponents' fighters taken off: the command places the other team again.
    bscene::state().Role.erase(11);
    bscene::state().Role.erase(12);
    bscene::startPlay();
    EXPECT_EQ(marks(), std::vector<std::string>{"before"});
    EXPECT_TRUE(bscene::state().Role.count(11) && bscene::state().Role.count(12));
    // The wait holds the walk until it is started again from outside, and only then does "after"
    // play.
    bscene::startPlay();
    EXPECT_EQ(marks(), (std::vector<std::string>{"before", "after"}));
}

}  // namespace
