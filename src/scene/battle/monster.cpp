/*
 * Plays the body motions of a monster on the battle field: idling, charging at a target, going
 * back, recoiling from a hit and a skill flourish. The root sprite carries the place on the field
 * while the inner holder carries the pose, and the HP bar is moved separately at a fixed offset
 * from the root. The first waitAnim records the holder's rest position, and the other motions
 * return the holder to it before they start. The recoil ends by itself through a timer that
 * restarts the idle loop; after a charge or a return the caller has to start idling again.
 */
#include "scene/battle/monster.h"

#include <cmath>
#include <utility>

#include "platform/engine/action.h"
#include "platform/engine/widget.h"

namespace battle::monster {
namespace {

namespace act = platform::engine::action;
using platform::engine::ActionPtr;

// Of a run lasting 1 s, 0.45 s is the wind-up and 0.55 s the charge.
constexpr double kWindUpShare = 0.45;
constexpr double kHitMove = 0.1;
// Counted from the hit itself: the push ends at 0.1 s and is held until 0.2 s.
constexpr double kHitReturn = 0.2;

// Kinds 3 and up dive in runAnim, but waitAnim has an idle motion only for 3 and 4.
bool hovers(int64_t kind) { return kind >= 3; }

Vec2 plus(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }

// Ends a recoil still in progress. A timer left running would snap the fighter back in the middle
// of the next recoil.
void stopHit(scene::fighterView& view) {
    if (view.hurtHandler != 0) {
        scene::state().timers->cancel(view.hurtHandler);
        view.hurtHandler = 0;
    }
    for (ActionPtr* move : {&view.hurtEffect, &view.hurtEffect2}) {
        if (*move && (*move)->target()) (*move)->target()->stopAction(*move);
        *move = nullptr;
    }
}

void moveBar(const scene::fighterView& view, std::vector<ActionPtr> steps) {
    if (!view.hpBarBg) return;
    view.hpBarBg->stopAllActions();
    view.hpBarBg->runAction(act::sequence(std::move(steps)));
}

}  // namespace

// Changes the anchor without a visible jump; x and y are fractions of the node's size. An
// unscaled, unrotated node 80 high going from (0.5, 0) to (0.5, 0.5) gets a position 40 higher.
// Returns the former anchor.
Vec2 resetAnchor(const NodePtr& node, double x, double y) {
    const Vec2 old = node->anchorPoint();
    const platform::engine::Size size = node->contentSize();
    // Where the new anchor point stands in the parent now becomes the node's position.
    const Vec2 at = node->parentTransform().apply({x * size.width, y * size.height});
    const Vec2 origin = node->parent() ? node->parent()->childOrigin() : Vec2{};
    node->setAnchorPoint(x, y);
    node->setPosition(at.x - origin.x, at.y - origin.y);
    return old;
}

// Does nothing until waitAnim has recorded the rest position, so before that even running actions
// go on.
void endWaitSet(const FighterPtr& view, const NodePtr& animSprite) {
    if (!view || !animSprite || !view->animPos) return;
    animSprite->setAnchorPoint(0.5, 0);
    animSprite->setPosition(*view->animPos);
    animSprite->stopAllActions();
    animSprite->setRotation(0);
    animSprite->setScale(1);
}

void waitAnim(int64_t kind, const FighterPtr& view, const NodePtr& sprite,
              const NodePtr& animSprite) {
    (void)sprite;
    if (!view || !animSprite) return;
    resetAnchor(animSprite, 0.5, 0);
    // Recorded once, with the bottom centre as anchor. Recording it again on a later call could
    // take a point in mid-motion as the rest position.
    if (!view->animPos) view->animPos = animSprite->position();
    endWaitSet(view, animSprite);
    const Vec2 rest = *view->animPos;
    ActionPtr cycle;
    switch (kind) {
    case 1:
        cycle = act::sequence({act::scaleTo(0.5, 1, 1.1), act::scaleTo(0.5, 1, 1)});
        break;
    case 2:
        // One sway lasts 2 s, including the final pause of 0.5 s.
        cycle = act::sequence({act::rotateTo(0.5, 5), act::rotateTo(0.2, -2),
                               act::rotateTo(0.2, 2), act::rotateTo(0.2, -2),
                               act::rotateTo(0.2, 2), act::rotateTo(0.2, 0), act::delay(0.5)});
        break;
    case 3:
    case 4:
        // It never sinks back to the rest place while idle.
        cycle = act::sequence({act::moveTo(0.5, plus(rest, {0, 30})),
                               act::moveTo(0.5, plus(rest, {0, 5}))});
        break;
    default:
        return;  // no idle motion
    }
    animSprite->runAction(act::repeatForever(std::move(cycle)));
}

void runAnim(int64_t kind, const FighterPtr& view, double time, const NodePtr& sprite,
             const NodePtr& animSprite, Vec2 target) {
    if (!view || !sprite) return;
    endWaitSet(view, animSprite);
    const Vec2 from = sprite->position();
    const double windUp = kWindUpShare * time;
    const double run = time - windUp;
    const Vec2 bar = view->hpBarOffset;
    if (!hovers(kind)) {
        sprite->stopAllActions();
        const Vec2 back{from.x - 50, from.y};
        // With a time of 1 s the root steps back for 0.45 s and charges for 0.5 s, arriving 0.05 s
        // early. The clamp keeps very short times from giving a negative duration.
        sprite->runAction(act::sequence(
            {act::moveTo(windUp, back), act::moveTo(std::max(0.0, run - 0.05), target)}));
        if (animSprite) {
            animSprite->stopAllActions();
            animSprite->setScale(1);
            // The lean and growth turn about the middle of the picture; endWaitSet later restores
            // the bottom anchor.
            resetAnchor(animSprite, 0.5, 0.5);
            animSprite->runAction(act::spawn({act::scaleTo(run, 1.1), act::rotateTo(run, 15)}));
        }
        moveBar(*view, {act::moveTo(windUp, plus(back, bar)),
                        act::moveTo(std::max(0.0, run - 0.05), plus(target, bar))});
        return;
    }
    // From (100, 300) a hovering monster first rises to (40, 330), then dives to 20 below the
    // target, using the full time.
    const Vec2 up{from.x - 60, from.y + 30};
    const Vec2 below{target.x, target.y - 20};
    sprite->runAction(act::sequence({act::moveTo(windUp, up), act::moveTo(run, below)}));
    moveBar(*view, {act::moveTo(windUp, plus(up, bar)), act::moveTo(run, plus(below, bar))});
}

void backAnim(int64_t kind, const FighterPtr& view, double time, const NodePtr& sprite,
              const NodePtr& animSprite, Vec2 place) {
    (void)kind;
    if (!view || !sprite) return;
    endWaitSet(view, animSprite);
    sprite->stopAllActions();
    sprite->runAction(act::moveTo(time, place));
    moveBar(*view, {act::moveTo(time, plus(place, view->hpBarOffset))});
    if (!animSprite) return;
    animSprite->stopAllActions();
    // endWaitSet has just reset the scale to 1, so the charge's size is set again to shrink from.
    animSprite->setScale(1.1);
    animSprite->runAction(act::spawn({act::scaleTo(time, 1), act::rotateTo(time, 0)}));
}

// `place` must be the fighter's standing place, since the timer puts the root exactly there. A
// second hit at 0.15 s cancels the first return, due at 0.2 s, and sets its own for 0.35 s.
void hurtAnim(int64_t kind, const FighterPtr& view, const NodePtr& sprite,
              const NodePtr& animSprite, Vec2 place) {
    if (!view || !sprite) return;
    endWaitSet(view, animSprite);
    stopHit(*view);
    view->hurtEffect = sprite->runAction(act::moveTo(kHitMove, {place.x - 30, place.y}));
    if (animSprite && view->animPos) {
        view->hurtEffect2 =
            animSprite->runAction(act::moveTo(kHitMove, plus(*view->animPos, {20, 0})));
    }
    // Weak pointers, so the pending timer doesn't keep a removed fighter or its nodes alive.
    std::weak_ptr<scene::fighterView> weak = view;
    std::weak_ptr<platform::engine::Node> weakSprite = sprite;
    std::weak_ptr<platform::engine::Node> weakHolder = animSprite;
    view->hurtHandler = scene::state().timers->once(
        [weak, weakSprite, weakHolder, kind, place] {
            const FighterPtr fighter = weak.lock();
            const NodePtr root = weakSprite.lock();
            if (!fighter || !root || !root->parent()) return;  // left the field meanwhile
            // Cleared before idling restarts, so a later stopHit doesn't cancel a timer that has
            // already fired.
            fighter->hurtHandler = 0;
            fighter->hurtEffect = fighter->hurtEffect2 = nullptr;
            root->setPosition(place);
            waitAnim(kind, fighter, root, weakHolder.lock());
        },
        kHitReturn);
}

// Swells a copy of the picture for 0.35 s in all while the picture itself is hidden. The copy
// hangs on the holder, so it follows the holder's motion.
void perSkillAnim(const FighterPtr& view) {
    if (!view || !view->obj || !view->animSprite) return;
    const NodePtr picture = view->obj;
    const NodePtr copy = platform::engine::ui::cloneNode(*picture);
    if (!copy) return;
    const double sx = picture->scaleX();
    const double sy = picture->scaleY();
    copy->setAnchorPoint(0.5, 0);
    copy->setOpacity(255);
    copy->setVisible(true);
    // A mirrored picture has a negative x scale, so the width needs the absolute value: 200 wide
    // at -0.5 gives 100, and the copy stands 25 to the left.
    const double width = picture->contentSize().width * std::abs(sx);
    copy->setPosition(picture->position().x - width / 4, picture->position().y);
    copy->setScale(sx, sy);
    view->animSprite->addChild(copy, 100);
    picture->setVisible(false);
    std::weak_ptr<platform::engine::Node> weakPicture = picture;
    std::vector<ActionPtr> steps{act::scaleTo(0.1, 1.5 * sx, 1.5 * sy)};
    // The factors multiply the picture's own scale, so size and mirroring are kept and the last
    // step ends at the original size.
    for (double factor : {1.4, 1.5, 1.4, 1.1, 1.0})
        steps.push_back(act::scaleTo(0.05, factor * sx, factor * sy));
    steps.push_back(act::callFunc([weakPicture](const NodePtr& node, platform::engine::Action&) {
        if (auto shown = weakPicture.lock()) shown->setVisible(true);
        node->removeFromParent();
    }));
    copy->runAction(act::sequence(std::move(steps)));
}

void atkAnim() {}
void dieAnim() {}
void skillAnim() {}

}  // namespace battle::monster
