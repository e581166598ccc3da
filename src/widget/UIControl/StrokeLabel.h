// The outlined label: a sprite showing a text with a solid outline of any width, drawn once into
// an off-screen texture (24 copies of the text in the outline colour around the centre, then the
// text in its fill colour on top) and shown from there, so it costs nothing per frame. The record
// keeps the source label (a hidden child of the sprite) and the colours and width it was made
// with; setString draws it again. No state beyond the records.
#pragma once
#include <memory>
#include <string>

#include "platform/engine/effectNode.h"
#include "platform/engine/sprite.h"

namespace UIControl::StrokeLabel {

using platform::engine::Color3;

struct Outlined {
    std::shared_ptr<platform::engine::Sprite> sprite;
    std::shared_ptr<platform::engine::TextNode> labelTTF;
    Color3 fullColor;
    Color3 strokeColor;
    double strokeSize = 0;
    // The target of the latest drawing (its draws, its aliased picture).
    std::shared_ptr<platform::engine::RenderTexture> target;
};

// The texture is the label's size plus twice the outline width each way; the sprite shows it
// flipped vertically (the target's picture is upside down).
std::shared_ptr<Outlined> create(const std::shared_ptr<platform::engine::TextNode>& labelTTF,
                                 Color3 fullColor, Color3 strokeColor, double strokeSize);
// Sets the source label's text and draws again; the sprite takes the new texture's size as its
// content size and texture rectangle.
void setString(Outlined& label, const std::string& text);

}  // namespace UIControl::StrokeLabel
