/*
 * Uses the source text node as a brush: draw moves, recolours and stamps it into a render target,
 * hides it again and hands the picture to the sprite. Both create and setString go through that
 * routine, so the colours and width kept in the record decide how each redraw looks.
 */
#include "widget/UIControl/StrokeLabel.h"

#include <cmath>

#include "common/system/core.h"

namespace UIControl::StrokeLabel {
namespace {

namespace core = common::system::core;
using platform::engine::RenderTexture;
using platform::engine::Size;

constexpr double kRadiansPerDegree = 0.01745329252;

// Draws the outlined text into a new target and shows it on the sprite.
void draw(Outlined& label) {
    platform::engine::TextNode& text = *label.labelTTF;
    const Size size = text.contentSize();
    const double w = size.width + 2 * label.strokeSize;
    const double h = size.height + 2 * label.strokeSize;
    const auto target = RenderTexture::create(w, h);
    // On this path the sprite and the record keep the picture they had, so after a failed
    // setString the old text stays on show.
    if (!target) {
        core::print("StrokeLabel: nothing to draw for", "\"" + text.text() + "\"");
        return;
    }
    text.setAnchorPoint(0.5, 0.5);
    text.setVisible(true);
    target->begin();
    text.setColor(label.strokeColor);
    // From 1 to 346 in steps of 15 makes 24 stamps; with strokeSize 2 the first lies 0.03 in x and
    // 2.00 in y off the centre.
    for (int degrees = 1; degrees <= 346; degrees += 15) {
        const double a = degrees * kRadiansPerDegree;
        text.setPosition(w / 2 + std::sin(a) * label.strokeSize,
                         h / 2 + std::cos(a) * label.strokeSize);
        target->visit(text);
    }
    text.setColor(label.fullColor);
    text.setPosition(w / 2, h / 2);
    target->visit(text);
    target->end();
    target->setAliasTexParameters();  // the outline keeps its hard edge
    text.setVisible(false);
    label.target = target;
    label.sprite->setTexture(target->sprite()->spriteTexture());
}

}  // namespace

std::shared_ptr<Outlined> create(const std::shared_ptr<platform::engine::TextNode>& labelTTF,
                                 Color3 fullColor, Color3 strokeColor, double strokeSize) {
    if (!labelTTF) return nullptr;
    auto label = std::make_shared<Outlined>();
    label->sprite = std::make_shared<platform::engine::Sprite>();
    label->labelTTF = labelTTF;
    label->fullColor = fullColor;
    label->strokeColor = strokeColor;
    label->strokeSize = strokeSize;
    draw(*label);
    label->sprite->setFlippedY(true);
    // The text leaves its former parent before it joins the sprite; the record's reference keeps
    // it alive in between.
    labelTTF->removeFromParent();
    labelTTF->setVisible(false);
    label->sprite->addChild(labelTTF);
    return label;
}

void setString(Outlined& label, const std::string& text) {
    label.labelTTF->setString(text);
    draw(label);
}

}  // namespace UIControl::StrokeLabel
