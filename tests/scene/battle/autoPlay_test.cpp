// The battle screen's auto play: the switch, the automatic choice and its order, the link score,
// and the currency-shortage boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/numerial.h"
#include "scene/battle/scene.h"
#include "scene/battle/turnsFixture.h"
#include "scene/battle/sceneAuto.h"
#include "scene/battle/swap.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "scene/alert.h"
#include "logic/userdata.h"
#include "scene/buyDiamond.h"
#include "scene/storeRequests.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;
namespace core = battle::core;
using battle::conf::UserAction;
using battle::swapLogic::pathTile;

// Tests of the automatic choice for side 1. They put the scene's flags and the team's numbers in
// place by hand, call cpuAI or autoPlay, let the virtual clock run, and then read the moves that
// reached `applied`.
class battleScene_autoPlay : public support::TurnsFixture {
protected:
    void SetUp() override {
        TurnsFixture::SetUp();
        // Side 1 starts with its moves closed, so a test can see a choice only for the moves it
        // opens itself through open().
        core::closeAllAction(*bf, 1);
    }
    void open(const std::vector<UserAction>& ops) {
        for (UserAction op : ops) core::openOp(*bf, 1, op);
    }
    // Plays the "releaseUp" phase of a touch on the button, the phase that flips auto play;
    // "began" leaves the flag as it was.
    void release() {
        bscene::onAuto(TouchArgs{"releaseUp", std::nullopt, widget("auto_btn"), {}});
    }
    using TouchArgs = bscene::TouchArgs;
};

