/*
 * Keeps a node's content size in step with what the node shows. Sprite paths pass through the
 * texture cache to a held texture, and then setTextureRect stores the rectangle and sizes the
 * node. Text setters that affect layout end in measure(), which sizes the node from its text or
 * its wrapping area. Copies are built by taking the base node's properties first and then the
 * fields of the derived type.
 */
#include "platform/engine/sprite.h"

#include <cstdio>

#include "platform/engine/director.h"
#include "platform/engine/texture.h"
#include "platform/engine/widget.h"

namespace platform::engine {
namespace {

std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

// ---- Sprite --------------------------------------------------------------------------------------

SpritePtr Sprite::create(const std::string& path) {
    return createWithTexture(textureCache().addImage(path));
}

SpritePtr Sprite::createWithTexture(TexturePtr texture) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    // Set here and not in the constructor, so a sprite made with make_shared alone starts with the
    // base node's anchor.
    sprite->setAnchorPoint(0.5, 0.5);
    sprite->setTexture(std::move(texture));
    return sprite;
}

void Sprite::setTexture(std::string path) {
    // The moved TexturePtr selects the other overload, so this does not call itself.
    if (TexturePtr texture = textureCache().addImage(path)) setTexture(std::move(texture));
}

void Sprite::setTexture(TexturePtr texture) {
    // Read before the move below, which leaves the pointer empty.
    const Size size = texture ? texture->size : Size{};
    showTexture(std::move(texture));
    setTextureRect({0, 0, size.width, size.height});
}

// Call it after setTexture, which puts the rectangle back to the whole texture.
void Sprite::setTextureRect(Rect rect) {
    rect_ = rect;
    setContentSize(rect.width, rect.height);
}

std::string Sprite::describeExtra() const {
    std::string extra;
    const TexturePtr& texture = heldTexture();
    // Only a partial rectangle is printed: a 100 by 50 texture cut to its left half adds "
    // rect=(0.00,0.00,50.00,50.00)".
    const bool whole = texture && rect_.x == 0 && rect_.y == 0 &&
                       rect_.width == texture->size.width && rect_.height == texture->size.height;
    if (texture && !whole) {
        extra += " rect=(" + number(rect_.x) + "," + number(rect_.y) + "," + number(rect_.width) +
                 "," + number(rect_.height) + ")";
    }
    if (flipX_) extra += " flipX";
    if (flipY_) extra += " flipY";
    return extra;
}

// ---- ColorNode -----------------------------------------------------------------------------------

std::shared_ptr<ColorNode> ColorNode::create(Color3 colour, double opacity, Size size) {
    auto node = std::make_shared<ColorNode>();
    node->setColor(colour);
    node->setOpacity(opacity);
    // One side not above 0 replaces both: 200 by 0 becomes the full design size.
    if (!(size.width > 0 && size.height > 0)) size = Director::instance().designSize();
    node->setContentSize(size.width, size.height);
    return node;
}

// ---- TextNode ------------------------------------------------------------------------------------

std::shared_ptr<TextNode> TextNode::create(std::string text, std::string fontName,
                                           double fontSize, Size area) {
    auto node = std::make_shared<TextNode>();
    node->fontName_ = std::move(fontName);
    node->fontSize_ = fontSize > 0 ? fontSize : 24;
    node->area_ = area;
    node->setAnchorPoint(0.5, 0.5);
    // Comes last because it measures with the font size and area set above.
    node->setText(std::move(text));
    return node;
}

void TextNode::setText(std::string text) {
    // The base stores the text first, since measure() reads it back through text().
    Node::setText(std::move(text));
    measure();
}

void TextNode::setFontSize(double size) {
    if (size > 0) fontSize_ = size;
    measure();
}

void TextNode::setDimensions(Size area) {
    area_ = area;
    measure();
}

std::vector<std::string> TextNode::lines() const {
    return ui::layoutLines(text(), fontSize_, wraps() ? area_.width : 0);
}

// An area of 300 by 0 does not wrap, so the text's natural size is used.
void TextNode::measure() {
    const Size size = wraps() ? area_ : ui::naturalTextSize(text(), fontSize_);
    setContentSize(size.width, size.height);
}

std::string TextNode::describeExtra() const {
    std::string extra = " font=" + number(fontSize_);
    if (!fontName_.empty()) extra += " \"" + fontName_ + "\"";
    if (wraps()) extra += " area=(" + number(area_.width) + "," + number(area_.height) + ")";
    return extra;
}

// ---- Copies --------------------------------------------------------------------------------------

NodePtr Sprite::copyAlone() const {
    auto copy = std::make_shared<Sprite>();
    copy->copyNodeProperties(*this);
    // Written directly, not through setTextureRect, so the content size stays as
    // copyNodeProperties left it.
    copy->rect_ = rect_;
    copy->flipX_ = flipX_;
    copy->flipY_ = flipY_;
    return copy;
}

NodePtr ColorNode::copyAlone() const {
    auto copy = std::make_shared<ColorNode>();
    copy->copyNodeProperties(*this);
    return copy;
}

NodePtr TextNode::copyAlone() const {
    auto copy = std::make_shared<TextNode>();
    copy->copyNodeProperties(*this);
    copy->fontName_ = fontName_;
    copy->fontSize_ = fontSize_;
    copy->area_ = area_;
    return copy;
}

}  // namespace platform::engine
