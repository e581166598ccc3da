/*
 * Puts one arrow picture over the running scene and takes it through three stages: hidden, sliding
 * in, bobbing. create loads and places it and arms a timer; the timer runs enter, whose effect
 * hands over to bob. They all share the single Arrow behind held(), and taking it down goes
 * through close, which create also calls first so that two arrows are never up together.
 */
#include "scene/guideArrow.h"

#include <memory>

#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::guideArrow {
namespace {

namespace action = platform::engine::action;
using platform::engine::NodePtr;
using tool::WidgetDesc;

struct Arrow {
    NodePtr root;
    WidgetDesc widget;
    sceneManager::SubSceneModule module;
    kit::ScreenLife life;
};

// Held by pointer: its timer group cannot be reassigned, so a reset makes a new one.
std::unique_ptr<Arrow>& held() {
    static std::unique_ptr<Arrow> one;
    return one;
}

Arrow& arrow() {
    if (!held()) held() = std::make_unique<Arrow>();
    return *held();
}

void close() {
    Arrow& a = arrow();
    a.life.exit();
    if (a.root) {
        tool::cleanWidgetRef(a.widget);
        a.root->removeFromParent();
        sceneManager::removeSubScene(a.module);
    }
    a.root = nullptr;
    a.module.this_ = nullptr;
}

void bob(const NodePtr& picture) {
    // The two moves are relative and cancel out (-20, then +20), so the picture does not drift
    // however long they repeat.
    picture->runAction(action::repeatForever(
        action::sequence({action::moveBy(kBobSeconds, {0, -kBobDistance}),
                          action::moveBy(kBobSeconds, {0, kBobDistance})})));
}

void enter() {
    Arrow& a = arrow();
    if (!a.root) return;
    a.root->setVisible(true);
    const NodePtr picture = kit::need(a.widget, "arrow_bg");
    if (!picture) return;
    // Weak, so the pending effect does not keep a removed picture alive; if it is gone, no bobbing
    // starts.
    const platform::engine::NodeWeak weak = picture;
    tool::EffectDiff from;
    from.x = -kEnterFrom;
    from.easeOut = true;
    tool::createEnterEffect(picture, from, kEnterSeconds, [weak] {
        if (const NodePtr still = weak.lock()) bob(still);
    });
}

}  // namespace

NodePtr create(const std::string& /*text*/, double fx, double fy) {
    close();
    if (!sceneManager::runningRoot()) return nullptr;
    Arrow& a = arrow();
    a.widget = WidgetDesc::root();
    a.widget.add("arrow_bg", WidgetDesc::of("ImageView"));
    a.root = tool::loadWidget("tavo/guide_arrow", a.widget);
    a.root->setName("guideArrow");
    a.module.this_ = a.root;
    a.module.exit = [] { close(); };
    sceneManager::addSubScene(a.module, kDepth);
    a.life.attach(a.root);
    // A place of (100, 200) with fx 30 and fy -50 becomes (130, 150), set before the slide-in
    // starts.
    if (const NodePtr picture = kit::need(a.widget, "arrow_bg")) {
        const platform::engine::Vec2 at = picture->position();
        picture->setPosition(at.x + fx, at.y + fy);
    }
    a.root->setVisible(false);
    a.life.once(enter, kHiddenSeconds);
    return a.root;
}

void exit() { close(); }

NodePtr this_() { return arrow().root; }
WidgetDesc& widget() { return arrow().widget; }

void reset() {
    close();
    held().reset();
}

TAVO_RESET(reset);

}  // namespace scene::guideArrow
