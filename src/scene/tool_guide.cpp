/*
 * Builds two screen-wide guide overlays and attaches them to the scene above the running root, so
 * they do not depend on the root's own layout. For the guide button, control goes from
 * `addGuideButton` either straight to `showGuideButton` or, while the widget's anchor is off
 * screen, through a chain of one-shot timers in `tryGuideButton`. Both paths share one static
 * state holding the current layer and the pending timer, so a new request first cancels the old
 * timer. The clip guide keeps nothing in that state: its layer is known only to the scene and to
 * the caller that receives it.
 */
#include "scene/tool_guide.h"
#include "platform/resets.h"

#include <cmath>
#include <memory>

#include "client/globals.h"
#include "common/template/data/clipGuide.h"
#include "platform/engine/action.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/sprite.h"
#include "scene/sceneManager.h"

namespace scene::tool {

namespace engine = platform::engine;
namespace clipGuide = common::template_::data::clipGuide;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using engine::Node;
using engine::NodeWeak;

namespace {

constexpr double kRetrySeconds = 0.5;

struct GuideState {
    NodePtr touchLayer;                    // guideTouch
    // Zero stands for no timer; `guideRetryPending` and `cancelGuideRetry` both rely on that.
    engine::TimerHandle retry = 0;         // the guide button's pending try
};

GuideState& state() {
    static GuideState s;
    return s;
}

// The engine's scene that holds the running root; null while none runs.
NodePtr overlayScene() {
    // The search starts at the root's parent, so the root itself is never the answer, and it ends
    // in null when no ancestor is a scene.
    const NodePtr root = sceneManager::runningRoot();
    if (!root) return nullptr;
    Node* node = root->parent();
    while (node && node->kind() != NodeKind::Scene) node = node->parent();
    return node ? node->shared_from_this() : nullptr;
}

// Tests a single point, edges included: x = 0 and x = screen width both pass. A widget whose
// anchor is outside counts as off screen even if part of it shows.
bool onScreen(Vec2 point) {
    const globals::ScreenSize screen = globals::state().Screen;
    return point.x >= 0 && point.x <= screen.width && point.y >= 0 && point.y <= screen.height;
}

void showGuideButton(const ui::WidgetPtr& widget, std::function<void()> callBack,
                     std::optional<guideHandParam> param);

void tryGuideButton(const std::weak_ptr<ui::Widget>& weak, std::function<void()> callBack,
                    std::optional<guideHandParam> param) {
    // The timer that led here has fired, so its handle is cleared before anything else; otherwise
    // the early returns would leave `guideRetryPending` true.
    state().retry = 0;
    const ui::WidgetPtr widget = weak.lock();
    // The timer holds the widget weakly, so waiting does not keep it alive. A widget that is
    // destroyed or no longer running ends the chain, and `callBack` is then never called.
    if (!widget || !widget->isRunning()) {
        engine::writeLine("addGuideButton: the widget left the screen; the guide button stops");
        return;
    }
    if (!onScreen(guideScreenPoint(widget))) {
        state().retry = engine::Director::instance().scheduler().scheduleOnce(
            [weak, callBack, param] { tryGuideButton(weak, callBack, param); }, kRetrySeconds);
        return;
    }
    showGuideButton(widget, std::move(callBack), param);
}

void showGuideButton(const ui::WidgetPtr& widget, std::function<void()> callBack,
                     std::optional<guideHandParam> param) {
    const NodePtr scene = overlayScene();
    if (!scene) {
        engine::writeLine("addGuideButton: no running scene to show the guide on");
        return;
    }
    const globals::ScreenSize screen = globals::state().Screen;
    const auto background = ui::Layout::create("guideBackground");
    background->setContentSize(screen.width, screen.height);
    background->setBackgroundImage("tvUI/bantou01.png", true,
                                   ui::CapInsets{0, 0, screen.width, screen.height});
    background->setBackgroundOpacity(220);
    background->setTouchEnabled(true);

    const auto layer = ui::TouchGroup::create();
    // Order 30 is below the clip guide's 1000, so when both are on the same scene the clip guide
    // is drawn on top.
    scene->addChild(layer, 30);
    layer->addWidget(background, 31);
    // With the background at the scene's origin, a screen point can be used unchanged as the
    // position of the copy inside it.
    background->setPosition(0, 0);

    const ui::WidgetPtr copy = widget->clone();
    copy->setPosition(guideScreenPoint(widget));
    background->addChild(copy);
    addGuideHand(copy, param);
    copy->setTouchEnabled(true);
    // The listener belongs to the copy, which the layer owns through the background; a strong
    // pointer here would close a cycle and keep the overlay alive after its removal.
    const std::weak_ptr<ui::TouchGroup> weakLayer = layer;
    copy->addTouchEventListener([weakLayer, callBack](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        const auto shown = weakLayer.lock();
        // Only a release on the copy counts. The background gets no listener, so a tap beside the
        // copy does not close the overlay.
        if (!shown || !shown->parent()) return;
        // The layer is removed and forgotten before `callBack` runs, so a callback that opens the
        // next guide button does not have its new layer cleared afterwards. `shown` keeps the old
        // layer alive until the handler returns.
        shown->removeFromParent();
        if (state().touchLayer == shown) state().touchLayer = nullptr;
        if (callBack) callBack();
    });
    state().touchLayer = layer;
}

// Weak pointers, because the loop's callbacks share this record and are themselves held by an
// action of the raised finger; strong ones would make the nodes own themselves.
struct Hand {
    NodeWeak ring1, ring2, pressing, raised;
    Vec2 start, target;
};

// The hand's loop: one sequence on the raised finger that starts the others' fades, so each cycle
// lasts 1.3 s exactly.
void startHandLoop(const std::shared_ptr<Hand>& hand, const NodePtr& raised) {
    // The raised finger has just arrived: it is hidden and put back at `start`, so the next
    // cycle's move has its full way to go, while the pressing finger takes its place at full
    // opacity.
    auto pressed = [hand] {
        const NodePtr r = hand->raised.lock(), p = hand->pressing.lock(), r1 = hand->ring1.lock();
        if (!r || !p || !r1) return;
        r->setOpacity(0);
        r->setPosition(hand->start);
        p->setOpacity(255);
        r1->runAction(action::fadeIn(0.3));
    };
    auto ringsSwap = [hand] {
        const NodePtr r1 = hand->ring1.lock(), r2 = hand->ring2.lock();
        if (!r1 || !r2) return;
        r1->runAction(action::fadeOut(0.5));
        r2->runAction(action::fadeIn(0.5));
    };
    auto released = [hand] {
        const NodePtr r2 = hand->ring2.lock(), p = hand->pressing.lock();
        if (!r2 || !p) return;
        // The ring's 0.5 s fade-in ends at about the moment this runs. Stopping it first keeps a
        // last step of the fade from raising the opacity again after it is set to 0.
        r2->stopAllActions();
        r2->setOpacity(0);
        p->setOpacity(0);
    };
    // The steps add up as 0.5 (the longer of the spawned pair) + 0.3 + 0.5 = 1.3 s; the callbacks
    // take no time of their own.
    raised->runAction(action::repeatForever(action::sequence(
        {action::spawn({action::fadeIn(0.3), action::moveTo(0.5, hand->target)}),
         action::callFunc(pressed), action::delay(0.3), action::callFunc(ringsSwap),
         action::delay(0.5), action::callFunc(released)})));
}

}  // namespace

const std::set<NodeKind>& notWidgetType() {
    static const std::set<NodeKind> kinds{
        NodeKind::Armature,   NodeKind::EditBox, NodeKind::Node,   NodeKind::ColorLayer,
        NodeKind::ParticleSystem, NodeKind::Scene, NodeKind::Sprite, NodeKind::TouchGroup};
    return kinds;
}

Vec2 guideScreenPoint(const NodePtr& widget) {
    // Null gives the point (0, 0), which `onScreen` accepts, so callers have to rule out a null
    // widget themselves, as `addGuideButton` does.
    if (!widget) return {};
    // Relative layouts place their children at the frame's end; the copy needs the place now.
    ui::layoutDirtyWidgets();
    const Vec2 position = widget->position();
    const Node* parent = widget->parent();
    if (!parent) return position;
    // The position counts from the parent's child origin, so that origin is added before the
    // parent's world transform is applied.
    const Vec2 origin = parent->childOrigin();
    return parent->worldTransform().apply({position.x + origin.x, position.y + origin.y});
}

NodePtr addGuideButton(const ui::WidgetPtr& widget, std::function<void()> callBack,
                       std::optional<guideHandParam> param) {
    // Cancelling comes before the null check: any call, even one without a widget, replaces the
    // pending try, and two chains never run side by side.
    cancelGuideRetry();
    if (!widget) {
        engine::writeLine("addGuideButton: no widget");
        return nullptr;
    }
    if (!onScreen(guideScreenPoint(widget))) {
        const std::weak_ptr<ui::Widget> weak = widget;
        state().retry = engine::Director::instance().scheduler().scheduleOnce(
            [weak, callBack, param] { tryGuideButton(weak, callBack, param); }, kRetrySeconds);
        return nullptr;
    }
    showGuideButton(widget, std::move(callBack), param);
    return state().touchLayer;
}

NodePtr guideTouch() { return state().touchLayer; }

bool guideRetryPending() { return state().retry != 0; }

void cancelGuideRetry() {
    if (state().retry) engine::Director::instance().scheduler().unschedule(state().retry);
    state().retry = 0;
}

void addGuideHand(const NodePtr& node, const std::optional<guideHandParam>& param) {
    // An empty `param` is how a caller of `addGuideButton` asks for the overlay without a hand.
    if (!node || !param) return;
    const guideHandParam& p = *param;
    auto picture = [&](const char* path) {
        const auto image = ui::ImageView::create(path);
        image->setAnchorPoint(0.5, 0.5);
        image->setScale(p.handScale);
        // All four pictures start invisible; the loop alone brings them into view.
        image->setOpacity(0);
        return image;
    };
    const auto ring1 = picture("Image/quan01.png");
    const auto ring2 = picture("Image/quan02.png");
    const auto raised = picture("Image/shouzhi01.png");
    const auto pressing = picture("Image/shouzhi02.png");
    // fx and fy count from the node's anchor point, whatever kind of node holds the hand.
    auto place = [&](const NodePtr& picture, double x, double y) {
        picture->setPosition(node->pointFromAnchor(x, y));
    };
    place(ring1, p.fx, p.fy);
    place(ring2, p.fx, p.fy);
    const bool above = p.rotate > 0;
    // With `rotate` 30 and `fx` = `fy` = 0, the raised finger starts at (-20, 70) and the pressing
    // one is at (-20, 30); with `rotate` 0 they are at (20, -70) and (20, -30).
    const double dx = above ? -20 : 20, direction = above ? 1 : -1;
    if (above) {
        raised->setRotation(p.rotate);
        pressing->setRotation(p.rotate);
    }
    place(raised, p.fx + dx, p.fy + direction * 70);
    place(pressing, p.fx + dx, p.fy + direction * 30);
    node->addChild(ring1, 1999);
    node->addChild(ring2, 1999);
    node->addChild(pressing, 1999);
    node->addChild(raised, 1999);
    auto hand = std::make_shared<Hand>();
    hand->ring1 = ring1;
    hand->ring2 = ring2;
    hand->pressing = pressing;
    hand->raised = raised;
    // Read only after `place` has run, since `start` and `target` are taken from the finger's
    // placed position. The target keeps its x and takes the pressing finger's height, so the
    // finger moves straight up or down.
    hand->start = raised->position();
    hand->target = {raised->position().x, node->pointFromAnchor(0, p.fy + direction * 30).y};
    startHandLoop(hand, raised);
}

NodePtr addClipingNode(const ClipGuideRow& source, std::function<void()> callback) {
    const NodePtr scene = overlayScene();
    if (!scene) {
        engine::writeLine("addClipingNode: no running scene to show the guide on");
        return nullptr;
    }
    const globals::ScreenSize screen = globals::state().Screen;
    // A copy, because the adapted values are written back into it; only `posy` and `height`
    // change, while `posx` and `width` stay as given.
    ClipGuideRow row = source;
    const clipGuide::rect placed = clipGuide::placedRect(
        {row.posx, row.posy, row.width, row.height}, row.adaptPos, row.adaptSize, screen.height);
    row.posy = placed.y;
    row.height = placed.height;

    const auto cover = ui::Layout::create();
    cover->setContentSize(screen.width, screen.height);
    cover->setAnchorPoint(0, 0);
    cover->setPosition(0, 0);
    cover->setTouchEnabled(true);
    const auto layer = ui::TouchGroup::create();
    scene->addChild(layer, 1000);
    layer->addWidget(cover, 0);

    const auto stencil = ui::ImageView::create("Image/empty.png");
    stencil->setAnchorPoint(0, 0);
    stencil->setPosition(row.posx, row.posy);
    const engine::Size picture = ui::imageSize("Image/empty.png");
    // The stencil picture is stretched to the hole: a 50 px wide picture for a 200 px hole gets
    // scale 4. Without a usable picture size the division is avoided and the content size is set
    // instead.
    if (picture.width > 0 && picture.height > 0)
        stencil->setScale(row.width / picture.width, row.height / picture.height);
    else
        stencil->setContentSize(row.width, row.height);
    const auto clip = engine::ClippingNode::create(stencil);
    // Inverted, the clip draws the dark sheet everywhere except where the stencil lies, which
    // leaves the hole.
    clip->setInverted(true);
    clip->addChild(engine::ColorNode::create({0, 0, 0}, 200, {screen.width, screen.height}));
    cover->addChild(clip, 1001);

    const auto frame = ui::ImageView::create("tvUI/yindaokuang.png");
    frame->setScale9Enabled(true);
    frame->setCapInsets({27, 27, 1, 1});
    // The frame stands 5 px outside the hole on each side: a hole from x = 100 to 300 gets a frame
    // from 95 to 305.
    frame->setContentSize(row.width + 10, row.height + 10);
    frame->setAnchorPoint(0, 0);
    frame->setPosition(row.posx - 5, row.posy - 5);
    cover->addChild(frame, 1002);
    frame->runAction(action::repeatForever(action::sequence(
        {action::delay(0.3), action::fadeTo(0.3, 128), action::fadeTo(0.3, 255)})));

    // Only a `chat` of 0 shows the prompt; any other value leaves just the hole and its frame.
    if (row.chat == 0) {
        const auto label = ui::Label::create(row.prompt, 30, "prompt");
        label->setFontName(globals::state().DEFAULT_FONT);
        label->setAnchorPoint(0.5, 0.5);
        label->setTextVerticalAlignment(ui::TextVAlign::center);
        const engine::Size natural = label->naturalSize();
        const double tw = natural.width, th = natural.height;
        // Wraps only a prompt wider than its room, allowing 50 px per line: 1200 px of text in a
        // room of 500 gives ceil(2.4) = 3 lines, an area 150 px high.
        auto wrapTo = [&](double room) {
            if (tw > room && room > 0)
                label->setTextAreaSize({room, 50 * std::ceil(tw / room)});
        };
        if (row.width > 400) {
            wrapTo(500);
            // The prompt goes under a hole that starts above 200, otherwise over it. With `th` 40,
            // `posy` 300 gives y = 280, while `posy` 100 and height 80 give y = 200.
            const double y = row.posy > 200 ? row.posy - th / 2 : row.posy + row.height + th / 2;
            label->setPosition(320, y);
        } else {
            // The hole is at most 400 wide in this branch, so the room is at least 140.
            wrapTo(540 - row.width);
            // Beside the hole by the width it shows: a wrapped prompt is as wide as its room.
            const double shown = label->contentSize().width;
            // A hole starting right of 320 gets the prompt on its left, any other on its right.
            // With 200 px shown, `posx` 400 gives a centre of 300, and so does `posx` 100 with a
            // width of 100.
            const double x =
                row.posx > 320 ? row.posx - shown / 2 : row.posx + row.width + shown / 2;
            label->setPosition(x, (row.posy + row.height) / 2);
        }
        cover->addChild(label, 1003);
    }

    const std::weak_ptr<ui::TouchGroup> weakLayer = layer;
    // The listener sits on the cover, which spans the screen, so a release inside the hole closes
    // the guide as well; the hole is only a matter of drawing.
    cover->addTouchEventListener([weakLayer, callback](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        const auto shown = weakLayer.lock();
        if (!shown || !shown->parent()) return;
        shown->removeFromParent();
        if (callback) callback();
    });
    return layer;
}

void resetGuides() {
    cancelGuideRetry();
    // Only the reference is dropped; a layer still attached to its scene stays there.
    state().touchLayer = nullptr;
}

TAVO_RESET(resetGuides);

}  // namespace scene::tool
