/*
 * Draws a percentage dial over a node and keeps the count behind it. create removes the former
 * overlay, stores the maximum and the callback, builds the nodes and draws 0; update and show then
 * redraw through serPercent. update advances the stored count, while show draws the figures it is
 * given and leaves the count alone. The nodes are held weakly, so operations after the overlay has
 * gone skip the drawing.
 */
#include "scene/loadingBar.h"
#include "platform/resets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/globals.h"
#include "platform/engine/sprite.h"

namespace scene::loadingBar {
namespace {

namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using platform::engine::Node;
using platform::engine::NodePtr;
using platform::engine::NodeWeak;

tool::WidgetDesc emptyTree() {
    return tool::WidgetDesc::root().add(
        "bg", tool::WidgetDesc::of("ImageView")
                  .add("top", tool::WidgetDesc::of("ImageView")
                                  .add("img", tool::WidgetDesc::of("ImageView"))
                                  .add("percent", tool::WidgetDesc::of("LabelAtlas"))));
}

struct State {
    NodeWeak layer;
    std::weak_ptr<platform::engine::ProgressTimer> progress;
    std::weak_ptr<ui::Label> tips;
    tool::WidgetDesc widget = emptyTree();
    // The module's count and maximum live on after an exit, as the handle's operations act on
    // them; only the display goes with the overlay.
    double maxCount = 100;
    double count = 0;
    std::function<void()> onFull;
};

State& state() {
    static State current;
    return current;
}

void callOnFullWhen(bool full) {
    // Only exact equality: a count that jumps over the maximum never calls it.
    if (full && state().onFull) {
        // Runs a copy, because the callback may call create, which overwrites the stored function
        // while it would still be running.
        const std::function<void()> onFull = state().onFull;
        onFull();
    }
}

// Draws first, then tests for full. With a maximum of 8 and a count of 6, adding 2 draws 100 and
// calls onFull; adding 3 gives 9, which also draws 100 but calls nothing.
void update(double delta) {
    State& s = state();
    s.count += delta;
    serPercent(s.count / s.maxCount * 100);
    callOnFullWhen(s.count == s.maxCount);
}

void setTips(const std::string& text) {
    if (const auto label = state().tips.lock()) label->setText(text);
}

// Uses now and max for this drawing only: a later update goes on from the stored count and
// maximum. It does not make a hidden layer visible again.
void show(const std::string& text, double now, double max) {
    serPercent(now / max * 100);
    setTips(text);
    callOnFullWhen(now == max);
}

void hide() {
    if (const NodePtr layer = state().layer.lock()) layer->setVisible(false);
}

// Builds the tree without attaching it and binds the parts that serPercent and setTips need later.
// The returned pointer is the layer's owner until create adds it to the node.
NodePtr build(State& s) {
    const globals::Globals& g = globals::state();
    const auto layer = ui::TouchGroup::create("loadingBar");
    const auto backdrop = ui::Layout::create("backdrop");
    backdrop->setContentSize(g.Screen.width, g.Screen.height);
    backdrop->setBackgroundColour({42, 42, 42}, 255);
    backdrop->setTouchEnabled(true);  // nothing below takes a touch while it loads
    layer->addWidget(backdrop);

    const auto dial = ui::ImageView::create("dispel/loading02.png", "bg");
    dial->setAnchorPoint(0.5, 0.5);
    dial->setPosition(g.Screen.width / 2, g.Screen.height / 2);
    backdrop->addChild(dial);

    const auto progress = platform::engine::ProgressTimer::create(
        platform::engine::Sprite::create("dispel/loading01.png"));
    // Without a progress timer the overlay still works, showing the digits alone.
    if (progress) {
        progress->setType(platform::engine::ProgressType::radial);
        progress->setReverseDirection(false);
        progress->setPercentage(0);
        progress->setAnchorPoint(0.5, 0.5);
        progress->setPosition(0, 0);
        dial->addChild(progress, 1);
    }
    const auto frame = ui::ImageView::create("dispel/loading06.png", "top");
    frame->setAnchorPoint(0.5, 0.5);
    frame->setPosition(0, 0);
    // Order 100 puts the frame and its digits above the radial progress at 1 and the tips at 4.
    dial->addChild(frame, 100);
    const auto tips = ui::Label::create("", 24, "tips");
    tips->setFontName(g.DEFAULT_FONT);
    tips->setAnchorPoint(0.5, 0.5);
    tips->setPosition(0, -138);
    dial->addChild(tips, 4);

    const auto glow = ui::ImageView::create("dispel/loading03.png", "img");
    glow->setAnchorPoint(0.5, 0.5);
    glow->setPosition(0, -46);
    frame->addChild(glow);
    glow->runAction(action::repeatForever(action::sequence(
        {action::easeIn(action::fadeIn(0.3), 1), action::easeOut(action::fadeOut(0.3), 1)})));
    const auto number = ui::LabelAtlas::create("percent");
    number->setProperty("0", "dispel/loading04.png", 32, 43, "0");
    // Anchored at its right edge, so the digits grow to the left while the sign, anchored at its
    // own left edge, follows them.
    number->setAnchorPoint(1, 0.5);
    number->setPosition(29, 2);
    frame->addChild(number);
    const auto sign = ui::ImageView::create("dispel/loading05.png", "sign");
    sign->setAnchorPoint(0, 0.5);
    number->addChild(sign);

    s.widget = emptyTree();
    s.widget.at("bg")->obj = dial;
    s.widget.at("bg/top")->obj = frame;
    s.widget.at("bg/top/img")->obj = glow;
    s.widget.at("bg/top/percent")->obj = number;
    s.progress = progress;
    s.tips = tips;
    return layer;
}

}  // namespace

std::optional<loadingBarHandle> create(std::optional<double> maxCount, const NodePtr& node,
                                       std::function<void()> onFull) {
    if (!node) return std::nullopt;
    // Runs before the new values are stored and before build rebinds the pointers, since exit
    // clears those pointers.
    exit();
    State& s = state();
    s.maxCount = maxCount.value_or(100);
    s.count = 0;
    s.onFull = std::move(onFull);
    // This local keeps the layer alive until addChild, as the state holds it only weakly.
    const NodePtr layer = build(s);
    node->addChild(layer, kZOrder);
    s.layer = layer;
    // Must follow the assignment of s.layer, because serPercent returns at once without a layer.
    serPercent(0);

    loadingBarHandle handle;
    handle.setMaxCount = setMaxCount;
    handle.update = update;
    handle.exit = exit;
    handle.hide = hide;
    handle.show = show;
    handle.setTips = setTips;
    return handle;
}

void setMaxCount(double n) {
    // Not redrawn until the next update or show.
    state().maxCount = n;
}

// The dial takes the exact value and the digits the rounded-up one: 33.3 fills a third of the dial
// and reads 34, and 0.2 already reads 1. NaN, as from 0 / 0, is replaced first because neither the
// clamp nor the conversion to int can handle it.
void serPercent(double p) {
    State& s = state();
    if (!s.layer.lock()) return;
    if (std::isnan(p)) p = 0;  // a maximum of 0 shows an empty dial rather than garbage
    if (const auto progress = s.progress.lock()) progress->setPercentage(std::clamp(p, 0.0, 100.0));
    const int n = static_cast<int>(std::max(std::min(std::ceil(p), 100.0), 0.0));
    const auto number = s.widget.at("bg/top/percent")->objAs<ui::LabelAtlas>();
    const ui::WidgetPtr frame = s.widget.at("bg/top")->obj;
    if (!number || !frame) return;
    number->setString(std::to_string(n));
    // The right edge moves with the number of digits: x is 0 for 7, 18 for 42 and 29 for 100.
    number->setPosition(n < 10 ? 0 : n < 100 ? 18 : 29, 2);
    // The sign stands on the number's anchor point, after the digits.
    if (const NodePtr sign = number->childByName("sign")) sign->setPosition(0, 0);
}

// Count, maximum and onFull are kept, so an update after this still adds up and can still call
// onFull. It is harmless to call with no overlay shown.
void exit() {
    State& s = state();
    if (const NodePtr layer = s.layer.lock()) layer->removeFromParent();
    s.layer.reset();
    s.progress.reset();
    s.tips.reset();
    tool::cleanWidgetRef(s.widget);
}

NodePtr this_() { return state().layer.lock(); }
tool::WidgetDesc& widget() { return state().widget; }
std::shared_ptr<platform::engine::ProgressTimer> progress() { return state().progress.lock(); }
std::shared_ptr<ui::Label> tips() { return state().tips.lock(); }

// Unlike exit, this also returns the count to 0 and the maximum to 100 and forgets onFull.
void reset() {
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::loadingBar
