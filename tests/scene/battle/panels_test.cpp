// The teams' panels of the battle screen: fighters on their slots with their number offsets, the
// SP bar and its full-SP animation, the goddess panel with its heads, tip and magic points, the
// skill panel with its tutorial, the gauge tap, the goddess and potion effects and the hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/battleTables.h"
#include "battle/conf.h"
#include "battle/numerial.h"
#include "common/template/gamedata.h"
#include "scene/battle/effect.h"
#include "scene/battle/panelsFixture.h"
#include "client/globals.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/armature.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/tool_anim.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;
namespace ui = platform::engine::ui;
using battle::view::Answer;
using platform::engine::Armature;
using platform::engine::NodePtr;
using platform::engine::Vec2;

// Builds just the event name, for tests that call a touch handler directly instead of firing the
// event on a widget.
bscene::TouchArgs touch(const char* event) { return {event, std::nullopt, nullptr, {}}; }

// ---- Teams --------------------------------------------------------------------------------------

class battleScene_teams : public support::PanelsFixture {};

// The offsets rise by 25 with each fighter present, not with the slot: the first one present gets
// -37.5, the second -12.5, although they stand on slots 2 and 4. They are keyed by fighter id, and
// an entry for id 0 holds 0.
TEST_F(battleScene_teams, theOwnTeamStandsOnItsSlotsWithOffsetsInOrderOfPresence) {
    replaceBattle(
        support::sideOf({std::nullopt, support::badgeEntry(1, 1, 100), std::nullopt,
                         support::badgeEntry(2, 2, 100)}),
        support::sideOf({support::monsterEntry(2001, 50), support::monsterEntry(2002, 50)}));
    const auto& offsets = bscene::damageState().hurtYAdd;
    ASSERT_TRUE(at(2) && at(4));
    EXPECT_FALSE(at(1));
    EXPECT_EQ(offsets.at(idAt(2)), -37.5);
    EXPECT_EQ(offsets.at(idAt(4)), -12.5);
    EXPECT_EQ(offsets.at(0), 0);
    const auto own = at(2);
    // Pointer comparison: the view and the battle share one role record, so a change made through
    // either is seen by both.
    EXPECT_EQ(own->roleinfo, own->info);
    EXPECT_EQ(own->hpMax, 100);
    EXPECT_NEAR(own->hpBar->percent(), 100, 1e-9);
    EXPECT_FALSE(own->powerBg->isVisible()) << "until the battle opens its SP";
    EXPECT_FALSE(own->touch->isTouchEnabled());
    EXPECT_EQ(own->space.name, "12");
    // Two opponents keep their team positions.
    ASSERT_TRUE(at(11) && at(12));
    EXPECT_EQ(at(12)->roleId, 2);
    EXPECT_EQ(bscene::damageState().hurtYOppo.at(idAt(12)), -12.5);
}

TEST_F(battleScene_teams, aLoneOpponentStandsOnTheCentreSlot) {
    // Set to a fighter before the teams are placed, so that the 0 checked below shows the placing
    // cleared the old selection.
    bscene::state().oldSelectRole = 12;
    replaceBattle(support::sideOf({support::badgeEntry(1, 1, 100)}),
                  support::sideOf({std::nullopt, support::monsterEntry(2001, 50)}));
    // The opponent was entered second in its team, yet it moves to slot 15, gets roleId 1 and
    // takes the first number offset, -37.5. Slot 15 is placed by the layout marker role_5.
    ASSERT_TRUE(at(15));
    EXPECT_FALSE(at(12));
    EXPECT_EQ(at(15)->roleId, 1);
    EXPECT_FALSE(at(15)->isDead);
    EXPECT_EQ(bscene::damageState().hurtYOppo.at(idAt(15)), -37.5);
    EXPECT_EQ(bscene::state().oldSelectRole, 0);
    const auto marker = widget("battle_scene/role_5");
    EXPECT_EQ(at(15)->sprite->position().x, marker->position().x);
    // The marker's position is relative to battle_scene, so the world position is the marker's x
    // plus that of its panel.
    const Vec2 world = bscene::getRoleWorldPos(idAt(15));
    EXPECT_EQ(world.x, marker->position().x + widget("battle_scene")->position().x);
}

// With streakFlag set, a running follower copies the sprite's place to the trail, 80 lower (300
// becomes 220), and one z step behind it so that the trail is drawn under the fighter. After
// stopStreak the sprite moves on without it.
TEST_F(battleScene_teams, theTrailFollowsARunningFighterBelowIt) {
    const auto view = at(1);
    view->streakFlag = true;
    view->sprite->setPosition(250, 300);
    advance(0.05);
    EXPECT_EQ(view->streak->position().x, 250);
    EXPECT_EQ(view->streak->position().y, 220);
    EXPECT_EQ(view->streak->localZOrder(), view->sprite->localZOrder() - 1);
    bscene::stopStreak();
    view->sprite->setPosition(400, 300);
    advance(0.05);
    EXPECT_EQ(view->streak->position().x, 250) << "a stopped follower leaves the trail";
}

