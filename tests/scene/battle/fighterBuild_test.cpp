// How the battle screen builds its fighters (the picture form of monsters, the armature form of
// badges with their twin, bars, shadow, trail and touch areas) and how the movement player plays
// an armature's movements.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/role.h"
#include "scene/battle/scene.h"
#include "scene/battle/fightersFixture.h"
#include "platform/engine/armature.h"
#include "platform/engine/widget.h"
#include "support/pictures.h"

namespace {

namespace bscene = battle::scene;
namespace ui = platform::engine::ui;
using platform::engine::Node;
using platform::engine::NodePtr;
using platform::engine::Vec2;

// Calls addRole() directly on roles of the fixture's battle and inspects the view it leaves in the
// slot. Most tests change the role first, because the view is built from the record as it stands
// at that call.
class battleScene_fighterBuild : public support::FightersFixture {
protected:
    // Returns the first direct child at depth z. A null name accepts any node, and the result is
    // null when nothing matches.
    static NodePtr childAtZ(const NodePtr& parent, int z, const char* name = nullptr) {
        for (const auto& node : parent->children()) {
            if (node->localZOrder() == z && (!name || node->name() == name)) return node;
        }
        return nullptr;
    }
    // Hands out the battle's own record, not a copy: a change made through the reference is what
    // the next addRole() reads. The slot must be filled, since the pointer is dereferenced at
    // once.
    battle::core::battleRole& ownRole(int i) { return *battle::role::slot(bf->team1, i); }
    battle::core::battleRole& otherRole(int i) { return *battle::role::slot(bf->team2, i); }
};

// With a picture 200 px wide and a scale of 0.5, the holder sits at x 50, the content is 100 px
// wide, the x scale is -0.5 and the touch area begins at x -50.
TEST_F(battleScene_fighterBuild, aMonsterIsAMirroredPictureInAHolderAboveItsSlot) {
    auto& role = otherRole(1);
    bscene::addRole(11, false, role);
    const auto view = at(11);
    ASSERT_TRUE(view && view->animSprite && view->obj);
    // The scale is stored as text in the role, so it has to be parsed before any sum.
    const double s = std::stod(role.scale);
    const auto image = ui::imageSize(role.anim);
    ASSERT_GT(image.width, 100) << "the picture's size comes from the images manifest";
    EXPECT_FALSE(view->anim) << "no armature";
    EXPECT_EQ(view->sprite->parent(), battlefield().get());
    EXPECT_EQ(view->sprite->localZOrder(), bscene::state().spaceInfo[11].z);
    EXPECT_FALSE(view->sprite->isVisible()) << "until it runs in";
    EXPECT_NEAR(view->animParent->position().x, image.width * s / 2, 1e-9);
    EXPECT_EQ(view->animParent->position().y, -80);
    EXPECT_NEAR(view->animSprite->contentSize().width, image.width * s, 1e-9);
    // Only the x scale is negative: the picture is mirrored, not turned upside down.
    EXPECT_NEAR(view->obj->scaleX(), -s, 1e-9);
    EXPECT_NEAR(view->obj->scaleY(), s, 1e-9);
    EXPECT_EQ(view->obj->texture(), role.anim);
    ASSERT_TRUE(view->touch);
    EXPECT_NEAR(view->touch->contentSize().width, image.width * s, 1e-9);
    EXPECT_NEAR(view->touch->position().x, -image.width * s / 2, 1e-9);
    EXPECT_EQ(view->attackOffset, 100);
    EXPECT_EQ(view->skillOffset, 100);
    // HP bar on the field, not in the container: hidden at the slot + (shdow_x, -90).
    ASSERT_TRUE(view->hpBarBg);
    EXPECT_EQ(view->hpBarBg->parent(), battlefield().get());
    EXPECT_EQ(view->hpBarBg->localZOrder(), 100);
    EXPECT_FALSE(view->hpBarBg->isVisible());
    const Vec2 pos = bscene::state().spaceInfo[11].pos;
    EXPECT_EQ(view->hpBarBg->position().x, pos.x + role.shdow_x);
    EXPECT_EQ(view->hpBarBg->position().y, pos.y - 90);
    // hpText is converted explicitly so that all three entries share one pointer type in the list.
    for (const NodePtr& hidden : {NodePtr(view->hpText), view->round, view->roundLabel}) {
        ASSERT_TRUE(hidden);
        EXPECT_FALSE(hidden->isVisible());
    }
    ASSERT_TRUE(view->shadow);
    EXPECT_EQ(view->shadow->localZOrder(), 1);
    // shdow_y is subtracted, so a value of 10 would put the shadow at -90, lower than the default
    // -80.
    EXPECT_EQ(view->shadow->position().y, -80 - role.shdow_y);
    EXPECT_FALSE(view->powerBg) << "monsters have no SP bar";
    // The reverse lookup from role id to slot must be filled too.
    EXPECT_EQ(bscene::state().playerToPostion[role.id], 11);
}

// The element chooses the picture's base name and a boss value of 1 selects the variant ending in
// 2: element 2 gives hphuo.png, or hphuo2.png for a boss. All six cases reuse slot 11, so the test
// also covers rebuilding an occupied slot.
TEST_F(battleScene_fighterBuild, theHpBarPictureFollowsTheElementAndTheBossBar) {
    struct Case {
        int element;
        int64_t boss;
        const char* texture;
    };
    const std::vector<Case> cases{{1, 0, "dispel/hpshui.png"}, {2, 0, "dispel/hphuo.png"},
                                  {3, 0, "dispel/hpmu.png"},   {4, 0, "dispel/hplei.png"},
                                  {2, 1, "dispel/hphuo2.png"}, {4, 1, "dispel/hplei2.png"}};
    // The field set-up has placed both teams already; slot 11 may hold a fighter with its bar.
    const auto countBars = [this] {
        // Counts both kinds of bar by node name, since the ordinary and the boss bar come from
        // different templates.
        int bars = 0;
        for (const auto& node : battlefield()->children())
            bars += node->name() == "hpbg" || node->name() == "bosshpbg" ? 1 : 0;
        return bars;
    };
    // If slot 11 is empty, the first addRole() rightly adds one bar, so the baseline grows by one.
    // If it is taken, its bar is replaced and the count stays. Three bars with slot 11 empty
    // therefore give an expected four.
    const int barsBefore = countBars() + (at(11) ? 0 : 1);
    for (const Case& c : cases) {
        auto& role = otherRole(1);
        role.initFactions = c.element;
        role.boss = c.boss;
        bscene::addRole(11, false, role);
        // Fetched again in each pass, because addRole() puts a new view into the slot.
        const auto view = at(11);
        ASSERT_TRUE(view->hpBar);
        EXPECT_EQ(view->hpBar->texture(), c.texture) << c.element << " boss " << c.boss;
        // The boss bar is a clone of its own template.
        EXPECT_EQ(view->hpBarBg->name(), c.boss == 1 ? "bosshpbg" : "hpbg");
    }
    EXPECT_EQ(countBars(), barsBefore) << "a rebuilt slot leaves no bar of the fighter before";
}

// The body and its twin are two armatures at the same depth. The twin blends additively, so it
// adds light over the body rather than covering it.
TEST_F(battleScene_fighterBuild, aBadgeIsAnArmatureWithItsTwinBarsTrailAndTouchArea) {
    auto& role = ownRole(2);
    bscene::addRole(2, false, role);
    const auto view = at(2);
    ASSERT_TRUE(view && view->anim && view->assist);
    EXPECT_EQ(view->anim->armatureName(), "animation_b_001");
    EXPECT_EQ(view->anim->parent(), view->sprite.get());
    EXPECT_EQ(view->anim->localZOrder(), 2);
    EXPECT_EQ(view->assist->localZOrder(), 2);
    EXPECT_TRUE(view->assist->blendFunc() == platform::engine::kAdditiveBlend);
    EXPECT_FALSE(view->anim->blendFunc() == platform::engine::kAdditiveBlend);
    EXPECT_GT(view->anim->scaleX(), 0) << "not mirrored on the own side";
    EXPECT_EQ(view->sprite->anchorPoint().x, 0.5);
    // The skill touch area.
    const NodePtr touch = childAtZ(view->sprite, 100, "touch");
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->contentSize().width, 100);
    EXPECT_EQ(touch->contentSize().height, 180);
    // The offsets are minus half the size, -100 / 2 and -180 / 2, which centres the area on the
    // fighter.
    EXPECT_EQ(touch->position().x, -50);
    EXPECT_EQ(touch->position().y, -90);
    EXPECT_TRUE(touch->isTouchEnabled());
    EXPECT_FALSE(view->sprite->childByName("target")) << "own fighters are no targets";
    // Trail on the field at z 30 below the slot, by element (badge 2 is fire).
    ASSERT_TRUE(view->streak);
    const Vec2 pos = bscene::state().spaceInfo[2].pos;
    EXPECT_EQ(view->streak->parent(), battlefield().get());
    EXPECT_EQ(view->streak->localZOrder(), 30);
    EXPECT_EQ(view->streak->position().x, pos.x);
    EXPECT_EQ(view->streak->position().y, pos.y - 70);
    EXPECT_EQ(view->streak->texture(), "huo.png");
    // The trail exists from the start but does not follow the fighter until a run raises this
    // flag.
    EXPECT_FALSE(view->streakFlag);
    // SP bar in the container; HP bar on the field at the slot + (0, -90).
    ASSERT_TRUE(view->powerBg && view->powerBar && view->powerBtn && view->powerMax1);
    EXPECT_EQ(view->powerBg->localZOrder(), 80);
    EXPECT_EQ(view->powerBg->position().y, 110);
    // Visibility and touch are separate here: the button is hidden yet already accepts touches,
    // while powerMax1 does neither.
    EXPECT_FALSE(view->powerBtn->isVisible());
    EXPECT_FALSE(view->powerMax1->isVisible());
    EXPECT_TRUE(view->powerBtn->isTouchEnabled());
    EXPECT_FALSE(view->powerMax1->isTouchEnabled());
    EXPECT_EQ(view->hpBarBg->position().x, pos.x);
    EXPECT_EQ(view->hpBarBg->position().y, pos.y - 90);
    EXPECT_EQ(view->shadow->position().y, -80);
    EXPECT_EQ(movement(2), "wait");
    EXPECT_FALSE(view->assist->isVisible()) << "no \"waiteffect\" movement";

