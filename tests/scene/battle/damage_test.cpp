// What the battle screen shows of the engine's numbers: damage and heal digits, the multi-hit
// burst, the hit counter, the skill cut-in, and the guide's spotlight and hands.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/battleTables.h"
#include "scene/battle/panelsFixture.h"
#include "platform/engine/armature.h"
#include "platform/engine/random.h"

namespace {

namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;
using battle::view::Answer;
using platform::engine::NodePtr;
using platform::engine::Vec2;

// The tests find labels by their z order on the field: 9998 for single numbers, 10000 for the
// copies of a burst and 10005 for skill pictures.
class battleScene_damageNumbers : public support::PanelsFixture {};

TEST_F(battleScene_damageNumbers, aLateHitOfALongAttackStandsHighAndLingers) {
    const Vec2 base = bscene::state().spaceInfo[11].pos;  // at home: its slot's place
    play(bscene::damageEffect,
         command(cmd::damageEffect{
             .hurterId = idAt(11), .factions = 1, .hurt = 25, .endHurt = 40}));
    const auto labels = onFieldAt(9998);
    ASSERT_EQ(labels.size(), 1u);
    const NodePtr label = labels.front();
    EXPECT_EQ(label->name(), "water_hurt");
    // The digits come from endHurt, 40; the 25 given as hurt does not appear in them.
    EXPECT_EQ(label->text(), "40");
    EXPECT_EQ(label->position().y, base.y + 150);
    // The height is fixed but x gets a random shift of up to 20 to either side, so it can only be
    // tested as a range.
    EXPECT_LE(std::fabs(label->position().x - base.x), 20);
    EXPECT_EQ(label->scaleX(), 0.8);
    EXPECT_EQ(label->opacity(), 125);
    // 0.44 of jitter and bounce, the hold of 0.8, then a fade of 5/120.
    advance(1.2);
    // The three parts add up to 0.44 + 0.8 + 0.042, about 1.28 s. At 1.2 the label is still held,
    // and at 1.3 it has removed itself.
    EXPECT_TRUE(label->parent());
    advance(0.1);
    EXPECT_FALSE(label->parent());
}

TEST_F(battleScene_damageNumbers, aHealShowsItsRoundedAmountInTheHealDigits) {
    play(bscene::damageEffect,
         command(cmd::damageEffect{
             .hurterId = idAt(1), .factions = 3, .hurt = 1, .endHurt = -12.5}));
    const auto labels = onFieldAt(9998);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels.front()->name(), "hp_num");
    // The amount loses its sign, and the half is rounded so that -12.5 reads 12 and not 13.
    EXPECT_EQ(labels.front()->text(), "12");
}

TEST_F(battleScene_damageNumbers, numbersStayInTheirSidesHalfOfTheField) {
    // An own fighter drawn away from home at x 300: its numbers keep to x 320 and beyond.
    const auto own = at(1);
    // A role whose pos differs from its own slot counts as away from home. Its numbers then start
    // from where the sprite stands, not from the slot.
    own->roleinfo->pos = idAt(11);
    own->sprite->setPosition(300, 400);
    // The spread is random, so one label could meet the bounds by luck; thirty draws make a
    // missing limit show.
    for (int i = 0; i < 30; ++i) {
        play(bscene::damageEffect, command(cmd::damageEffect{
                                       .hurterId = idAt(1), .hurt = 3, .endHurt = 10}));
    }
    const auto labels = onFieldAt(9998);
    // No time passes between the calls, so none of the labels has faded yet.
    ASSERT_EQ(labels.size(), 30u);
    for (const NodePtr& label : labels) {
        // The base is at 300, so without the limit a draw to the left would land well short of
        // 320.
        EXPECT_GE(label->position().x, 320);
        EXPECT_LE(label->position().y, 720);
    }
    // No container: nothing.
    play(bscene::damageEffect, command(cmd::damageEffect{.hurterId = 999, .endHurt = 10}));
    EXPECT_EQ(onFieldAt(9998).size(), 30u);
}