// The cases pin the order of the choice: a waiting board target, then a ready skill, then
// actionSwap on a full gauge, then a link. Being ready is not enough, the move must be open too:
// in the fourth case both fighters have power 100, but skill is not among the open moves, so
// actionSwap is taken.
TEST_F(battleScene_autoPlay, choiceTakesTheFirstRuleThatApplies) {
    const std::vector<UserAction> all{UserAction::skill, UserAction::actionSwap, UserAction::swap};
    struct Case {
        const char* what;
        std::vector<UserAction> ops;
        // The powers go to the fighters in slots 1 and 2, where 100 is ready and 0 is not. The
        // gauge goes to the team's superChain: 150 is full, 149 is one short and falls through to
        // a link.
        double power1, power2, gauge;
        UserAction expected;
        int roleSlot;  // the skill move's fighter, 0 none
    } cases[] = {
        {"two skills ready: the lower position", all, 100, 100, 150, UserAction::skill, 1},
        {"only the second ready", all, 0, 100, 150, UserAction::skill, 2},
        {"no skill, full gauge", all, 0, 0, 150, UserAction::actionSwap, 0},
        {"a skill ready but its move closed", {UserAction::actionSwap, UserAction::swap}, 100,
         100, 150, UserAction::actionSwap, 0},
        {"gauge 149: a link", all, 0, 0, 149, UserAction::swap, 0},
        {"a board-target wait comes first", {UserAction::selectSwap, UserAction::skill}, 100, 100,
         150, UserAction::selectSwap, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size check further down relies on a fresh start here: a move left in `applied` by
        // the case before would make the count 2.
        restart();
        open(c.ops);
        if (c.expected == UserAction::selectSwap)
            bf->team1.selectSwapPos = battle::role::pendingCell{idAt(1), 1};
        at(1)->roleinfo->power = c.power1;
        at(2)->roleinfo->power = c.power2;
        bf->team1.superChain = c.gauge;
        bscene::cpuAI(1);
        advance(3);  // a link is drawn tile by tile, then released
        // Exactly one move may come out of a choice, even where several rules apply at once, as in
        // the first case with two skills, a full gauge and a link all possible.
        ASSERT_EQ(applied.size(), 1u);
        const core::battleAction& move = applied[0].action;
        EXPECT_EQ(applied[0].teamId, 1);
        EXPECT_EQ(move.type, battle::conf::code(c.expected));
        // Slot 0 skips the check, since roleId is of interest only for the skill cases.
        if (c.roleSlot) {
            EXPECT_EQ(move.roleId, idAt(c.roleSlot));
        }
        // A link carries the tiles it was drawn over, three at the least. The other choices leave
        // the list empty.
        if (c.expected == UserAction::swap) {
            EXPECT_GE(move.list.size(), 3u);
        } else {
            EXPECT_TRUE(move.list.empty());
        }
        // The automatic answer to a board-target wait names no cell, so `pos` has to stay unset.
        if (c.expected == UserAction::selectSwap) {
            EXPECT_FALSE(move.pos.has_value());
        }
    }
}

// The power and the gauge would each justify a move, but no move is open. This keeps readiness
// from being taken for permission, and cpuConnect shows that no link was begun either.
TEST_F(battleScene_autoPlay, nothingOpenChoosesNothing) {
    at(1)->roleinfo->power = 100;
    bf->team1.superChain = 150;
    bscene::cpuAI(1);
    advance(3);
    EXPECT_TRUE(applied.empty());
    EXPECT_FALSE(battle::swap::state().cpuConnect);
}

TEST_F(battleScene_autoPlay, aBoardWithoutALinkDrawsNothingAndLeavesTheWaitOpen) {
    open({UserAction::swap});
    // With every cell marked there is no link left to find, which is what the printed message
    // reports.
    for (auto& row : bf->swapData.list)
        for (auto& cell : row.list) cell.mark = true;
    // Set beforehand so that the check after the search means something: a choice that comes to
    // nothing must not use up the wait.
    bscene::state().waitFlag = true;
    bscene::cpuAI(1);
    advance(3);
    EXPECT_TRUE(applied.empty());
    EXPECT_FALSE(battle::swap::state().cpuConnect);
    EXPECT_TRUE(bscene::state().waitFlag);
    EXPECT_TRUE(printed("no link of three cells"));
    // The player may still switch auto play off.
    bscene::autoPlay(true);
    bscene::autoPlay(false);
    EXPECT_FALSE(bscene::state().autoFlag);
}

// The flag and the brightness change together: on dims the button, off brightens it again. The
// button has to be bright at the start for the later checks to show a change.
TEST_F(battleScene_autoPlay, theButtonSwitchesAndDims) {
    const auto button = widget("auto_btn");
    ASSERT_TRUE(button->isBright());
    bscene::onAuto(TouchArgs{"began", std::nullopt, button, {}});
    EXPECT_FALSE(bscene::state().autoFlag);
    release();
    EXPECT_TRUE(bscene::state().autoFlag);
    EXPECT_FALSE(button->isBright());
    release();
    EXPECT_FALSE(bscene::state().autoFlag);
    EXPECT_TRUE(button->isBright());
}

// Switching on chooses at once only if waitFlag and actionRound both hold; with either one false
// the flag is set but no link starts.
TEST_F(battleScene_autoPlay, turningOnWhileWaitingChoosesAtOnceAndOffCancelsTheLink) {
    open({UserAction::swap});
    struct Case {
        const char* what;
        bool waiting, selfRound;
        bool chooses;
    } cases[] = {
        {"waiting in its own round", true, true, true},
        {"not waiting", false, true, false},
        {"the other side's round", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switching off first cancels the link the case before may have started. Without it,
        // cpuConnect would still be true from the first case when the second expects false.
        bscene::autoPlay(false);
        bscene::state().waitFlag = c.waiting;
        bf->actionRound = c.selfRound;
        bscene::autoPlay(true);
        EXPECT_EQ(battle::swap::state().cpuConnect, c.chooses);
    }
    // Switched off while the computer draws its link: the board goes back to the player.
    bscene::autoPlay(false);
    bscene::state().waitFlag = true;
    // The last case left actionRound false, and with that value switching on would start no link
    // to cancel.
    bf->actionRound = true;
    bscene::autoPlay(true);
    ASSERT_TRUE(battle::swap::state().cpuConnect);
    // Counted before the switch goes off, because the cancel itself may release an empty link.
    // Just the moves from here on are examined.
    const std::size_t before = applied.size();
    bscene::autoPlay(false);
    EXPECT_FALSE(battle::swap::state().cpuConnect);
    // Three seconds is the time the other tests allow for a link to be drawn and released, so a
    // link that survived the cancel would arrive here with tiles in its list.
    advance(3);
    for (std::size_t i = before; i < applied.size(); ++i)
        EXPECT_TRUE(applied[i].action.list.empty()) << "only the empty release of the cancel";
}

// The two checks enclose the half second: at 0.45 s no tile is selected, at 0.45 + 0.15 = 0.60 s
// the drawing has begun.
TEST_F(battleScene_autoPlay, duringASuperActionTheLinkStartsHalfASecondLate) {
    open({UserAction::swap});
    // This superChain is a flag on the battle, not the gauge of the same name that other tests set
    // on the team.
    bf->superChain = true;
    bscene::cpuAI(1);
    advance(0.45);
    EXPECT_TRUE(battle::swap::state().selectList.empty());
    advance(0.15);
    EXPECT_FALSE(battle::swap::state().selectList.empty());
}

// A drawn computer link takes longer than the countdown that may end its side's turn meanwhile:
// the countdown's empty link ends the turn, and the link being drawn must not follow it into the
// next one (the rules refused it as "may not make a swap move now").
TEST_F(battleScene_autoPlay, aCountdownRunningOutWhileALinkIsDrawnEndsTheTurnWithoutIt) {
    struct Case {
        const char* what;
        int64_t teamId;
        bool burst;
        // A burst is timed by superTimeCounter and an ordinary turn by roundActionStart, so the
        // whole command belongs to the case. Each is given one second.
        battle::view::Payload countdown;
    };
    const Case cases[] = {
        {"auto play's link in a burst", 1, true, cmd::superTimeCounter{.teamId = 1, .second = 1}},
        {"the computer's link in its burst", 2, true,
         cmd::superTimeCounter{.teamId = 2, .second = 1}},
        {"auto play's link in a timed turn", 1, false,
         cmd::roundActionStart{.self = true, .teamId = 1, .second = 1, .img = "tvUI/round1.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // As the rules do, a side's accepted move closes its moves until its next wait.
        bf->operation = [this](core::battleField& b, int64_t teamId, core::battleAction& action) {
            // The move is recorded before the side is closed, so `applied` shows what arrived
            // whatever happens to the side's moves afterwards.
            applied.push_back({teamId, action});
            core::closeAllAction(b, teamId);
            return false;
        };
        core::openOp(*bf, c.teamId, UserAction::swap);
        bf->superChain = c.burst;
        push(c.countdown);
        // Playing the list first gets the countdown running before the link begins, so the two
        // compete as they do in a battle.
        bscene::startPlay();
        bscene::cpuAI(c.teamId);
        ASSERT_TRUE(battle::swap::state().cpuConnect);
        // Five seconds outlast the one-second countdown and the drawing. A link that was not
        // stopped would show up as a second move or as the printed refusal.
        advance(5);
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0].teamId, c.teamId);
        EXPECT_TRUE(applied[0].action.list.empty()) << "the countdown's empty link";
        EXPECT_FALSE(printed("may not make a swap move now"));
        // Ending the turn must also clear the drawing itself. A leftover selection or cpuConnect
        // flag would carry over into the next turn.
        EXPECT_FALSE(battle::swap::state().cpuConnect);
        EXPECT_TRUE(battle::swap::state().selectList.empty());
    }
}

// No call to cpuAI is made here: the wait command, played while autoFlag is set, has to start the
// choice by itself.
TEST_F(battleScene_autoPlay, aWaitHandlerRunsTheChoiceWhileOn) {
    open({UserAction::selectSwap});
    bf->team1.selectSwapPos = battle::role::pendingCell{idAt(1), 1};
    bscene::state().autoFlag = true;
    push(cmd::selectSwapPos{.teamId = 1});
    bscene::startPlay();
    // The clock is not advanced. A board-target answer is applied within startPlay(), unlike a
    // link, which needs time to be drawn.
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].action.type, battle::conf::code(UserAction::selectSwap));
}