    // One call must switch off both the skill area and the SP button; a fighter with only one of
    // them off could still be tapped.
    view->spTouch(false);
    EXPECT_FALSE(touch->isTouchEnabled());
    EXPECT_FALSE(view->powerBtn->isTouchEnabled());
}

// The role is taken from the own team but placed in slot 12. Mirroring and the target area must
// therefore follow the slot, not the team the record came from.
TEST_F(battleScene_fighterBuild, anOpposingBadgeIsMirroredAndHasATargetArea) {
    auto& role = ownRole(1);
    bscene::addRole(12, false, role);  // a badge on the opposing side, as in a duel
    const auto view = at(12);
    EXPECT_LT(view->anim->scaleX(), 0);
    EXPECT_LT(view->assist->scaleX(), 0);
    const NodePtr target = view->sprite->childByName("target");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->contentSize().width, 100);
    EXPECT_EQ(target->contentSize().height, 150);
    // Half of 100 by 150, negated, so this area is centred like the skill touch area.
    EXPECT_EQ(target->position().x, -50);
    EXPECT_EQ(target->position().y, -75);
}

TEST_F(battleScene_fighterBuild, aBadgeWhoseArmatureIsNotLoadedIsBuiltWithoutABody) {
    auto& role = ownRole(1);
    // Both sources are closed: the row does not exist and the name in anim has no loaded armature,
    // so no body can be made.
    role.selfAnim = 999;  // no anim row
    role.anim = "never_loaded";
    bscene::addRole(1, false, role);
    // The view must still be registered with its sprite and bar, because later commands look the
    // fighter up by slot.
    const auto view = at(1);
    ASSERT_TRUE(view && view->sprite);
    EXPECT_FALSE(view->anim);
    bscene::playAnim2(view, "attack");  // nothing to play, nothing breaks
    EXPECT_TRUE(view->hpBarBg);
}