TEST_F(battleScene_damageNumbers, theSpreadComesFromTheSeededCosmeticRandom) {
    auto placed = [this] {
        // Seeding before each call gives both the same random numbers, so equal places show that
        // nothing else feeds the spread.
        platform::engine::random::seed(5);
        play(bscene::damageEffect, command(cmd::damageEffect{
                                       .hurterId = idAt(12), .hurt = 2, .endHurt = 9}));
        // The label of an earlier call is still on the field, so the newest one is taken from the
        // back.
        return onFieldAt(9998).back()->position();
    };
    // useCnt counts the draws from the battle's own sequence. A draw for mere display would shift
    // the numbers the engine gets next and so change the fight.
    const int64_t draws = bf->sequence.useCnt;
    const Vec2 first = placed();
    const Vec2 again = placed();
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.y, again.y);
    EXPECT_EQ(bf->sequence.useCnt, draws) << "the battle's own sequence is not drawn from";
}

TEST_F(battleScene_damageNumbers, aMultiHitShowsCopiesATenthApartBesideEachOther) {
    play(bscene::comboDamageEffect,
         command(cmd::comboDamageEffect{
             .hurterId = idAt(11), .attackerId = idAt(2), .factions = 2, .hurt = 7, .time = 3}));
    auto copies = onFieldAt(10000);
    ASSERT_EQ(copies.size(), 3u) << "the source label is gone once its copies exist";
    EXPECT_TRUE(onFieldAt(9998).empty());
    // All copies are made at once but hidden, and each has its own moment to appear: about 0, 0.1
    // and 0.2 s. The readings at 0.02, 0.12 and 0.22 fall just behind these.
    for (const NodePtr& copy : copies) EXPECT_FALSE(copy->isVisible());
    advance(0.02);
    EXPECT_TRUE(copies[0]->isVisible());
    EXPECT_FALSE(copies[1]->isVisible());
    advance(0.1);
    EXPECT_TRUE(copies[1]->isVisible());
    advance(0.1);
    ASSERT_TRUE(copies[2]->isVisible());
    // Each copy shows the whole hurt of 7, not a third of it; time gives the number of copies.
    EXPECT_EQ(copies[0]->text(), "7");
    EXPECT_EQ(copies[0]->name(), "fire_hurt");
}

TEST_F(battleScene_damageNumbers, theCopiesTakeTheirSpotsAndFadeAway) {
    const Vec2 base = at(11)->sprite->position();
    play(bscene::comboDamageEffect,
         command(cmd::comboDamageEffect{
             .hurterId = idAt(11), .attackerId = idAt(2), .hurt = 7, .time = 2}));
    auto copies = onFieldAt(10000);
    ASSERT_EQ(copies.size(), 2u);
    // At 0.12 s the second copy has just come out, so both are in their jitter when the next wait
    // begins.
    advance(0.12);
    // The jitter ends where it began: after its six moves each copy rests on its spot.
    advance(0.3);
    const Vec2 first = copies[0]->position();
    const Vec2 second = copies[1]->position();
    // Both copies share one random shift in height. That is why their distance is exactly 20
    // although neither height is known beforehand.
    EXPECT_NEAR(second.y - first.y, 20, 1e-9);
    // The copies stand on alternating sides, the first about 3 to the right and the second about 6
    // to the left, each within 1 of that.
    EXPECT_NEAR(first.x - base.x, 3, 1.0 + 1e-9);
    EXPECT_NEAR(second.x - base.x, -6, 1.0 + 1e-9);
    // The first copy's middle height is 20 - 12.5 = 7.5 above the fighter, with a random shift of
    // up to 7 either way.
    EXPECT_LE(std::fabs(first.y - (base.y + 20 - 12.5)), 7 + 1e-9);
    advance(1);
    EXPECT_TRUE(onFieldAt(10000).empty());
}

