/*
 * Builds, describes and copies the effect nodes. The create functions of ProgressTimer,
 * RenderTexture, ParticleSystem and MotionStreak return null when their input is refused, so their
 * callers must check the result. describeExtra turns a node's state into text and leaves out flags
 * that still have their default. copyAlone starts a new node, takes over the base part through
 * copyNodeProperties and then adds the type's own fields; sprites and stencils are copied as well,
 * so the original and the copy do not share them. A RenderTexture needs its calls in order: begin,
 * a visit for each node to draw, end.
 */
#include "platform/engine/effectNode.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/texture.h"
#include "platform/engine/widget.h"

namespace platform::engine {
namespace {

// Two decimals keep the descriptions short: 0.126 becomes "0.13". snprintf cuts longer text to the
// 63 characters that fit before the terminator.
std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string colour4(Color4 colour) {
    char text[160];
    std::snprintf(text, sizeof text, "(%.2f,%.2f,%.2f,%.2f)", colour.r, colour.g, colour.b,
                  colour.a);
    return text;
}

// "Sprite \"mask.png\"": enough to tell which node a reference is.
std::string shortName(const Node& node) {
    std::string text = kindName(node.kind());
    if (!node.name().empty()) text += " \"" + node.name() + "\"";
    if (!node.texture().empty()) text += " texture=\"" + node.texture() + "\"";
    return text;
}

}  // namespace

// ---- ProgressTimer -------------------------------------------------------------------------------

std::shared_ptr<ProgressTimer> ProgressTimer::create(SpritePtr sprite) {
    // Checked before anything is built, because setSprite itself accepts null and would give a
    // timer of size zero.
    if (!sprite) {
        writeLine("ProgressTimer refused: no sprite");
        return nullptr;
    }
    auto timer = std::make_shared<ProgressTimer>();
    timer->setAnchorPoint(0.5, 0.5);
    timer->setSprite(std::move(sprite));
    return timer;
}

// The size is read once, here: a sprite resized later does not change the timer until setSprite is
// called again. Null clears the sprite and sets the size of a default Size.
void ProgressTimer::setSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    const Size size = sprite_ ? sprite_->contentSize() : Size{};
    setContentSize(size.width, size.height);
}

// Out-of-range input is pulled to the nearest end, not refused: 130 becomes 100 and -5 becomes 0.
void ProgressTimer::setPercentage(double percent) {
    percentage_ = std::clamp(percent, 0.0, 100.0);
}

std::string ProgressTimer::describeExtra() const {
    std::string extra = type_ == ProgressType::radial ? " radial" : " bar";
    extra += " percent=" + number(percentage_);
    if (reverse_) extra += " reverse";
    if (sprite_) extra += " of=" + shortName(*sprite_);
    return extra;
}

// ---- ClippingNode --------------------------------------------------------------------------------

std::shared_ptr<ClippingNode> ClippingNode::create(NodePtr stencil) {
    auto node = std::make_shared<ClippingNode>();
    node->stencil_ = std::move(stencil);
    return node;
}

void ClippingNode::setAlphaThreshold(double threshold) {
    alphaThreshold_ = std::clamp(threshold, 0.0, 1.0);
}

std::string ClippingNode::describeExtra() const {
    std::string extra = " stencil=";
    if (stencil_) extra.append("[").append(shortName(*stencil_)).append("]");
    else extra += "none";
    if (inverted_) extra += " inverted";
    // 1 is the default and means the stencil's whole rectangle counts, so only a threshold below
    // it is worth showing.
    if (alphaThreshold_ != 1) extra += " alpha=" + number(alphaThreshold_);
    return extra;
}

// ---- RenderTexture -------------------------------------------------------------------------------

std::shared_ptr<RenderTexture> RenderTexture::create(double width, double height) {
    // Written as a negated "above 0" test so that a NaN side, which fails every comparison, is
    // refused too.
    if (!(width > 0 && height > 0)) {
        writeLine("RenderTexture refused: a size of " + number(width) + " x " + number(height));
        return nullptr;
    }
    // Counts the targets made in this process, so each gets its own key: "renderTexture#1", then
    // "renderTexture#2". A refused size uses up no number, while a copy gets a new one because
    // copyAlone goes through create.
    static unsigned targets = 0;
    const std::string key = "renderTexture#" + std::to_string(++targets);
    auto target = std::make_shared<RenderTexture>();
    target->setContentSize(width, height);
    // The target's own picture: not a file, so not in the texture cache.
    auto picture = std::make_shared<Texture>(Texture{key, key, {width, height}, false});
    target->sprite_ = Sprite::createWithTexture(std::move(picture));
    // The sprite sits at the middle of the target: for 200 x 100 that is (100, 50).
    target->sprite_->setPosition(width / 2, height / 2);
    target->addChild(target->sprite_);
    return target;
}

// The log in draws_ is not emptied here, so a second begin adds to what earlier rounds drew.
void RenderTexture::begin() { drawing_ = true; }

// Stores the node's values, not a reference, so the node may change or go away afterwards. The
// node's children are not walked; each one to be drawn needs its own visit. The drawing check
// comes first, so even an invisible node prints the message outside begin and end.
void RenderTexture::visit(const Node& node) {
    if (!drawing_) {
        writeLine("RenderTexture: visit outside begin and end draws nothing");
        return;
    }
    if (!node.isVisible()) return;
    draws_.push_back(RenderDraw{node.shownText(), node.texture(), node.color(), node.position()});
}

