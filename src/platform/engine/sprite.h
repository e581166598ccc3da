// The engine's picture and text nodes made in code: sprites of a texture, colour nodes and text
// labels. A sprite holds its texture (the texture cache keeps it while any sprite shows it) and
// shows a rectangle of it, flipped or not. A text node measures its text with the widgets' fixed
// metrics, wrapping inside an area when one is given. No state beyond the nodes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/node.h"

namespace platform::engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Node {
public:
    // Null when the picture cannot be loaded (the texture cache prints why).
    static SpritePtr create(const std::string& path);
    // Null for no texture.
    static SpritePtr createWithTexture(TexturePtr texture);
    Sprite() : Node(NodeKind::Sprite) {}

    // Shows the whole texture: the content size and the rectangle become the texture's. A path
    // that cannot be loaded leaves the sprite as it was.
    void setTexture(std::string path) override;
    void setTexture(TexturePtr texture);
    const TexturePtr& spriteTexture() const { return heldTexture(); }
    // The part of the texture shown, in texture points; the content size follows it.
    Rect textureRect() const { return rect_; }
    void setTextureRect(Rect rect);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setFlippedX(bool flip) { flipX_ = flip; }
    void setFlippedY(bool flip) { flipY_ = flip; }

    std::string describeExtra() const override;
    NodePtr copyAlone() const override;

private:
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
};

// A plain rectangle of one colour.
class ColorNode : public Node {
public:
    // Covers the design size unless a size is given.
    static std::shared_ptr<ColorNode> create(Color3 colour, double opacity = 255, Size size = {});
    ColorNode() : Node(NodeKind::ColorLayer) {}
    NodePtr copyAlone() const override;
};

// A text label made in code. Its size is the text's natural size, or the wrapping area when one
// (both sides above 0) is set.
class TextNode : public Node {
public:
    static std::shared_ptr<TextNode> create(std::string text, std::string fontName = "",
                                            double fontSize = 24, Size area = {});
    TextNode() : Node(NodeKind::TextNode) {}

    void setText(std::string text) override;
    void setString(std::string text) { setText(std::move(text)); }
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string font) { fontName_ = std::move(font); }
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    Size dimensions() const { return area_; }
    void setDimensions(Size area);
    // The lines as drawn.
    std::vector<std::string> lines() const;

    std::string describeExtra() const override;
    NodePtr copyAlone() const override;

private:
    bool wraps() const { return area_.width > 0 && area_.height > 0; }
    void measure();

    std::string fontName_;
    double fontSize_ = 24;
    Size area_;
};

}  // namespace platform::engine