// ---- The pause of the battle's animations -------------------------------------------------------

class battleScene_animPause : public support::TurnsFixture {};

// switchAnim(true) must hold the battle's delays, the fighters' actions and their armatures, and
// still let a banner's action run. The banner's move is started after the pause, so it would stand
// still if the pause stopped the whole scene.
TEST_F(battleScene_animPause, battleDelaysAndFightersHoldWhileBannersRun) {
    int fired = 0;
    bscene::performWithDelayBattle([&fired] { ++fired; }, 0.5);
    const auto tip = widget("questTip");
    const double tipX = tip->position().x;
    at(1)->obj->runAction(platform::engine::action::moveBy(1, {100, 0}));
    const double bodyX = at(1)->obj->position().x;
    bscene::switchAnim(true);
    tip->runAction(platform::engine::action::moveBy(0.5, {100, 0}));
    // One second is twice the delay and the full length of the fighter's move, so both would be
    // finished by now if they were not held.
    advance(1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(at(1)->obj->position().x, bodyX);
    EXPECT_TRUE(at(1)->anim->getAnimation().isPaused());
    EXPECT_NEAR(tip->position().x, tipX + 100, 1e-9) << "a banner's effect runs on";
    bscene::switchAnim(false);
    EXPECT_FALSE(at(1)->anim->getAnimation().isPaused());
    // No time passed between setting the delay and the pause, so all of its 0.5 s is still to come
    // and 0.6 s covers it. The fighter's move lasts 1 s and is only part of the way, hence the
    // loose check on its position.
    advance(0.6);
    EXPECT_EQ(fired, 1);
    EXPECT_GT(at(1)->obj->position().x, bodyX);
}

// ---- The link score -----------------------------------------------------------------------------

class battleScene_autoScore : public support::TurnsFixture {
protected:
    // Scores a path given by hand, so neither a search of the board nor the clock plays a part in
    // the result.
    double score(const std::vector<pathTile>& path) const {
        return bscene::pveAutoSelectFunc(*bf, bf->team1, path);
    }
    // Lays `count` tiles of one type in row 1 from column 1 on. The last field stays false here;
    // the bomb tile in the test below sets it.
    static std::vector<pathTile> tiles(int type, int count, bool streng = false) {
        std::vector<pathTile> out;
        for (int i = 0; i < count; ++i) out.push_back({1, i + 1, type, streng, false});
        return out;
    }
    // Sets hp as a share of getHpMax, so the thresholds in the cases do not depend on the numbers
    // in the tables.
    void hpShare(int slot, double share) {
        core::battleRole& role = *at(slot)->roleinfo;
        role.hp = share * battle::numerial::getHpMax(*bf, role);
    }
};

// A cell's weight is multiplied by the number of living fighters of its element. A plain tile
// weighs 1, a `streng` tile 5 and a bomb adds 7: with two fighters, three `streng` tiles and a
// plain bomb tile give 3 x 5 x 2 + (1 + 7) x 2 = 46.
TEST_F(battleScene_autoScore, cellsWeighTheLivingFightersOfTheirElement) {
    at(1)->roleinfo->factions = 2;
    at(2)->roleinfo->factions = 2;
    hpShare(1, 1);
    hpShare(2, 1);
    EXPECT_EQ(score(tiles(2, 3, true)), 30);  // 3 x 5 x 2
    EXPECT_EQ(score(tiles(2, 3)), 6);
    EXPECT_EQ(score(tiles(6, 3)), 3);  // the wildcard weighs 1
    EXPECT_EQ(score(tiles(3, 3)), 0);  // nobody of that element
    std::vector<pathTile> withBomb = tiles(2, 3, true);
    withBomb.push_back({2, 1, 2, false, true});
    EXPECT_EQ(score(withBomb), 30 + 16);  // (1 + 7) x 2
    // A dead fighter no longer counts, which halves the score: 3 x 5 x 1 = 15.
    at(2)->roleinfo->status = battle::conf::ROLE_STATUS::DEAD;
    EXPECT_EQ(score(tiles(2, 3, true)), 15);
}

// A heal tile weighs 1 once a living fighter is below a 0.7 share: 0.7 itself gives 0, 0.69 gives
// 1. The weight does not grow with more or deeper wounds, as two fighters at 0.05 still give 1.
TEST_F(battleScene_autoScore, theHealTileCountsWhileSomeoneIsHurt) {
    const struct {
        double share1, share2;
        bool secondDead;
        double heal;  // the weight of a heal tile
    } cases[] = {
        {1, 1, false, 0}, {0.7, 0.7, false, 0}, {0.69, 1, false, 1},
        {0.05, 0.05, false, 1}, {1, 0.2, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.share1) + " " + std::to_string(c.share2));
        // Written on each pass because the cases share one battle. The dead fighter keeps a share
        // of 0.2, so it is the status and not an empty hp that leaves it out.
        at(2)->roleinfo->status = c.secondDead ? battle::conf::ROLE_STATUS::DEAD
                                               : battle::conf::ROLE_STATUS::STAND;
        hpShare(1, c.share1);
        hpShare(2, c.share2);
        EXPECT_EQ(score(tiles(5, 3)), 3 * c.heal);
    }
}