void RenderTexture::end() { drawing_ = false; }

// The flag is set on the shared Texture object itself, so whoever else holds this picture sees it
// too.
void RenderTexture::setAliasTexParameters() {
    if (sprite_ && sprite_->spriteTexture()) sprite_->spriteTexture()->aliased = true;
}

std::string RenderTexture::describeExtra() const {
    std::string extra = " draws=" + std::to_string(draws_.size());
    if (sprite_ && sprite_->spriteTexture() && sprite_->spriteTexture()->aliased)
        extra += " aliased";
    return extra;
}

// ---- ParticleSystem ------------------------------------------------------------------------------

bool operator==(const Color4& x, const Color4& y) {
    // An exact comparison without tolerance. It serves describeExtra, where a variance that was
    // left at or set to plain zeros must compare equal to be left out.
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// Only the form of the path is checked. The definition is not opened here, so a system can be
// created for a file that does not exist.
std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& definitionFile) {
    std::string why;
    if (!isSafeRelativePath(definitionFile, &why)) {
        writeLine("ParticleSystem refused: the definition \"" + definitionFile + "\": " + why);
        return nullptr;
    }
    auto system = std::make_shared<ParticleSystem>();
    system->file_ = definitionFile;
    return system;
}

std::string ParticleSystem::describeExtra() const {
    std::string extra = " particles=\"" + file_ + "\" start=" + colour4(startColor_);
    if (!(startColorVar_ == Color4{0, 0, 0, 0})) extra += "+-" + colour4(startColorVar_);
    extra += " end=" + colour4(endColor_);
    if (!(endColorVar_ == Color4{0, 0, 0, 0})) extra += "+-" + colour4(endColorVar_);
    if (!active_) extra += " stopped";
    return extra;
}

// ---- MotionStreak --------------------------------------------------------------------------------

std::shared_ptr<MotionStreak> MotionStreak::create(double fade, double minSegment, double stroke,
                                                   Color3 colour, const std::string& texture) {
    // Loaded first, so a texture that fails leaves no half-made streak behind.
    TexturePtr picture = textureCache().addImage(texture);
    if (!picture) return nullptr;
    auto streak = std::make_shared<MotionStreak>();
    streak->fade_ = fade;
    streak->minSegment_ = minSegment;
    streak->stroke_ = stroke;
    streak->setColor(colour);
    streak->showTexture(std::move(picture));
    return streak;
}

std::string MotionStreak::describeExtra() const {
    // A fade of 0.5, segments of 3 and a stroke of 20 give "
    // streak(fade=0.50,minSeg=3.00,stroke=20.00)".
    return " streak(fade=" + number(fade_) + ",minSeg=" + number(minSegment_) +
           ",stroke=" + number(stroke_) + ")";
}

// ---- Copies --------------------------------------------------------------------------------------

namespace {
SpritePtr copiedSprite(const SpritePtr& sprite) {
    // The cast is unchecked: it relies on a sprite's copyAlone returning a Sprite.
    return sprite ? std::static_pointer_cast<Sprite>(sprite->copyAlone()) : nullptr;
}
}  // namespace

NodePtr ProgressTimer::copyAlone() const {
    auto copy = std::make_shared<ProgressTimer>();
    copy->copyNodeProperties(*this);
    // Assigned directly, not through setSprite, so the size taken from the original is not worked
    // out again from the sprite.
    copy->sprite_ = copiedSprite(sprite_);
    copy->type_ = type_;
    copy->reverse_ = reverse_;
    copy->percentage_ = percentage_;
    return copy;
}

NodePtr ClippingNode::copyAlone() const {
    auto copy = std::make_shared<ClippingNode>();
    copy->copyNodeProperties(*this);
    // The stencil is not a child, so copying the children would never reach it; it has to be
    // cloned here.
    copy->stencil_ = stencil_ ? ui::cloneNode(*stencil_) : nullptr;
    copy->inverted_ = inverted_;
    copy->alphaThreshold_ = alphaThreshold_;
    return copy;
}

NodePtr RenderTexture::copyAlone() const {
    const Size size = contentSize();
    // create gives the copy its own texture and sprite child. copiesChild excludes the original's
    // sprite for the same reason: otherwise the copy would end up with two.
    std::shared_ptr<RenderTexture> copy = create(size.width, size.height);
    // create refuses a size that is not above 0, which a target built without create or resized
    // later can have; a plain node copy is returned then.
    if (!copy) return Node::copyAlone();
    copy->copyNodeProperties(*this);
    // The log is taken over but drawing_ is not: a copy made between begin and end needs its own
    // begin before visit draws.
    copy->draws_ = draws_;
    return copy;
}

NodePtr ParticleSystem::copyAlone() const {
    auto copy = std::make_shared<ParticleSystem>();
    copy->copyNodeProperties(*this);
    // Set directly, without the path check that create makes.
    copy->file_ = file_;
    copy->startColor_ = startColor_;
    copy->startColorVar_ = startColorVar_;
    copy->endColor_ = endColor_;
    copy->endColorVar_ = endColorVar_;
    copy->active_ = active_;
    return copy;
}

NodePtr MotionStreak::copyAlone() const {
    auto copy = std::make_shared<MotionStreak>();
    // The colour and texture that create sets are not handled below; only this call can carry them
    // over.
    copy->copyNodeProperties(*this);
    copy->fade_ = fade_;
    copy->minSegment_ = minSegment_;
    copy->stroke_ = stroke_;
    return copy;
}

}  // namespace platform::engine
