// Monster motion: the idle loops by kind, the run and the return, the hit reaction and the skill
// pulse, on a monster the battle screen built (the picture in its holder on the field).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "scene/battle/monster.h"
#include "scene/battle/fightersFixture.h"

namespace {

namespace bscene = battle::scene;
namespace monster = battle::monster;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::Vec2;

// A monster of the given kind on slot 11, at rest in its idle loop started now.
class MonsterFixture : public support::FightersFixture {
protected:
    // rest can be read only after waitAnim, the call that leaves animPos set; reading it earlier
    // would dereference a place that may not be there yet. place is the sprite's own spot on the
    // field, taken before a run or a hit moves it.
    std::shared_ptr<bscene::fighterView> monsterOf(int64_t kind) {
        stage();
        auto view = at(11);
        view->animType = kind;
        monster::waitAnim(kind, view, view->sprite, view->animSprite);
        rest = *view->animPos;
        place = view->sprite->position();
        return view;
    }
    // rest is in the coordinates of the holder (animSprite), place in those of the sprite that
    // carries it. Idle motion is measured against rest, runs and knock-backs against place.
    Vec2 rest, place;
};

// Compares the node's position within its parent, not on the screen, so a sprite and its HP bar
// are checked in the field's coordinates and the holder in the sprite's.
void expectAt(const Node& node, Vec2 where, const char* what) {
    EXPECT_NEAR(node.position().x, where.x, 1e-6) << what;
    EXPECT_NEAR(node.position().y, where.y, 1e-6) << what;
}

class battleMonster_idle : public MonsterFixture {};

TEST_F(battleMonster_idle, eachKindLoopsItsOwnMotion) {
    // at is counted from the idle start, not from the sample before. rise is added to rest.y, so 0
    // means the holder stands at its rest height.
    struct Sample {
        double at;  // seconds after the idle start
        double scaleY, rotation, rise;
    };
    struct Case {
        int64_t kind;
        std::vector<Sample> samples;
    };
    // Kind 1 stretches to 1.1 in 0.5 s and is back at 1.0 after another 0.5 s; the sample at 1.5
    // is the peak of the second cycle and shows that the motion repeats.
    const std::vector<Case> cases{
        {1, {{0.5, 1.1, 0, 0}, {1.0, 1.0, 0, 0}, {1.5, 1.1, 0, 0}}},
        // sway: 5 degrees, then -2, 2, -2, 2, 0 at 0.2 each, rest 0.5: a 2 s cycle
        {2, {{0.5, 1, 5, 0}, {0.7, 1, -2, 0}, {0.9, 1, 2, 0}, {1.5, 1, 0, 0}, {2.0, 1, 0, 0},
             {2.5, 1, 5, 0}}},
        // hover between 30 and 5 above the rest place, never back to it
        {3, {{0.5, 1, 0, 30}, {1.0, 1, 0, 5}, {1.5, 1, 0, 30}, {2.0, 1, 0, 5}}},
        {4, {{0.5, 1, 0, 30}, {1.0, 1, 0, 5}}},
        {5, {{0.5, 1, 0, 0}, {1.0, 1, 0, 0}}},  // no idle motion
    };
    for (const Case& c : cases) {
        restart();
        auto view = monsterOf(c.kind);
        double now = 0;
        for (const Sample& sample : c.samples) {
            // Turns the absolute sample times into steps: for kind 2 the clock moves 0.5, then
            // 0.2, 0.2, 0.6, 0.5 and 0.5. The last step lands 0.5 s into the second cycle, where
            // the angle must be 5 again.
            advance(sample.at - now);
            now = sample.at;
            const Node& holder = *view->animSprite;
            EXPECT_NEAR(holder.scaleY(), sample.scaleY, 1e-6) << c.kind << " at " << now;
            EXPECT_NEAR(holder.rotation(), sample.rotation, 1e-6) << c.kind << " at " << now;
            EXPECT_NEAR(holder.position().y, rest.y + sample.rise, 1e-6) << c.kind << " at " << now;
        }
        // The samples alone can't tell a still holder from one that happens to pass its rest place
        // at 0.5 and 1.0, so the action count is checked as well.
        if (c.kind == 5) {
            EXPECT_EQ(view->animSprite->runningActionCount(), 0u);
        }
    }
}

// waitAnim moves the anchor to the bottom centre and has to shift the position by the same amount,
// or the picture would jump when its idle loop starts. Half the content width is the x that keeps
// the left edge at 0.
TEST_F(battleMonster_idle, theHolderStandsOnItsBottomCentreWithoutMoving) {
    stage();
    auto view = at(11);
    const auto before = view->animSprite->worldBounds();
    monster::waitAnim(1, view, view->sprite, view->animSprite);
    const auto after = view->animSprite->worldBounds();
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
    EXPECT_EQ(view->animSprite->anchorPoint().x, 0.5);
    EXPECT_EQ(view->animSprite->anchorPoint().y, 0);
    ASSERT_TRUE(view->animPos);
    EXPECT_NEAR(view->animPos->x, view->animSprite->contentSize().width / 2, 1e-6);
}

// The position shift has to go through the node's scale and rotation. Moving the anchor of a 100 x
// 50 node from 0 to 0.5 is (50, 25) in its own units, (100, -37.5) after the scale, and is then
// turned by 30 degrees. The call returns the former anchor, here (0, 0).
TEST_F(battleMonster_idle, resetAnchorKeepsATurnedScaledNodeWhereItIs) {
    const auto parent = stagedRoot();
    const auto node = Node::create(NodeKind::Node);
    node->setContentSize(100, 50);
    node->setPosition(10, 20);
    node->setScale(2, -1.5);
    node->setRotation(30);
    parent->addChild(node);
    const auto before = node->worldBounds();
    const Vec2 old = monster::resetAnchor(node, 0.5, 0.5);
    EXPECT_EQ(old.x, 0);
    EXPECT_EQ(old.y, 0);
    const auto after = node->worldBounds();
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
    EXPECT_NEAR(after.width, before.width, 1e-6);
}

class battleMonster_run : public MonsterFixture {};

// The run is given 1 s: the wind-up is over at 0.45, the flight at 1. With the target at (300,
// 500) the sprite ends at (300, 480). The HP bar is a node of its own on the field, so it must
// make the same moves, kept apart by hpBarOffset.
TEST_F(battleMonster_run, aFlyingMonsterRisesLeftThenEndsBelowTheTarget) {
    for (int64_t kind : {3, 5}) {  // a kind above 4 runs like the flying ones
        restart();
        auto view = monsterOf(kind);
        const Vec2 target{300, 500};
        const Vec2 bar = view->hpBarOffset;
        monster::runAnim(kind, view, 1, view->sprite, view->animSprite, target);
        advance(0.45);
        expectAt(*view->sprite, {place.x - 60, place.y + 30}, "after the wind-up");
        expectAt(*view->hpBarBg, {place.x - 60 + bar.x, place.y + 30 + bar.y}, "bar, wind-up");
        advance(0.55);
        expectAt(*view->sprite, {target.x, target.y - 20}, "at the end");
        expectAt(*view->hpBarBg, {target.x + bar.x, target.y - 20 + bar.y}, "bar at the end");
    }
}

TEST_F(battleMonster_run, aGroundMonsterStepsBackThenLeansIntoTheRun) {
    auto view = monsterOf(2);
    // At 0.6 s the sway is on its way from 5 degrees to -2, so the run starts from a tilted
    // holder. The exact 15 degrees at the end show that this leftover tilt is not added to the
    // lean.
    advance(0.6);  // mid-sway
    const Vec2 target{300, 500};
    monster::runAnim(2, view, 1, view->sprite, view->animSprite, target);
    EXPECT_EQ(view->animSprite->anchorPoint().y, 0.5) << "turns about its centre";
    advance(0.45);
    expectAt(*view->sprite, {place.x - 50, place.y}, "after the wind-up");
    advance(0.5);  // the run takes 0.05 less than its share
    expectAt(*view->sprite, target, "at the target");
    expectAt(*view->hpBarBg, {target.x + view->hpBarOffset.x, target.y + view->hpBarOffset.y},
             "bar at the target");
    EXPECT_NEAR(view->animSprite->scaleX(), 1.1, 1e-6);
    EXPECT_NEAR(view->animSprite->rotation(), 15, 1e-6);
}

// A finished run leaves the holder at scale 1.1 and turned by 15 degrees, and backAnim has to undo
// both. The angle is dropped in the call itself, while the scale is still 1.1 then and shrinks
// during the 0.5 s way home.
TEST_F(battleMonster_run, theReturnStraightensAndShrinksOnTheWayHome) {
    auto view = monsterOf(1);
    monster::runAnim(1, view, 1, view->sprite, view->animSprite, {300, 500});
    advance(1);
    monster::backAnim(1, view, 0.5, view->sprite, view->animSprite, place);
    EXPECT_NEAR(view->animSprite->scaleX(), 1.1, 1e-6);
    EXPECT_NEAR(view->animSprite->rotation(), 0, 1e-6) << "the idle end straightens it first";
    advance(0.5);
    expectAt(*view->sprite, place, "home");
    expectAt(*view->hpBarBg, {place.x + view->hpBarOffset.x, place.y + view->hpBarOffset.y},
             "bar home");
    EXPECT_NEAR(view->animSprite->scaleX(), 1, 1e-6);
}

class battleMonster_hit : public MonsterFixture {};

TEST_F(battleMonster_hit, aSwayingMonsterSnapsUprightJerksAndRestartsItsCycle) {
    auto view = monsterOf(2);
    advance(0.6);
    // Guards the next check: if the sway stood at 0 here, the angle of 0 right after the hit would
    // prove nothing.
    ASSERT_NE(view->animSprite->rotation(), 0);
    monster::hurtAnim(2, view, view->sprite, view->animSprite, place);
    EXPECT_EQ(view->animSprite->rotation(), 0) << "at once";
    advance(0.1);
    expectAt(*view->sprite, {place.x - 30, place.y}, "knocked back");
    expectAt(*view->animSprite, {rest.x + 20, rest.y}, "holder jerked");
    advance(0.1);
    expectAt(*view->sprite, place, "back on its place");
    expectAt(*view->animSprite, rest, "holder at rest");
    // The idle loop restarts when the reaction ends, 0.2 s after the hit, so 0.5 s later it is at
    // its first peak of 5. Had the old cycle run on from 0.6, it would now be at 1.3 with an angle
    // of 2.
    advance(0.5);
    EXPECT_NEAR(view->animSprite->rotation(), 5, 1e-6) << "the cycle starts from its beginning";
}

TEST_F(battleMonster_hit, aSecondHitRestartsTheReaction) {
    auto view = monsterOf(1);
    // The screen's own timers (the trail follower's) run beside the hit's return.
    const std::size_t screenTimers = bscene::state().timers->size();
    monster::hurtAnim(1, view, view->sprite, view->animSprite, place);
    advance(0.1);
    monster::hurtAnim(1, view, view->sprite, view->animSprite, place);
    EXPECT_EQ(bscene::state().timers->size(), screenTimers + 1)
        << "the first hit's return is cancelled";
    // This is 0.25 s after the first hit, past the moment its return would have fired. The sprite
    // still stands 30 to the left, so the second hit's clock alone decides when it goes home.
    advance(0.15);
    expectAt(*view->sprite, {place.x - 30, place.y}, "0.15 after the second");
    advance(0.05);
    expectAt(*view->sprite, place, "0.2 after the second");
}

// The return timer fires 0.2 s after the hit, when the sprite has already lost its parent. The
// test's view keeps the nodes alive, so a restarted idle loop would show up as a running action.
TEST_F(battleMonster_hit, aMonsterThatLeftTheFieldIsNotPutBack) {
    auto view = monsterOf(1);
    monster::hurtAnim(1, view, view->sprite, view->animSprite, place);
    view->sprite->removeFromParent();
    advance(0.3);
    EXPECT_EQ(view->animSprite->runningActionCount(), 0u) << "no idle loop restarted";
}

class battleMonster_pulse : public MonsterFixture {};

TEST_F(battleMonster_pulse, aMirroredPictureSwellsAndSettlesStillMirrored) {
    auto view = monsterOf(1);
    const double sx = view->obj->scaleX();
    const double sy = view->obj->scaleY();
    ASSERT_LT(sx, 0) << "the opposing side's picture is mirrored";
    monster::perSkillAnim(view);
    EXPECT_FALSE(view->obj->isVisible());
    std::shared_ptr<Node> copy;
    for (const auto& node : view->animSprite->children())
        if (node->localZOrder() == 100) copy = node;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->anchorPoint().x, 0.5);
    // The scale is negative for a mirrored picture, so its absolute value gives the drawn width. A
    // picture 200 wide at scale -0.5 is drawn 100 wide, and the copy then stands 25 to the left of
    // the original.
    const double width = view->obj->contentSize().width * std::abs(sx);
    EXPECT_NEAR(copy->position().x, view->obj->position().x - width / 4, 1e-6);
    // Time since the start and the factor on the picture's own scale. With sx = -0.5 the copy is
    // at -0.75 after 0.1 s and at -0.5 again after 0.35 s; the sign must survive each step.
    const std::vector<std::pair<double, double>> steps{{0.1, 1.5},  {0.15, 1.4}, {0.2, 1.5},
                                                       {0.25, 1.4}, {0.3, 1.1},  {0.35, 1.0}};
    double now = 0;
    for (const auto& [time, factor] : steps) {
        advance(time - now);
        now = time;
        EXPECT_NEAR(copy->scaleX(), factor * sx, 1e-6) << time;
        EXPECT_NEAR(copy->scaleY(), factor * sy, 1e-6) << time;
    }
    // The copy is removed after its last scale step, so one more frame is needed before it is gone
    // and the original shows again.
    advance(1.0 / 60);
    EXPECT_FALSE(copy->parent()) << "the copy goes";
    EXPECT_TRUE(view->obj->isVisible());
}

}  // namespace