TEST_F(battleScene_fighterBuild, bothSidesStandingWithBarsAndShadows) {
    stage();
    advance(0.5);
    for (int slot : {1, 2, 11, 12}) {
        ASSERT_TRUE(at(slot)) << slot;
        EXPECT_TRUE(at(slot)->sprite->isVisible());
        EXPECT_TRUE(at(slot)->hpBarBg->isVisible());
    }
    // The sides are told apart by x 320: slot 11 stands left of it and slot 1 right of it.
    EXPECT_LT(at(11)->sprite->position().x, 320) << "the opposing side stands on the left";
    EXPECT_GT(at(1)->sprite->position().x, 320);
    support::savePicture(*bscene::state().this_, "standing");
}

TEST_F(battleScene_fighterBuild, theTwinPlaysOnlyAnEffectMovementOfTheSameName) {
    auto& second = ownRole(1);
    // Must be set before addRole(), which picks the armature.
    second.selfAnim = 2;  // animation_b_002: an attack light, no skill light
    bscene::addRole(1, false, second);
    bscene::addRole(2, false, ownRole(2));
    struct Case {
        int slot;
        const char* name;
        bool twinShown;
    };
    // Slot 2 has a light for both attack and skill, slot 1 only for attack. "wait" has none, so
    // the twin has to hide again after the skill case before it.
    for (const Case& c : std::vector<Case>{
             {2, "attack", true}, {2, "skill", true}, {2, "wait", false}, {1, "attack", true},
             {1, "skill", false}}) {
        const auto view = at(c.slot);
        bscene::playAnim2(view, c.name, 1.5);
        EXPECT_EQ(movement(c.slot), c.name);
        EXPECT_EQ(view->assist->isVisible(), c.twinShown) << c.slot << " " << c.name;
        if (c.twinShown) {
            EXPECT_EQ(view->assist->getAnimation().currentMovementID(),
                      std::string(c.name) + "effect");
            // The twin takes the body's speed; otherwise the light would drift away from the
            // motion it belongs to.
            EXPECT_EQ(view->assist->getAnimation().speedScale(), 1.5);
        }
    }
    // This fighter does have an attack light, so only the last argument can be keeping the twin
    // hidden.
    bscene::playAnim2(at(2), "attack", 1, true);
    EXPECT_FALSE(at(2)->assist->isVisible()) << "noEffect";
}