TEST_F(battleScene_damageNumbers, anHpCommandSetsTheBarAndItsBurstCountsTheSuperHits) {
    const auto target = at(11);
    play(bscene::reduceHp, command(cmd::redeceHp{
                               .roleid = idAt(11), .to = 0.4, .notCreateHurt = true}));
    // The command gives a fraction and the bar takes a percentage: 0.4 becomes 40. The bar is set
    // at once, with no time advanced.
    EXPECT_NEAR(target->hpBar->percent(), 40, 1e-9);
    EXPECT_TRUE(onFieldAt(10000).empty()) << "no numbers asked for";

    play(bscene::reduceHp, command(cmd::redeceHp{.roleid = idAt(11),
                                                 .hp = 90.7,
                                                 .roundHurt = 88.2,
                                                 .to = 0.2,
                                                 .time = 1,
                                                 .hit = 0,
                                                 .superHit = Json(23)}));
    EXPECT_NEAR(target->hpBar->percent(), 20, 1e-9);
    const auto labels = onFieldAt(10000);
    ASSERT_EQ(labels.size(), 1u);
    // With a single hit the label takes roundHurt, 88.2 shown as 88, and not hp, which would read
    // 91 or 90.
    EXPECT_EQ(labels.front()->text(), "88") << "one hit shows the round's hurt";
    EXPECT_EQ(labels.front()->name(), "water_hurt") << "the fighter's own element";
    std::vector<double> counted;
    for (int k = 0; k < 10; ++k) {
        // The first short step reads the starting value, and each further 0.15 s covers one step
        // of the counter.
        advance(k == 0 ? 0.01 : 0.15);
        counted.push_back(bscene::damageState().lastHit);
    }
    // The counter climbs by 3 from 1 and gets to 22 after seven steps. The next step would give 25
    // but is held at 23, and the last reading shows that it stays there.
    EXPECT_EQ(counted, (std::vector<double>{1, 4, 7, 10, 13, 16, 19, 22, 23, 23}));
    // The heal of the same command kind: the per-hit amount without sign, in the heal digits.
    play(bscene::reduceHp,
         command(cmd::redeceHp{.roleid = idAt(1), .hp = -30, .to = 1, .time = 2}));
    std::vector<std::string> heals;
    for (const auto& label : onFieldAt(10000))
        if (label->name() == "hp_num") heals.push_back(label->text());
    // The heal of 30 is split over two hits, which gives 15 on each copy.
    EXPECT_EQ(heals, (std::vector<std::string>{"15", "15"}));
}

TEST_F(battleScene_damageNumbers, anHpChangeSetsTheBarAndTheHeldText) {
    const auto view = at(1);
    // The text is taken from the role's hp and the bar from the command's newPercent, so the test
    // has to set both to agree.
    view->roleinfo->hp = 30;
    play(bscene::hpChangeEffect,
         command(cmd::hpChangeEffect{.roleId = idAt(1), .oldPercent = 1, .newPercent = 0.3}));
    EXPECT_NEAR(view->hpBar->percent(), 30, 1e-9);
    EXPECT_EQ(view->hpText->text(), "30:100");
    // The walk must not wait for this command: nothing would start it again.
    EXPECT_EQ(play(bscene::totalHurtEffect, command(cmd::totalHurtEffect{.hurt = 5})),
              Answer::goOn);
}

TEST_F(battleScene_damageNumbers, aSkillPictureRisesAndGoes) {
    // A skill without a picture name must add no sprite at all, not an empty one.
    play(bscene::specialPng, command(cmd::specialPng{.roleId = idAt(1), .png = ""}));
    EXPECT_TRUE(onFieldAt(10005).empty());
    play(bscene::specialPng, command(cmd::specialPng{.roleId = idAt(1), .png = "crit"}));
    const auto pictures = onFieldAt(10005);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front()->texture(), "skill/crit.png");
    const Vec2 slot = bscene::state().spaceInfo[1].pos;
    // The picture is placed from the fighter's slot, between 80 and 100 above it.
    EXPECT_GE(pictures.front()->position().y, slot.y + 80);
    EXPECT_LE(pictures.front()->position().y, slot.y + 100);
    advance(0.25);
    EXPECT_NEAR(pictures.front()->scaleX(), 1, 1e-9);
    // At 0.65 s the picture has removed itself, so repeated skills do not pile up nodes.
    advance(0.4);
    EXPECT_TRUE(onFieldAt(10005).empty());
}

// ---- The counter --------------------------------------------------------------------------------

class battleScene_hitCounter : public support::PanelsFixture {
protected:
    // Group and number are animated apart: the number grows and counts while the group as a whole
    // fades.
    NodePtr group() const { return widget("battle_scene/combos"); }
    NodePtr num() const { return widget("battle_scene/combos/num"); }
    void hitOf(double value) { play(bscene::hitEffect, command(cmd::hitEffect{.hit = value})); }
};