TEST_F(battleScene_teams, theHooksClearHitsAndMarkTheNextStepsNotToPlay) {
    at(1)->hit = 4;
    bscene::clearRoundInfo();
    EXPECT_EQ(at(1)->hit, 0);
    auto& list = bf->play.playList[bf->play.round];
    list.push_back(command(cmd::getNextAction{}));
    list.push_back(command(cmd::hitEffect{.hit = 2}));
    list.push_back(command(cmd::nextActionDelay{}));
    // Positions count from 1 here. In a round that was empty before, the list now has 3 steps and
    // playedAction is 1; tagNextAction(2) then looks at steps 1 and 2 and leaves step 3 alone. The
    // second call, with 3, reaches that last step too.
    bf->play.playedAction = static_cast<int64_t>(list.size()) - 2;
    bscene::tagNextAction(list.size() - 1);
    EXPECT_TRUE(list[list.size() - 3].noPlay);
    EXPECT_FALSE(list[list.size() - 2].noPlay) << "its kind";
    EXPECT_FALSE(list.back().noPlay) << "past max";
    bscene::tagNextAction(list.size());
    EXPECT_TRUE(list.back().noPlay);
}

// ---- SP bar -------------------------------------------------------------------------------------

class battleScene_spBar : public support::PanelsFixture {
protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        for (const char* name : {"function_9", "function_7"}) scene::tool::loadAnim(name);
    }
    // Counts the full-SP animations among the sprite's direct children. rfind(prefix, 0) == 0 is a
    // starts-with test; function_10 shares the prefix but is left out of the count, and children
    // that are not armatures fail the cast and are skipped.
    int fullAnims(int slot) const {
        int count = 0;
        for (const auto& node : at(slot)->sprite->children()) {
            auto armature = std::dynamic_pointer_cast<Armature>(node);
            if (armature && armature->armatureName().rfind("function_", 0) == 0 &&
                armature->armatureName() != "function_10")
                ++count;
        }
        return count;
    }
};

TEST_F(battleScene_spBar, anSpCapOfZeroHidesTheBar) {
    const auto view = at(1);
    // The bar is hidden after placing, so it is shown first; otherwise the final check would pass
    // even if setPowerBar did nothing.
    view->powerBg->setVisible(true);
    view->roleinfo->spMax = 0;
    bscene::setPowerBar(view, 50);
    EXPECT_FALSE(view->powerBg->isVisible());
}

TEST_F(battleScene_spBar, oneSkillFillsTheBarAndShowsTheMaxButtonWhenAffordable) {
    const auto view = at(1);
    // The last argument asks for the number label, which shows what is still missing: 100 - 40 =
    // 60. With 250 SP the value is cut to the cap of 100, so the label reads 0 and not -150.
    // Without the argument the label is hidden.
    bscene::setPowerBar(view, 40, std::nullopt, true);
    EXPECT_NEAR(view->powerBar->percent(), 40, 1e-9);
    EXPECT_TRUE(view->powerBar->isVisible());
    EXPECT_FALSE(view->powerBtn->isVisible());
    EXPECT_TRUE(view->powerLabel->isVisible());
    EXPECT_EQ(view->powerLabel->text(), "60");
    bscene::setPowerBar(view, 250, std::nullopt, true);
    EXPECT_EQ(view->powerLabel->text(), "0") << "drawn as the cap";
    EXPECT_TRUE(view->powerBtn->isVisible());
    EXPECT_FALSE(view->powerMax1->isVisible());
    EXPECT_FALSE(view->powerBar->isVisible());
    bscene::setPowerBar(view, 250);
    EXPECT_FALSE(view->powerLabel->isVisible());
}

// With the cap raised to 150, 120 SP pays for the first skill (100) but not the second. The
// two-stage button shows and powerBar4 stands at 120 / 150 = 80 percent; powerMax2 joins once 150
// is reached.
TEST_F(battleScene_spBar, twoSkillsShowTheTwoStageButtonWithItsSecondMarkWhenAffordable) {
    const auto view = at(1);
    battle::role::skillEntry second;
    second.id = 102;
    second.spNeed = 150;
    view->roleinfo->skillList.push_back(second);
    view->roleinfo->spMax = 150;
    bscene::setPowerBar(view, 120);
    EXPECT_FALSE(view->powerBtn->isVisible());
    EXPECT_TRUE(view->powerMax1->isVisible());
    EXPECT_NEAR(view->powerBar4->percent(), 80, 1e-9);
    EXPECT_FALSE(view->powerMax2->isVisible());
    bscene::setPowerBar(view, 150);
    EXPECT_TRUE(view->powerMax2->isVisible());
}