// The checks fall at 0.5 s and 1.0 s, on either side of the 0.8 s attack. The return to "wait"
// must loop, or the fighter would freeze after one round.
TEST_F(battleScene_fighterBuild, aPlayOnceMovementReturnsToWaitAndAMissingOnePlaysWait) {
    stage();
    const auto view = at(1);
    bscene::playAnim2(view, "attack");  // 0.8 s once
    EXPECT_FALSE(view->anim->getAnimation().loops());
    advance(0.5);
    EXPECT_EQ(movement(1), "attack");
    EXPECT_TRUE(view->assist->isVisible());
    advance(0.5);
    EXPECT_EQ(movement(1), "wait");
    EXPECT_TRUE(view->anim->getAnimation().loops());
    EXPECT_FALSE(view->assist->isVisible()) << "the twin hides when its movement ends";

    // No such movement exists. The fallback goes to the looping "wait" instead of leaving the
    // armature on nothing.
    bscene::playAnim2(view, "dance");
    EXPECT_EQ(movement(1), "wait");
    EXPECT_TRUE(view->anim->getAnimation().loops());
}

TEST_F(battleScene_fighterBuild, theSpecialSkillHoldsTheAttackPoseAndHops) {
    stage();
    const auto view = at(1);
    // Copied before the hop begins, so the later checks compare with the resting place.
    const Vec2 home = view->objPos;
    bscene::playAnim2(view, "specialSkill");
    EXPECT_EQ(movement(1), "attack");
    EXPECT_TRUE(view->anim->getAnimation().isPaused());
    // The hop takes 0.3 s: 30 px up in the first half and back down in the second.
    advance(0.15);
    EXPECT_NEAR(view->anim->position().y, home.y + 30, 1e-6);
    advance(0.15);
    EXPECT_NEAR(view->anim->position().y, home.y, 1e-6);
    // One more frame lets the step that follows the hop run; it resumes the paused animation and
    // plays "wait".
    advance(1.0 / 60);
    EXPECT_EQ(movement(1), "wait");
    EXPECT_FALSE(view->anim->getAnimation().isPaused());
}

}  // namespace