TEST_F(battleScene_hitCounter, countsUpToTheSidesTotalAndFades) {
    hitOf(1);
    EXPECT_FALSE(group()->isVisible()) << "a single hit shows no counter";
    hitOf(350);
    EXPECT_TRUE(group()->isVisible());
    EXPECT_EQ(num()->scaleX(), 0.5) << "a new round starts small";
    advance(0.1);
    const int midway = std::stoi(num()->text());
    // At 0.1 s the count is about half way, near 175 of 350. The wide bounds allow for the ticker
    // moving in steps.
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 250);
    advance(0.15);
    EXPECT_EQ(num()->text(), "350");
    EXPECT_NEAR(num()->scaleX(), 1.2, 1e-9);
    EXPECT_EQ(num()->opacity(), 255);
    EXPECT_EQ(group()->opacity(), 255);
    // This brings the time to 0.75 s, just past the start of the fade; the 0.6 s that follow see
    // it through.
    advance(0.5);
    EXPECT_LT(group()->opacity(), 255) << "fading after 0.7";
    advance(0.6);
    EXPECT_EQ(group()->opacity(), 0);
}

TEST_F(battleScene_hitCounter, theSameRoundCountsOnAndANewRoundStartsFromNothing) {
    hitOf(100);
    // By now the first count has ended and faded. The next hit must still go on from 100, so the
    // fade may not reset the value.
    advance(1.5);
    hitOf(350);
    advance(0.1);
    const int onward = std::stoi(num()->text());
    // Half way from 100 to 350 is about 225, while a start from 0 would give about 175. The bound
    // of 200 lies between the two.
    EXPECT_GE(onward, 200) << "from 100, not from 0";
    advance(1.5);
    // A changed roundNum is what makes the next hit count as a new round.
    bf->play.roundNum += 1;
    hitOf(40);
    EXPECT_EQ(num()->scaleX(), 0.5);
    EXPECT_EQ(num()->opacity(), 200);
    advance(0.05);
    EXPECT_LT(std::stoi(num()->text()), 40);
}

TEST_F(battleScene_hitCounter, rapidCallsKeepOneTicker) {
    hitOf(50);
    // Taken while the first ticker runs. Later hits must give that ticker a new goal; one more
    // timer for each hit would have several of them writing the same number.
    const std::size_t timers = bscene::state().timers->size();
    hitOf(60);
    hitOf(70);
    EXPECT_EQ(bscene::state().timers->size(), timers);
    advance(0.3);
    EXPECT_EQ(num()->text(), "70");
}

TEST_F(battleScene_hitCounter, aComboShowsEveryValueBelowItsEnd) {
    play(bscene::comboHitEffect, command(cmd::comboHitEffect{.s = 1, .e = 5}));
    // The first value is shown by the call itself, before any time has passed.
    std::vector<double> shown{bscene::damageState().lastHit};
    for (int i = 0; i < 4; ++i) {
        advance(0.05);
        shown.push_back(bscene::damageState().lastHit);
    }
    // The counter moves every 0.05 s and stops one below e: with s = 1 and e = 5 the last value
    // shown is 4, and the repeated 4 shows that it has ended.
    EXPECT_EQ(shown, (std::vector<double>{1, 2, 3, 4, 4}));
    play(bscene::hit, command(cmd::hit{.hit = 9}));
    EXPECT_EQ(bscene::damageState().lastHit, 9);
}

TEST_F(battleScene_hitCounter, leavingTheBattleStopsTheTickerAndForgetsTheHand) {
    hitOf(80);
    // Puts up a guide hand so that there is a stored remover for the exit to forget.
    bscene::clickEffect(widget("auto_btn"), {0, 0});
    ASSERT_TRUE(bscene::damageState().clickEffectRemove);
    bscene::exit();
    // damageState() can still be read after the battle is gone, so exit() must reset it; 0 means
    // that no ticker is running. A stale id or remover would carry over into the next battle.
    EXPECT_EQ(bscene::damageState().ticker, 0u);
    EXPECT_FALSE(bscene::damageState().clickEffectRemove);
    EXPECT_EQ(bscene::state().timers->size(), 0u);
}

// ---- The cut-in ---------------------------------------------------------------------------------