TEST_F(battleScene_spBar, theFullSpAnimationIsMadeOnceForBadgesAndGoesBelowTheNeed) {
    const auto view = at(1);
    bscene::setPowerBar(view, 100);
    // The second call with the same value must find the animation already there; if it made
    // another, two would play over each other and the count would be 2.
    bscene::setPowerBar(view, 100);
    EXPECT_EQ(fullAnims(1), 1);
    auto anim = std::dynamic_pointer_cast<Armature>(view->spFullAnim);
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->armatureName(), "function_9") << "wind";
    EXPECT_EQ(anim->position().y, -80);
    EXPECT_EQ(anim->localZOrder(), 100);
    EXPECT_TRUE(anim->blendFunc() == platform::engine::kAdditiveBlend);
    // Falling below the skill's need must both take the animation off the sprite and clear
    // spFullAnim. A pointer left behind would keep a later refill from being told apart from one
    // that already has its animation.
    bscene::setPowerBar(view, 30);
    EXPECT_EQ(fullAnims(1), 0);
    EXPECT_FALSE(view->spFullAnim);
    // A badge-built fighter whose battleRole is not a badge gets none.
    view->roleinfo->type = battle::conf::ROLE_TYPE::pve;
    bscene::setPowerBar(view, 100);
    EXPECT_EQ(fullAnims(1), 0);
    // Monsters have no SP bar: nothing happens.
    bscene::setPowerBar(at(11), 100);
}

// ---- Goddess panel ------------------------------------------------------------------------------

class battleScene_goddessPanel : public support::PanelsFixture {
protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        globals::state().downloadURL = "http://media/";
    }
    // The order of calls matters: a team's first goddess takes the main head, the second the slave
    // head. Each gets two blessings, so the tip has two lines to fill and its third stays hidden.
    void addGoddess(battle::role::team& side, int64_t charId) {
        battle::role::goddess goddess;
        goddess.entry = Json{{"charId", charId}};
        goddess.skillnameList = {{"bless1", "first"}, {"bless2", "second"}};
        side.slaveList.push_back(goddess);
    }
    // Texts of the messages the fake host has received so far, as a copy, so an earlier result can
    // be compared with a later one.
    std::vector<std::string> sent() const {
        std::vector<std::string> texts;
        for (const auto& m : platform::host::fakeBackend().sent) texts.push_back(m.text);
        return texts;
    }
    NodePtr panel() const { return widget("player"); }
};

TEST_F(battleScene_goddessPanel, anEmptySlotStaysUntouchableAndTheIdsAreAskedFor) {
    addGoddess(bf->team1, 7);
    // With one goddess in the team just the main head gets its touch; the slave head keeps its
    // placeholder. The request carries the ids as a list inside the parameter list, hence [[7]].
    bscene::initPlayerSkill(1, panel());
    EXPECT_TRUE(widget("player/main")->isTouchEnabled());
    EXPECT_FALSE(widget("player/slave")->isTouchEnabled());
    EXPECT_TRUE(widget("player/slave/default")->isVisible()) << "its placeholder";
    const auto messages = sent();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), R"({"functionName":"getImageFileList","parameters":[[7]]})");
    advance(0.1);
    EXPECT_EQ(sent().size(), messages.size()) << "asked once, not again by the batch";
    EXPECT_EQ(bscene::state().eventHash->names.count("getImageFileList7"), 1u);
    // Another screen waits for the same player's picture: the battle's exit leaves its wait.
    auto other = std::make_shared<scene::tool::EventHash>();
    // Both screens wait for the same event name, but in separate EventHash objects. The battle's
    // exit may clear only its own; dropping waits by name would leave the other screen without its
    // picture.
    scene::tool::loadRemoteImage(other, ui::ImageView::create("old.png"), 7);
    bscene::exit();
    EXPECT_TRUE(bscene::state().eventHash->names.empty()) << "exit stops the screen's waits";
    EXPECT_EQ(other->names.count("getImageFileList7"), 1u);
}

TEST_F(battleScene_goddessPanel, anAnsweredHeadIsDownloadedAndDrawnMasked) {
    addGoddess(bf->team1, 7);
    addGoddess(bf->team2, 8);
    bscene::initPlayerSkill(1, panel());
    bscene::initPlayerSkill(2, widget("pvp_info/player"), true);
    // The file entry goes in before the event is pushed, because the event carries just its name
    // and the handler looks the path up in the user data. Once the download has started, the
    // screen waits under the file's path.
    logic::userdata::data().CharIdToImageFile[7] = {"ab/seven.png", 2};
    logic::event::pushEvent("getImageFileList7");
    ASSERT_EQ(host().downloads.size(), 1u);
    EXPECT_EQ(host().downloads[0].path, "ab/seven.png");
    EXPECT_EQ(bscene::state().eventHash->names.count("ab/seven.png"), 1u);
    // A name outside the media folder is never fetched.
    logic::userdata::data().CharIdToImageFile[8] = {"../escape.png", 1};
    logic::event::pushEvent("getImageFileList8");
    EXPECT_EQ(host().downloads.size(), 1u);
    // teams and heads count from 0 here, while initPlayerSkill takes the team as 1 or 2:
    // teams[1].heads[0] is the second team's main head.
    const auto& head = bscene::panelState().teams[1].heads[0];
    ASSERT_TRUE(head.sprite) << "the default head instead";
    auto clip = std::dynamic_pointer_cast<platform::engine::ClippingNode>(head.sprite);
    ASSERT_TRUE(clip && clip->stencil());
    EXPECT_LT(clip->stencil()->scaleX(), 0) << "the second team's mask is mirrored";
    EXPECT_EQ(clip->stencil()->texture(), "tavo/qietu/battle3/b_nltBg.png");
}

