// The engine's effect nodes: progress pictures of a sprite, clipping through a stencil, off-screen
// render targets, particle systems and motion streaks. Nothing is drawn: each keeps what it would
// draw (a percentage, a stencil, a log of the draws made into it, colours, a trail's look) for
// dumps, pictures and tests. No state beyond the nodes.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/sprite.h"

namespace platform::engine {

enum class ProgressType { radial, bar };

// A picture of a sprite shown from 0 to 100 percent: a clock-hand sweep (radial) or a bar.
class ProgressTimer : public Node {
public:
    // Null (printed) without a sprite.
    static std::shared_ptr<ProgressTimer> create(SpritePtr sprite);
    ProgressTimer() : Node(NodeKind::ProgressTimer) {}

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite);  // the content size becomes the sprite's
    ProgressType type() const { return type_; }
    void setType(ProgressType type) { type_ = type; }
    bool isReverseDirection() const { return reverse_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    double percentage() const { return percentage_; }
    void setPercentage(double percent);  // clamped to 0 .. 100

    std::string describeExtra() const override;
    NodePtr copyAlone() const override;

private:
    SpritePtr sprite_;
    ProgressType type_ = ProgressType::radial;
    bool reverse_ = false;
    double percentage_ = 0;
};

// Shows its children only where the stencil is opaque (or, inverted, only where it is not). The
// stencil is not a child: it is drawn as a mask only.
class ClippingNode : public Node {
public:
    static std::shared_ptr<ClippingNode> create(NodePtr stencil = nullptr);
    ClippingNode() : Node(NodeKind::ClippingNode) {}

    const NodePtr& stencil() const { return stencil_; }
    void setStencil(NodePtr stencil) { stencil_ = std::move(stencil); }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    // Stencil pixels at or below this alpha (0 to 1) do not count as opaque; 1 takes the stencil's
    // rectangle whole.
    double alphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(double threshold);  // clamped to 0 .. 1

    std::string describeExtra() const override;
    NodePtr copyAlone() const override;

private:
    NodePtr stencil_;
    bool inverted_ = false;
    double alphaThreshold_ = 1;
};

// One draw into a render target: what was drawn, in which colour and where.
struct RenderDraw {
    std::string text;  // the node's text ("" for a picture)
    std::string texture;
    Color3 colour;
    Vec2 position;  // the node's position in the target
};

// An off-screen target: between begin and end, visit draws a node into it; its picture is shown by
// its sprite (a child), which holds the target's own texture.
class RenderTexture : public Node {
public:
    // Null (printed) unless both sides are above 0.
    static std::shared_ptr<RenderTexture> create(double width, double height);
    RenderTexture() : Node(NodeKind::RenderTexture) {}

    void begin();
    // Draws the node as it stands (its text, colour and position), once; an invisible node draws
    // nothing. Outside begin and end nothing is drawn (printed).
    void visit(const Node& node);
    void end();
    bool isDrawing() const { return drawing_; }
    const std::vector<RenderDraw>& draws() const { return draws_; }
    const SpritePtr& sprite() const { return sprite_; }
    bool copiesChild(const Node& child) const override { return &child != sprite_.get(); }
    // The picture samples without smoothing.
    void setAliasTexParameters();

    std::string describeExtra() const override;
    NodePtr copyAlone() const override;

private:
    SpritePtr sprite_;
    std::vector<RenderDraw> draws_;
    bool drawing_ = false;
};

// A colour with alpha, each part 0 to 1.
struct Color4 {
    double r = 1, g = 1, b = 1, a = 1;
};
bool operator==(const Color4& x, const Color4& y);

// Particles as a definition file describes them; the colours and their variances may be changed.
// stopSystem stops emitting.
class ParticleSystem : public Node {
public:
    // Null (printed) when the definition's path is not a safe resource path.
    static std::shared_ptr<ParticleSystem> create(const std::string& definitionFile);
    ParticleSystem() : Node(NodeKind::ParticleSystem) {}

    const std::string& definitionFile() const { return file_; }
    Color4 startColor() const { return startColor_; }
    Color4 startColorVar() const { return startColorVar_; }
    Color4 endColor() const { return endColor_; }
    Color4 endColorVar() const { return endColorVar_; }
    void setStartColor(Color4 colour) { startColor_ = colour; }
    void setStartColorVar(Color4 colour) { startColorVar_ = colour; }
    void setEndColor(Color4 colour) { endColor_ = colour; }
    void setEndColorVar(Color4 colour) { endColorVar_ = colour; }
    void stopSystem() { active_ = false; }
    bool isActive() const { return active_; }

    std::string describeExtra() const override;
    NodePtr copyAlone() const override;

private:
    std::string file_;
    Color4 startColor_;
    Color4 startColorVar_{0, 0, 0, 0};
    Color4 endColor_{1, 1, 1, 0};
    Color4 endColorVar_{0, 0, 0, 0};
    bool active_ = true;
};

// A trail that follows the node as it moves: segments of at least minSegment points, stroke wide,
// fading out over fade seconds, in a colour and a texture.
class MotionStreak : public Node {
public:
    // Null when the texture cannot be loaded.
    static std::shared_ptr<MotionStreak> create(double fade, double minSegment, double stroke,
                                                Color3 colour, const std::string& texture);
    MotionStreak() : Node(NodeKind::MotionStreak) {}

    double fade() const { return fade_; }
    double minSegment() const { return minSegment_; }
    double stroke() const { return stroke_; }

    std::string describeExtra() const override;
    NodePtr copyAlone() const override;

private:
    double fade_ = 0;
    double minSegment_ = 0;
    double stroke_ = 0;
};

}  // namespace platform::engine