class battleScene_cutIn : public support::PanelsFixture {
protected:
    platform::engine::ui::WidgetPtr panel() const { return widget("skillPanel"); }
    // stopAction means that the cut-in now holds the walk and must start it again itself; goOn
    // means that there is no cut-in.
    Answer cutIn(int slot, int64_t skillId = 101) {
        return play(bscene::onSkillActionEffect,
                    command(cmd::onSkillActionEffect{.skillId = skillId, .roleId = idAt(slot)}));
    }
    // Counts the streaks by the start of their name and z order 1. The comparisons and && bind
    // before ?:, so each child adds either 1 or 0.
    int lines() const {
        int count = 0;
        for (const auto& node : panel()->children())
            count += node->name().rfind("line", 0) == 0 && node->localZOrder() == 1 ? 1 : 0;
        return count;
    }
};

TEST_F(battleScene_cutIn, anOwnFightersCutInRunsItsCourseAndResumesTheWalk) {
    EXPECT_EQ(cutIn(1), Answer::stopAction);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->isTouchEnabled());
    EXPECT_EQ(panel()->scaleX(), 1);
    EXPECT_EQ(panel()->layoutParameter().margin.left, 0);
    const auto image = widget("skillPanel/image");
    EXPECT_EQ(image->texture(), "Image/icon_npc_001.png");
    EXPECT_NEAR(image->scaleX(), 1.1, 1e-9);
    EXPECT_EQ(image->position().x, 1024);
    EXPECT_EQ(widget("skillPanel/skill/name")->text(), "skill101");
    EXPECT_EQ(widget("skillPanel/skill")->scaleY(), 0);
    // The fighter's own animation stands still for the length of the cut-in and must be released
    // at the end.
    EXPECT_TRUE(at(1)->anim->getAnimation().isPaused());
    advance(0.25);
    EXPECT_NEAR(widget("skillPanel/skill")->scaleY(), 1, 1e-9);
    EXPECT_NEAR(image->position().x, 740, 1e-9);
    EXPECT_EQ(lines(), 10) << "two waves of five lines so far";
    advance(0.7);
    EXPECT_NEAR(image->position().x, -640, 1e-9);
    // The image has left the screen at 0.95 s, but the walk has to wait until the panel has closed
    // as well.
    EXPECT_EQ(walksStarted(), 0);
    advance(0.3);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(panel()->isTouchEnabled());
    EXPECT_FALSE(at(1)->anim->getAnimation().isPaused());
    // The cut-in starts the walk exactly once; a second start would run into the commands behind
    // it.
    EXPECT_EQ(walksStarted(), 1);
}

TEST_F(battleScene_cutIn, anOpponentsCutInIsMirroredButItsNameReadsNormally) {
    // The usual opponents are monsters, which get no cut-in, so this test needs an opposing side
    // made of badges.
    replaceBattle(support::sideOf({support::badgeEntry(1, 1, 100)}),
                  support::sideOf({support::badgeEntry(3, 3, 100)}));
    ASSERT_TRUE(at(15));
    EXPECT_EQ(cutIn(15), Answer::stopAction);
    EXPECT_EQ(panel()->scaleX(), -1);
    // The name sits inside the mirrored panel, so its own -1 cancels the panel's: -1 * -1 = 1 on
    // the screen.
    EXPECT_EQ(widget("skillPanel/skill/name")->scaleX(), -1) << "mirrored twice";
    // The flipped panel extends the other way from its origin, and the margin of 640 brings it
    // back onto the screen.
    EXPECT_EQ(panel()->layoutParameter().margin.left, 640);
}

TEST_F(battleScene_cutIn, aMonsterHasNoneAndAMissingRowShowsNothingOfThatPiece) {
    EXPECT_EQ(cutIn(11), Answer::goOn);
    EXPECT_FALSE(panel()->isVisible());

    // Both lookups are made to fail: the badge by its tid and the skill by its id. Each must cost
    // just its own piece of the panel.
    at(1)->roleinfo->tid = 999;
    EXPECT_EQ(cutIn(1, 9999), Answer::stopAction);
    EXPECT_FALSE(widget("skillPanel/image")->isVisible());
    EXPECT_EQ(widget("skillPanel/skill/name")->text(), "");
    EXPECT_TRUE(printed("no badge row 999"));
    EXPECT_TRUE(printed("skill 9999 has no row"));
    // The same time as a complete cut-in takes. Since the answer was stopAction, a cut-in without
    // data must still run to its end or the battle would hang.
    advance(1.3);
    EXPECT_EQ(walksStarted(), 1) << "the walk goes on all the same";
}

