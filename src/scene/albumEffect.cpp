/*
 * Plays a one-shot animation of two images on the running scene and then removes it. create loads
 * the layout into the shared State, registers the root through the state's module and calls
 * playEffect, which starts one action sequence per image. The sequence on img1 ends in a callback
 * that leads back to exit. Teardown goes through exit, whether it comes from a new create, the
 * module's callback, the end of the animation or reset.
 */
#include "scene/albumEffect.h"

#include <utility>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/kit.h"

namespace scene::albumEffect {

namespace {

namespace action = platform::engine::action;
namespace ui = platform::engine::ui;
using tool::WidgetDesc;

WidgetDesc tree() {
    return WidgetDesc::root().add("album_effect_layout",
                                  WidgetDesc::of("Layout")
                                      .add("img1", WidgetDesc::of("ImageView"))
                                      .add("img2", WidgetDesc::of("ImageView")));
}

// Closes the effect when root is still the one showing (a newer effect is left alone).
platform::engine::ActionPtr closeIfShowing(const NodePtr& root) {
    // The root is held weakly because the callback runs from an action on one of the root's own
    // children; a strong pointer there would keep the root alive through its child.
    return action::callFunc([weak = platform::engine::NodeWeak(root)] {
        if (state().this_ && state().this_ == weak.lock()) exit();
    });
}

}  // namespace

State& state() {
    static State s;
    return s;
}

NodePtr this_() { return state().this_; }

NodePtr create() {
    const NodePtr parent = sceneManager::runningRoot();
    if (!parent) {
        common::system::core::print("albumEffect: no scene runs; the effect does not play");
        return nullptr;
    }
    // Done after the scene check, so a call without a scene leaves the state alone, and before the
    // load, so the old root is gone when s.widget is overwritten.
    exit();
    State& s = state();
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, nullptr, std::nullopt, true);
    if (!s.this_) return nullptr;
    s.this_->setName("albumEffect");
    s.parent = parent;
    s.module.this_ = s.this_;
    s.module.exit = [] { exit(); };
    sceneManager::addSubScene(s.module, kZOrder);
    playEffect();
    return s.this_;
}

void playEffect() {
    State& s = state();
    if (!s.this_) return;
    const ui::WidgetPtr img1 = kit::need(s.widget, "album_effect_layout/img1");
    const ui::WidgetPtr img2 = kit::need(s.widget, "album_effect_layout/img2");
    if (!img1 || !img2) return;
    AudioEngine::playEffect(kSound);
    // The layout's places are read before the images are shifted, because they are the targets of
    // the slides. With img1 drawn at x = 320, it starts at -320 and returns to 320.
    const platform::engine::Vec2 place1 = img1->position();
    const platform::engine::Vec2 place2 = img2->position();
    const double angle = img2->rotation();
    img1->setPosition(place1.x - kEnterOffset, place1.y);
    img2->setPosition(place2.x + kEnterOffset, place2.y);
    // The delay of 3 * 0.1 + 1 = 1.3 s matches the three rotations and the hold of img2, so both
    // fades start at 1.6 s and end at 2.1 s. Changing a step in one sequence means changing the
    // other.
    img1->runAction(action::sequence({
        action::easeIn(action::moveTo(kEnterSeconds, place1), 2),
        action::delay(3 * kShakeStepSeconds + kHoldSeconds),
        action::fadeOut(kFadeSeconds),
        closeIfShowing(s.this_),
    }));
    img2->runAction(action::sequence({
        action::easeIn(action::moveTo(kEnterSeconds, place2), 2),
        action::rotateTo(kShakeStepSeconds, angle + kShakeDegrees),
        action::rotateTo(kShakeStepSeconds, angle - kShakeDegrees),
        action::rotateTo(kShakeStepSeconds, angle),
        action::delay(kHoldSeconds),
        action::fadeOut(kFadeSeconds),
    }));
}

void exit() {
    State& s = state();
    sceneManager::removeSubScene(s.module);
    s.module = {};
    s.parent.reset();
    if (!s.this_) return;
    // The state forgets the root before the root is detached, so a nested exit finds nothing left
    // to do; the local pointer keeps the node alive until the cleanup is finished.
    const NodePtr root = std::exchange(s.this_, nullptr);
    root->stopAllActions();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
}

void reset() {
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::albumEffect