// The tip opens once the press has lasted 0.3 s, so 0.2 is too short and 0.35 enough. Releasing
// hides it and parks it at x -2000. Its place depends on the head: 360 to the left of the panel
// for main, 440 for slave.
TEST_F(battleScene_goddessPanel, aLongPressShowsTheBlessingsAndAShortOneDoesNot) {
    addGoddess(bf->team1, 7);
    addGoddess(bf->team1, 8);
    bscene::initPlayerSkill(1, panel());
    const auto main = widget("player/main");
    const auto slave = widget("player/slave");
    const auto tip = widget("skill_tip");
    const Vec2 base = panel()->position();
    ui::testing::fire(*main, ui::TouchEvent::pushDown);
    advance(0.2);
    ui::testing::fire(*main, ui::TouchEvent::releaseUp);
    EXPECT_FALSE(tip->isVisible()) << "under 0.3 s";
    ui::testing::fire(*main, ui::TouchEvent::pushDown);
    advance(0.35);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->position().x, base.x - 360);
    EXPECT_EQ(tip->position().y, base.y + 220);
    EXPECT_EQ(widget("skill_tip/skill1")->text(), "bless1");
    EXPECT_EQ(widget("skill_tip/skill1/name")->text(), "first");
    EXPECT_FALSE(widget("skill_tip/skill3")->isVisible());
    EXPECT_EQ(widget("skill_tip/bg")->scaleX(), 1);
    ui::testing::fire(*main, ui::TouchEvent::releaseUp);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(tip->position().x, -2000);
    ui::testing::fire(*slave, ui::TouchEvent::pushDown);
    advance(0.35);
    EXPECT_EQ(tip->position().x, base.x - 440);
}

// For the opposing panel the tip's place is worked out from the top of the screen: with a height
// of 1000 and a panel at y 0 it stands at 690. Only the background is checked for the mirroring,
// since that is the part that is flipped.
TEST_F(battleScene_goddessPanel, theOpponentsTipsStandAtTheTopMirrored) {
    addGoddess(bf->team2, 9);
    addGoddess(bf->team2, 10);
    const auto opposing = widget("pvp_info/player");
    bscene::initPlayerSkill(2, opposing, true);
    const Vec2 base = opposing->position();
    const double height = globals::state().Screen.height;
    ui::testing::fire(*widget("pvp_info/player/slave"), ui::TouchEvent::pushDown);
    advance(0.35);
    EXPECT_EQ(widget("skill_tip")->position().x, base.x + 110);
    EXPECT_EQ(widget("skill_tip")->position().y, base.y + height - 310);
    EXPECT_EQ(widget("skill_tip/bg")->scaleX(), -1);
}

TEST_F(battleScene_goddessPanel, aCachedEmptyFileShowsTheDefaultHeadWithoutADownload) {
    // The entry is cached before initPlayerSkill runs, so the head is settled in that call: no
    // wait is left in eventHash and no download is queued. The second sprite, the glow for full
    // magic points, lies above the head (z 20 over 10) and starts hidden.
    logic::userdata::data().CharIdToImageFile[7] = {"", 1};
    addGoddess(bf->team1, 7);
    bscene::initPlayerSkill(1, panel());
    const auto& head = bscene::panelState().teams[0].heads[0];
    ASSERT_TRUE(head.sprite);
    ASSERT_FALSE(head.sprite->children().empty());
    EXPECT_EQ(head.sprite->children().front()->texture(), "role/man_head.png");
    EXPECT_EQ(head.sprite->localZOrder(), 10);
    EXPECT_NEAR(head.sprite->scaleX(), 0.97, 1e-9);
    ASSERT_TRUE(head.sprite2);
    EXPECT_FALSE(head.sprite2->isVisible());
    EXPECT_EQ(head.sprite2->localZOrder(), 20);
    EXPECT_TRUE(platform::host::fakeBackend().downloads.empty());
    EXPECT_TRUE(bscene::state().eventHash->names.empty());
}

