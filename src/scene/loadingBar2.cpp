/*
 * Draws a horizontal loading bar with a text and a percentage over a half-transparent backdrop.
 * Each create returns an Overlay with its own nodes, count and callback, so several can exist side
 * by side. update advances the stored count, and show draws given figures without changing it.
 */
#include "scene/loadingBar2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/globals.h"

namespace scene::loadingBar2 {
namespace {

namespace ui = platform::engine::ui;

// The share with four decimals, in percent: a third shows "33.33%", the whole "100%".
std::string percentText(double ratio) {
    // Rounding to four decimals comes first, then %.14g drops trailing zeros and floating-point
    // residue: 0.07 * 100 is slightly more than 7 as a double but prints as 7.
    char fixed[32];
    std::snprintf(fixed, sizeof fixed, "%.4f", ratio);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.14g", std::stod(fixed) * 100);
    return std::string(shown) + "%";
}

}  // namespace

// The count is capped at the maximum, so overshooting still counts as full: 6 of 8 plus 3 gives 8
// and calls onFull. Each further update at the maximum calls it again.
void Overlay::update(double count, const std::optional<std::string>& newText) {
    nowCount = std::min(nowCount + count, maxCount);
    if (newText && text) text->setText(*newText);
    const double ratio = maxCount != 0 ? nowCount / maxCount : 0;
    if (percent) percent->setText(percentText(ratio));
    if (bar) bar->setPercent(ratio * 100);
    if (nowCount == maxCount && onFull) onFull();
}

void Overlay::show(const std::optional<std::string>& newText, double now, double max) {
    const double shownNow = std::min(now, max);
    if (newText && text) text->setText(*newText);
    // A maximum of 0 draws 0% instead of dividing by zero, yet now at 0 or above still equals the
    // maximum and calls onFull.
    const double ratio = max != 0 ? shownNow / max : 0;
    if (percent) percent->setText(percentText(ratio));
    if (bar) bar->setPercent(ratio * 100);
    if (shownNow == max && onFull) onFull();
}

void Overlay::hide() {
    if (layer) layer->setVisible(false);
}

// Only detaches the layer; the count and callback remain, so a later update can still call onFull.
void Overlay::exit() {
    if (layer) layer->removeFromParent();
}

// Returns null without a node. An absent maximum means 100, and without bgPath only the backdrop
// lies behind the bar.
std::shared_ptr<Overlay> create(std::optional<double> maxCount,
                                const std::optional<std::string>& bgPath,
                                const platform::engine::NodePtr& node,
                                std::function<void()> onFull) {
    if (!node) return nullptr;
    const globals::Globals& g = globals::state();
    auto overlay = std::make_shared<Overlay>();
    overlay->maxCount = maxCount.value_or(100);
    overlay->onFull = std::move(onFull);

    const auto layer = ui::TouchGroup::create("loadingBar2");
    const auto backdrop = ui::Layout::create("backdrop");
    backdrop->setContentSize(g.Screen.width, g.Screen.height);
    backdrop->setBackgroundColour({0, 0, 0}, 128);
    backdrop->setTouchEnabled(true);
    layer->addWidget(backdrop);
    const double x = g.Screen.width / 2;
    if (bgPath) {
        const auto picture = ui::ImageView::create(*bgPath, "bgPath");
        picture->setAnchorPoint(0.5, 0.5);
        picture->setPosition(x, g.Screen.height / 2);
        backdrop->addChild(picture, 1);
    }
    const auto barBack = ui::ImageView::create("tvUI/loadingBar01.png", "barBg");
    barBack->setAnchorPoint(0.5, 0.5);
    barBack->setPosition(x, 80);
    backdrop->addChild(barBack, 2);
    overlay->bar = ui::LoadingBar::create("tvUI/loadingBar02.png", "bar");
    overlay->bar->setPercent(0);
    overlay->bar->setAnchorPoint(0.5, 0.5);
    overlay->bar->setPosition(x, 80);
    backdrop->addChild(overlay->bar, 3);
    overlay->text = ui::Label::create("Loading", 24, "text");
    overlay->text->setAnchorPoint(0.5, 0.5);
    overlay->text->setPosition(x - 220, 130);
    backdrop->addChild(overlay->text, 4);
    overlay->percent = ui::Label::create("0%", 24, "percent");
    overlay->percent->setAnchorPoint(0.5, 0.5);
    overlay->percent->setPosition(x + 220, 130);
    backdrop->addChild(overlay->percent, 5);

    // Attached last, once all the children are in place.
    node->addChild(layer, kZOrder);
    overlay->layer = layer;
    return overlay;
}

}  // namespace scene::loadingBar2