// ---- Shortage boxes -----------------------------------------------------------------------------

class battleScene_shortage : public support::TurnsFixture {};

TEST_F(battleScene_shortage, confirmingOpensTheStoreAndBackOnlyCloses) {
    using Handler = battle::view::Answer (*)(battle::view::PlayState&, battle::view::ViewCommand&);
    const struct {
        Handler handler;
        const char* text;
    } cases[] = {
        {&bscene::needMoreGold, "金币不足，是否前往充值？"},
        {&bscene::needMoreDiamonds, "钻石不足，是否前往充值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        logic::userdata::data().sdkplatform = "mi";
        // Taken anew for each case, since the count goes on growing from one case to the next.
        const std::size_t opened = storeRequests::listQueries(host());
        // Both handlers get the same needMoreGold command, so the differing texts must come from
        // the handlers and not from the payload.
        auto command = FightersFixture::command(cmd::needMoreGold{});
        EXPECT_EQ(c.handler(bf->play, command), battle::view::Answer::goOn);
        ASSERT_NE(scene::alert::this_(), nullptr);
        EXPECT_EQ(scene::alert::widget().at("alert_bg/label")->obj->text(), c.text);
        scene::alert::onCancel();
        // Time runs before the count is compared, so a store that opened a little after the cancel
        // would still be noticed.
        advance(0.25);
        EXPECT_EQ(storeRequests::listQueries(host()), opened);
        // The cancel has closed the first box, so the handler is run again to get one that can be
        // confirmed.
        c.handler(bf->play, command);
        scene::alert::onOk();
        advance(0.25);
        EXPECT_EQ(storeRequests::listQueries(host()), opened + 1) << "the store asks for its products";
    }
}

}  // namespace