TEST_F(battleScene_goddessPanel, magicPointsDrawOnlyWithARecordAndPulseWhenFull) {
    logic::userdata::data().CharIdToImageFile[7] = {"", 2};
    addGoddess(bf->team1, 7);
    bscene::initPlayerSkill(1, panel());
    const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(widget("player/main"));
    bar->setPercent(33);
    // Without a MagicPoint record the command must leave the bar alone. The 33 set beforehand is a
    // value the drawing code would not produce by chance, so any redraw would show.
    play(bscene::addMp, command(cmd::addMp{.teamId = 1, .main = Json(true), .nowMp = 5}));
    EXPECT_EQ(bar->percent(), 33) << "no record in any battle mode: nothing drawn";

    auto& team = bscene::panelState().teams[0];
    team.self = bscene::MagicPoint{0, 0, std::nullopt};
    // A maximum of 0 draws an empty bar instead of dividing by it. The 5 still counts as drawn,
    // which is why the same call with a maximum of 20 changes nothing until the value itself
    // changes.
    bscene::updatePlayerSkillPoint(1, true, 5);
    EXPECT_EQ(bar->percent(), 0) << "a maximum of 0";
    team.self->maxPoint = 20;
    bscene::updatePlayerSkillPoint(1, true, 5);
    EXPECT_EQ(bar->percent(), 0) << "the value already drawn changes nothing";
    // Adds to the 5 already recorded: 10 of 20 points. A full bar is drawn at 85 percent, so half
    // of it is 42.5.
    bscene::addPlayerSkillPoint(1, true, 5);
    EXPECT_NEAR(bar->percent(), 85 * 10.0 / 20, 1e-9);
    const auto& glow = team.heads[0].sprite2;
    EXPECT_FALSE(glow->isVisible());
    bscene::updatePlayerSkillPoint(1, true, 20);
    EXPECT_NEAR(bar->percent(), 85, 1e-9);
    EXPECT_TRUE(glow->isVisible());
    advance(0.7);
    EXPECT_GT(glow->opacity(), 100);
    // Dropping below the maximum must stop the pulse as well as hide the glow; an action left
    // running would keep changing a hidden node.
    bscene::updatePlayerSkillPoint(1, true, 3);
    EXPECT_FALSE(glow->isVisible());
    EXPECT_EQ(glow->runningActionCount(), 0u);
    // Written straight into the record, so the bar still shows the old 3 points until
    // resetSkillPoint redraws it from the record: 85 * 12 / 20 = 51.
    team.self->point = 12;
    play(bscene::resetSkillPoint, command(cmd::resetSkillPoint{}));
    EXPECT_NEAR(bar->percent(), 85 * 12.0 / 20, 1e-9);
}

// For the own team playerSkillStart answers stopAction, and the walk through the play list resumes
// when the burst is done, between 0.5 and 1.1 s. For team 2 it answers goOn at once, with nothing
// to wait for.
TEST_F(battleScene_goddessPanel, theGoddessBurstPausesTheWalkForTheOwnTeamOnly) {
    scene::tool::loadAnim("mohunSkill");
    addGoddess(bf->team1, 7);
    bscene::initPlayerSkill(1, panel());
    EXPECT_EQ(play(bscene::playerSkillStart, command(cmd::playerSkillStart{.teamId = 2})),
              Answer::goOn);
    EXPECT_EQ(play(bscene::playerSkillStart,
                   command(cmd::playerSkillStart{.teamId = 1, .main = Json(true)})),
              Answer::stopAction);
    const auto holder = widget("player/main/image");
    // The burst has the highest z among the head's children, so it is expected at the back of the
    // list; the cast and the z check confirm that it is the right node.
    auto burst = std::dynamic_pointer_cast<Armature>(holder->children().back());
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->localZOrder(), 1004);
    EXPECT_EQ(burst->scaleX(), 2);
    advance(0.5);
    EXPECT_EQ(walksStarted(), 0);
    advance(0.6);
    EXPECT_FALSE(burst->parent());
    EXPECT_EQ(walksStarted(), 1);

    play(bscene::selfPlayerSkillEffect, command(cmd::selfPlayerSkillEffect{.teamId = 1}));
    EXPECT_EQ(armaturesOnField("mohunSkill"), 1);
    advance(1.1);
    EXPECT_EQ(armaturesOnField("mohunSkill"), 0);
}

// Two separate moments: at 3 s the play goes on and the emitter stops, while the node stays on the
// field until 5 s so that particles already in the air can fade. The checks fall at 2.9, 3.1 and
// 5.1 s.
TEST_F(battleScene_goddessPanel, thePotionResumesAtThreeSecondsAndGoesAtFive) {
    EXPECT_EQ(play(bscene::drugEffect, command(cmd::drug{})), Answer::stopAction);
    std::shared_ptr<platform::engine::ParticleSystem> particles;
    for (const auto& node : battlefield()->children())
        if (auto p = std::dynamic_pointer_cast<platform::engine::ParticleSystem>(node))
            particles = p;
    ASSERT_TRUE(particles);
    EXPECT_EQ(particles->definitionFile(), "effect/medical.plist");
    EXPECT_EQ(particles->localZOrder(), 999);
    advance(2.9);
    EXPECT_EQ(walksStarted(), 0);
    advance(0.2);
    EXPECT_EQ(walksStarted(), 1);
    EXPECT_FALSE(particles->isActive());
    EXPECT_TRUE(particles->parent());
    advance(2);
    EXPECT_FALSE(particles->parent());
}