// ---- Guide aids ---------------------------------------------------------------------------------

class battleScene_guideAids : public support::PanelsFixture {
protected:
    // Looks at direct children alone. A tap hand sits at z order 1999 and a drag hand at 999, so
    // the two can be told apart.
    std::vector<NodePtr> childrenAt(const NodePtr& node, int z) const {
        std::vector<NodePtr> found;
        for (const auto& c : node->children())
            if (c->localZOrder() == z) found.push_back(c);
        return found;
    }
};

TEST_F(battleScene_guideAids, theSpotlightDimsTheFightButKeepsItsNodeBright) {
    const auto button = widget("auto_btn");
    const auto bg = widget("battle_scene/bg");
    // The dimming sets all three colour channels to 150; the checks below read a different channel
    // on each node to cover them.
    bscene::flicker(at(1)->obj);
    EXPECT_EQ(bg->color().r, 150);
    EXPECT_EQ(at(11)->obj->color().g, 150);
    EXPECT_EQ(at(2)->hpBarBg->color().b, 150);
    EXPECT_EQ(at(1)->obj->color().r, 255) << "the spotlight's node";
    EXPECT_EQ(button->color().r, 255) << "not part of the fight";
    // A hand is put up so that the end of the spotlight has one to take away.
    bscene::clickEffect(button, {10, 10});
    bscene::stopFilcker();
    EXPECT_EQ(bg->color().r, 255);
    EXPECT_EQ(at(11)->obj->color().g, 255);
    EXPECT_TRUE(childrenAt(button, 1999).empty()) << "the hand goes with it";
}

TEST_F(battleScene_guideAids, aTapHandLoopsAndADragHandReplacesIt) {
    const auto button = widget("auto_btn");
    bscene::clickEffect(button, {10, 20});
    auto tap = childrenAt(button, 1999);
    // Two pictures of the ring and two of the hand, all made at once and transparent at first; the
    // animation just changes their opacity.
    ASSERT_EQ(tap.size(), 4u);
    std::vector<std::string> pictures;
    for (const auto& s : tap) {
        pictures.push_back(s->texture());
        EXPECT_EQ(s->opacity(), 0);
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"Image/quan01.png", "Image/quan02.png",
                                                  "Image/shouzhi01.png", "Image/shouzhi02.png"}));
    EXPECT_EQ(tap[2]->position().y, -50);
    advance(0.52);
    // The hand swaps its open picture for the pressed one, so just one of the two is to be seen at
    // a time.
    EXPECT_EQ(tap[3]->opacity(), 255) << "pressed";
    EXPECT_EQ(tap[2]->opacity(), 0);
    advance(1.3);
    EXPECT_EQ(childrenAt(button, 1999).size(), 4u) << "still looping";

    // A new hand first calls the stored remover of the old one, so a button does not get two at
    // once.
    bscene::clickAndMoveEffect(button, {0, 0}, {100, 0});
    EXPECT_TRUE(childrenAt(button, 1999).empty());
    const auto drag = childrenAt(button, 999);
    ASSERT_EQ(drag.size(), 2u);
    advance(0.82);
    EXPECT_EQ(drag[1]->opacity(), 255);
    advance(0.5);
    // At 1.32 s the hand is on its way from 0 to 100.
    EXPECT_GT(drag[1]->position().x, 30);
    bscene::clickEffectRemoveFunc();
    EXPECT_TRUE(childrenAt(button, 999).empty());
    // The remover clears itself too, so that it is not called later for nodes that are gone.
    EXPECT_FALSE(bscene::damageState().clickEffectRemove);
}

TEST_F(battleScene_guideAids, theSuperButtonPointerTapsItsMark) {
    // The command goes through the same tap hand as clickEffect(), hence the same z order and four
    // pictures.
    play(bscene::superRoundClickEffect, command(cmd::superRoundClickEffect{}));
    EXPECT_EQ(childrenAt(widget("superBtn/click"), 1999).size(), 4u);
}

}  // namespace