// ---- The speech bubble --------------------------------------------------------------------------

namespace {

class battleScene_speech : public support::TurnsFixture {
protected:
    battle::view::Answer talk(int64_t roleId) {
        auto c = command(cmd::userTalk{.roleId = roleId, .name = "Ann", .context = "Hello"});
        return bscene::userTalk(bf->play, c);
    }
};

// On the own side the bubble's x is the sprite's less 300 with a floor of 0: 400 gives 100, 50
// gives 0. On the opposing side it is the sprite's less 100 with a ceiling of 275: 250 gives 150,
// 600 gives 275. The y is 100 above the sprite's, up to `top`.
TEST_F(battleScene_speech, bubbleStandsBesideTheFighterWithinTheScreen) {
    const auto bubble = widget("user_talk");
    const auto field = widget("battle_scene")->position();
    // The highest y the bubble may take, which depends on the screen. At a height of 960 it is 589
    // - 88 - 25 = 476, so the sprite at 900 is cut back to it.
    const double top = 589 - (1136 - globals::state().Screen.height) / 2 - 25;
    const struct {
        const char* what;
        int slot;
        double spriteX, spriteY;
        double x, y;  // before the field's offset
        // A scale of -1 mirrors the background for the own side. The text is a separate child of
        // the bubble, so it is not mirrored with it.
        double bgScale;
    } cases[] = {
        {"own side, far left", 1, 50, 200, 0, 300, -1},
        {"own side, mid", 1, 400, 200, 100, 300, -1},
        {"own side, high up", 2, 400, 900, 100, top, -1},
        {"opposing side", 11, 250, 200, 150, 300, 1},
        {"opposing side, far right", 12, 600, 200, 275, 300, 1},
    };
    // The cases pick their side by slot number, so the sides of slots 1 and 11 are confirmed
    // before the table relies on them.
    ASSERT_FALSE(bscene::state().spaceInfo[1].side);
    ASSERT_TRUE(bscene::state().spaceInfo[11].side);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fighter is put where the case needs it and back afterwards: its touch area
        // follows it, and the board is left as the battle has it.
        const auto rest = at(c.slot)->sprite->position();
        at(c.slot)->sprite->setPosition(c.spriteX, c.spriteY);
        EXPECT_EQ(talk(idAt(c.slot)), battle::view::Answer::stopAction);
        EXPECT_TRUE(bubble->isVisible());
        EXPECT_NEAR(bubble->position().x, c.x + field.x, 1e-9);
        EXPECT_NEAR(bubble->position().y, c.y + field.y, 1e-9);
        EXPECT_EQ(bubble->childByName("bg")->scaleX(), c.bgScale);
        EXPECT_EQ(std::dynamic_pointer_cast<platform::engine::ui::Widget>(
                      bubble->childByName("des"))->text(), "Hello");
        at(c.slot)->sprite->setPosition(rest);
    }
}