TEST_F(battleScene_goddessPanel, theGoldBurstCountsEachCoinAtTheGoldIcon) {
    scene::tool::loadAnim("gold");
    bscene::setGoldCnt(5);
    EXPECT_EQ(play(bscene::goldBurstEffect, command(cmd::addGold{})), Answer::stopAction);
    // The shared pointers keep the coins alive after they leave the field, so their last positions
    // can still be compared with the gold icon.
    std::vector<NodePtr> coins;
    for (const auto& node : battlefield()->children())
        if (auto armature = std::dynamic_pointer_cast<platform::engine::Armature>(node))
            if (armature->armatureName() == "gold") coins.push_back(node);
    EXPECT_EQ(coins.size(), 20u);
    advance(0.55);
    EXPECT_EQ(walksStarted(), 0);
    advance(0.1);
    EXPECT_EQ(walksStarted(), 1) << "play goes on after the burst";
    EXPECT_EQ(bscene::effectState().goldCnt, 5) << "no coin home yet";
    const platform::engine::Vec2 icon = bscene::counterPoint("gold");
    // By now 2.85 s have passed and the 20 coins are home. Each adds 1 on arrival, so the counter
    // goes from 5 to 25; the play did not wait for them.
    advance(2.2);
    EXPECT_EQ(bscene::effectState().goldCnt, 25);
    EXPECT_EQ(widget("info2/gold_num")->text(), "x25");
    for (const NodePtr& coin : coins) {
        EXPECT_FALSE(coin->parent());
        EXPECT_NEAR(coin->position().x, icon.x, 1e-6);
        EXPECT_NEAR(coin->position().y, icon.y, 1e-6);
    }
}

// ---- Skill panel --------------------------------------------------------------------------------

class battleScene_skillPanel : public support::PanelsFixture {
protected:
    // Placing the teams leaves the SP bars hidden until the battle opens them, and no battle step
    // does so here. Slots below 10 are the own team; the opponents' bars stay as they are.
    void SetUp() override {
        PanelsFixture::SetUp();
        for (const auto& [slot, view] : bscene::state().Role)
            if (view->powerBg && slot < 10) view->powerBg->setVisible(true);
    }
    // Calls the handler with the fighter's id, as a finished tap on that fighter's SP bar would.
    void release(int slot) { bscene::startSkill(touch("releaseUp"), idAt(slot)); }
    ui::WidgetPtr start() const { return widget("skill/skill1/start"); }
    ui::WidgetPtr close() const { return widget("skill/close"); }
    bool open() const { return widget("skill")->isVisible(); }
    int hands(const NodePtr& node) const {
        int count = 0;
        // The guide's own tapping hand (z 20).
        for (const auto& c : node->children()) count += c->localZOrder() == 20 ? 1 : 0;
        return count;
    }
};

// Two reasons to stay closed are kept apart: the right event on an opponent, and the wrong event
// on an own fighter.
TEST_F(battleScene_skillPanel, anOpponentOpensNothingAndOnlyAReleaseOpens) {
    release(11);
    EXPECT_FALSE(open());
    bscene::startSkill(touch("pushDown"), idAt(1));
    EXPECT_FALSE(open());
}

TEST_F(battleScene_skillPanel, anUnaffordableSkillOpensThePanelWithADimmedStart) {
    at(1)->roleinfo->power = 40;
    release(1);
    ASSERT_TRUE(open());
    EXPECT_EQ(widget("skill/skill1/sp")->text(), "SP 40/100");
    EXPECT_EQ(widget("skill/skill1/name")->text(), "skill101");
    EXPECT_EQ(widget("skill/skill1/img/img")->texture(), "Image/icon_npc_001.png");
    EXPECT_FALSE(start()->isTouchEnabled());
    EXPECT_FALSE(start()->isBright());
    EXPECT_TRUE(close()->isTouchEnabled());
    const auto holder = widget("skill/sp");
    // The panel shows a copy of the fighter's SP bar. Its max button has touch turned off, so a
    // tap on the copy can't open the panel a second time.
    ASSERT_EQ(holder->children().size(), 1u);
    const auto copy = holder->children().front();
    EXPECT_EQ(copy->localZOrder(), 20);
    EXPECT_FALSE(copy->childByName("max")->isTouchEnabled());
    // The panel remembers whose skill it shows; onStartSkill gets no fighter id and depends on
    // this value.
    EXPECT_EQ(bscene::panelState().skillStartId, idAt(1));
    // Saving the picture is optional and checks nothing: when no path comes back, the test simply
    // goes on.
    if (auto path = support::savePicture(*bscene::state().this_, "skillPanel")) {
        SUCCEED() << *path;
    }
    bscene::onCloseSkillInfo(touch("releaseUp"));
    EXPECT_FALSE(open());
}

TEST_F(battleScene_skillPanel, anAffordableSkillStartsThroughTheEngine) {
    // The skill action is opened for team 1 before the tap, so that the engine can accept the
    // move. The test then asks for more walks than before, not an exact count, as the engine's
    // answer may start several.
    battle::core::openOp(*bf, 1, battle::conf::UserAction::skill);
    at(1)->roleinfo->power = 100;
    release(1);
    ASSERT_TRUE(open());
    EXPECT_TRUE(start()->isTouchEnabled());
    EXPECT_TRUE(start()->isBright());
    const int walks = walksStarted();
    bscene::onStartSkill(touch("releaseUp"));
    EXPECT_FALSE(open());
    EXPECT_GT(walksStarted(), walks) << "the engine took the skill move";
}

TEST_F(battleScene_skillPanel, aSkillOrBadgeWithoutARowDisablesStartAndShowsNothingOfIt) {
    // The SP is enough for the skill, so the disabled start button can't be put down to the cost:
    // it comes from the missing skill row. The lookup also prints the id.
    at(1)->roleinfo->power = 100;
    at(1)->roleinfo->skillList[0].id = 9999;
    release(1);
    ASSERT_TRUE(open());
    EXPECT_EQ(widget("skill/skill1/name")->text(), "");
    EXPECT_FALSE(start()->isTouchEnabled());
    EXPECT_TRUE(printed("skill 9999"));
    bscene::onCloseSkillInfo(touch("releaseUp"));
    at(2)->roleinfo->tid = 999;
    release(2);
    EXPECT_FALSE(widget("skill/skill1/img/img")->isVisible());
    EXPECT_FALSE(start()->isTouchEnabled());
    EXPECT_TRUE(printed("no badge row 999"));
    // Without any skill the group hides.
    bscene::onCloseSkillInfo(touch("releaseUp"));
    // The badge is put back to a known one, so the hidden group comes from the empty skill list
    // and not from the missing badge row of the step before.
    at(2)->roleinfo->tid = 1;
    at(2)->roleinfo->skillList.clear();
    release(2);
    EXPECT_FALSE(widget("skill/skill1")->isVisible());
    EXPECT_FALSE(start()->isTouchEnabled());
}

TEST_F(battleScene_skillPanel, theTutorialWalksThroughItsThreeTipsAndPointsAtStart) {
    auto& panel = bscene::panelState();
    // Setting the tips and the flag before the panel opens turns its opening into the tutorial.
    // Start and close are then both locked, although 100 SP would pay for the skill.
    panel.spMaxTips = std::array<std::string, 3>{"one", "two", "three"};
    panel.spMaxManualFlag = 1;
    at(1)->roleinfo->power = 100;
    release(1);
    EXPECT_FALSE(start()->isTouchEnabled());
    EXPECT_FALSE(close()->isTouchEnabled());
    ASSERT_EQ(panel.tutorialShown.size(), 1u);
    // This reference is read only before the next spMaxTipClosed adds another record, which could
    // move the stored ones and leave it dangling.
    const Json& first = panel.tutorialShown[0];
    EXPECT_EQ(first["tips"], "one");
    EXPECT_EQ(first["pos"], (Json{{"bottom", 50}, {"left", 39}}));
    EXPECT_EQ(first["closePlay"], false);
    EXPECT_EQ(first["noClick"], false);
    EXPECT_EQ(first["pointType"], battle::conf::guidePointType::skillPanel);
    EXPECT_EQ(first["parms"]["pointPos"]["roate"], 180);
    EXPECT_EQ(first["parms"]["pointPos"]["offset"], (Json{{"x", 274}, {"y", 484}}));
    bscene::spMaxTipClosed();
    ASSERT_EQ(panel.tutorialShown.size(), 2u);
    EXPECT_EQ(panel.tutorialShown[1]["parms"]["pointPos"]["offset"],
              (Json{{"x", 495}, {"y", 534}}));
    bscene::spMaxTipClosed();
    EXPECT_GE(widget("point")->layoutParameter().margin.bottom, 1800)
        << "the second step's pointer is parked before the third tip, which does not place it";
    ASSERT_EQ(panel.tutorialShown.size(), 3u);
    EXPECT_EQ(panel.tutorialShown[2]["tips"], "three");
    EXPECT_EQ(panel.tutorialShown[2]["pointType"], battle::conf::guidePointType::none);
    EXPECT_EQ(panel.tutorialShown[2]["parms"]["pointPos"]["offset"], (Json{{"x", 0}, {"y", 220}}));
    // Closing the third tip ends the walk-through: the tips are cleared and start is unlocked with
    // the hand on it. Close stays locked, which leaves start as the one way on for the player.
    bscene::spMaxTipClosed();
    EXPECT_TRUE(start()->isTouchEnabled());
    EXPECT_TRUE(start()->isBright());
    EXPECT_FALSE(close()->isTouchEnabled());
    EXPECT_EQ(hands(start()), 4);
    EXPECT_FALSE(panel.spMaxTips);

    // Calls the handler directly, past the locked button. The hand's nodes must leave the start
    // button and appear on the fighter's SP bar, or they would stay behind in a hidden panel.
    bscene::onCloseSkillInfo(touch("releaseUp"));
    EXPECT_EQ(hands(start()), 0);
    EXPECT_EQ(hands(at(1)->powerBg), 4) << "the hand moves to the pointed fighter's SP bar";
    EXPECT_FALSE(open());
}