// The steps enclose the times: the walk stands at 1.95 s and has resumed at 2.05 s, the bubble is
// still opaque at 2.45 s and gone at 3.15 s.
TEST_F(battleScene_speech, walkResumesAfterTwoSecondsAndTheBubbleFadesLater) {
    const auto bubble = widget("user_talk");
    const int walks = walksStarted();
    talk(idAt(1));
    advance(1.95);
    EXPECT_EQ(walksStarted(), walks);
    advance(0.1);
    EXPECT_EQ(walksStarted(), walks + 1);
    advance(0.4);
    EXPECT_EQ(bubble->opacity(), 255);
    advance(0.7);
    EXPECT_EQ(bubble->opacity(), 0);
    // An unknown fighter shows nothing and holds nothing.
    EXPECT_EQ(talk(99999), battle::view::Answer::goOn);
    EXPECT_TRUE(printed("a speech for a fighter not on the field"));
}

}  // namespace

namespace {

// The two faces are separate widgets: not_auto_btn shows while the flag is on, auto_btn while it
// is off. The hidden one must refuse touches as well as be invisible.
TEST_F(battleScene_autoPlay, oneSwitchFaceShowsForTheFlag) {
    const auto on = widget("not_auto_btn");
    const auto off = widget("auto_btn");
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        bscene::state().autoFlag = flag;
        bscene::setAutoStatus(true, true, !flag);
        const auto& shown = flag ? on : off;
        const auto& hidden = flag ? off : on;
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(shown->isTouchEnabled());
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_FALSE(hidden->isTouchEnabled());
        // With the first two arguments false neither face may show, whichever way the flag stands.
        bscene::setAutoStatus(false, false, flag);
        EXPECT_FALSE(on->isVisible());
        EXPECT_FALSE(off->isVisible());
    }
}

}  // namespace