TEST_F(battleScene_skillPanel, theGaugeTapIsIgnoredInAutoPlayElseSoundsAndSendsTheBurst) {
    // With auto play on, even a proper release must do nothing. The sound count stands for the
    // whole reaction, since an accepted tap plays its sound.
    bscene::state().autoFlag = true;
    const std::size_t before = effects().size();
    bscene::onSwapCnt(touch("releaseUp"));
    EXPECT_EQ(effects().size(), before);
    bscene::state().autoFlag = false;
    bscene::onSwapCnt(touch("pushDown"));
    EXPECT_EQ(effects().size(), before);
    // The burst needs both the swap action opened for team 1 and a full chain; they are set just
    // before the release so that the earlier ignored taps can't have started it.
    battle::core::openOp(*bf, 1, battle::conf::UserAction::actionSwap);
    bf->team1.superChain = battle::conf::superChainMax;
    const int walks = walksStarted();
    bscene::onSwapCnt(touch("releaseUp"));
    const auto played = effects();
    ASSERT_GT(played.size(), before);
    // A prefix test, so the file extension of the sound does not matter.
    EXPECT_EQ(played.back().rfind("system_29", 0), 0u);
    EXPECT_TRUE(bf->superChain) << "the engine started the burst";
    EXPECT_GT(walksStarted(), walks);
}

TEST_F(battleScene_skillPanel, aDraggedIconLandsOnThePlaceUnderTheFinger) {
    // lands is the place expected after a horizontal drag of dx. From 2 with dx -100: 2 + 0.625 -
    // 0.5 = 2.125, rounded up to 3. From 2 with dx 200 the result is 0.25, clamped to 1. A
    // positive dx lowers the place, so the places are numbered from right to left.
    struct Case {
        int from;
        double dx;
        int lands;
    };
    // iconPos - dx / 160 - 0.5, clamped to 1 .. 4 and rounded up.
    for (const Case c : {Case{2, 0, 2}, Case{2, 200, 1}, Case{2, -100, 3}, Case{1, 800, 1},
                         Case{3, -800, 4}}) {
        bscene::IconRecord record;
        record.iconPos = c.from;
        EXPECT_EQ(bscene::getMoveToPos(record, c.dx, 0), c.lands) << c.from << " " << c.dx;
    }
}

TEST_F(battleScene_skillPanel, theArenaIconStripShowsEachFighterAndOpensTheSkillPanel) {
    bscene::initIcon(false);
    EXPECT_TRUE(bscene::panelState().RoleIcon.empty()) << "only an arena strip is drawn";
    // Changed before initIcon(true), which reads the HP while it draws; slot 2 then has an empty
    // bar and a grey picture.
    at(2)->info->hp = 0;
    bscene::initIcon(true);
    for (const int slot : {1, 2, 11, 12}) {
        SCOPED_TRACE(slot);
        const auto holder = widget("role_icon_" + std::to_string(slot));
        ASSERT_TRUE(bscene::panelState().RoleIcon.count(slot));
        EXPECT_TRUE(holder->isVisible());
        const NodePtr icon = holder->childByName("icon");
        ASSERT_TRUE(icon);
        EXPECT_TRUE(icon->isVisible());
        const auto& role = *at(slot)->info;
        // May be null for a fighter without a badge row, so the picture's name is checked only
        // when the row is found.
        const auto* badge = common::template_::gamedata::row("badge", role.tid);
        const auto image = std::dynamic_pointer_cast<ui::ImageView>(icon->childByName("image"));
        if (badge) {
            EXPECT_EQ(image->texture(), "Image/icon_npc_" + badge->text("img") + ".png");
        }
        EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(icon->childByName("nature"))->texture(),
                  std::string(battle::conf::laohujiIconPvp(static_cast<int>(role.factions))));
        const auto frame = std::dynamic_pointer_cast<ui::ImageView>(icon->childByName("level"));
        // Compares two truth values, so it checks both ways: an own fighter with a badge must have
        // a charm frame, and an opponent must not.
        EXPECT_EQ(frame->texture().rfind("Image/icon_charm_", 0) == 0, slot < 10 && badge)
            << "own icons only: " << frame->texture();
        const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(
            icon->childByName("hpbg")->childByName("bar"));
        // getHpPercent gives a share from 0 to 1 and the bar wants percent, hence the factor of
        // 100.
        EXPECT_NEAR(bar->percent(), battle::numerial::getHpPercent(*bf, role) * 100, 1e-9);
        EXPECT_EQ(image->color().r, slot == 2 ? 128 : 255) << "grey without HP";
        EXPECT_EQ(icon->childByName("spbg")->isTouchEnabled(), slot < 10);
    }
    // The layout gives the holders no places of their own (they overlap): the own icon's SP
    // part is touched directly.
    ui::testing::fire(*ui::asWidget(widget("role_icon_1")->childByName("icon")->childByName("spbg")),
                      ui::TouchEvent::releaseUp);
    EXPECT_TRUE(open());
    EXPECT_EQ(bscene::panelState().skillStartId, idAt(1));
}

}  // namespace
