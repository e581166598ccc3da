/*
 * Keeps a node's links, sibling order and running state in step while event handlers may change
 * the tree in the middle of a walk, and works out where and how strongly a node is drawn. Children
 * are shared pointers but the link to the parent is a raw one, so the destructor and both removal
 * methods clear it by hand. Adding to or removing from a running tree starts the recursive event
 * walks, and removal then stops the subtree's actions through the Director's manager. Transforms,
 * bounds and shown opacity are computed from the fields at each call, so a changed ancestor counts
 * at once.
 */
#include "platform/engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/action.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "platform/engine/texture.h"
#include "platform/engine/touch.h"

namespace platform::engine {
namespace {

// One counter serves all trees and starts at 1, so no two arrivals are equal and siblings with the
// same z have a definite order.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

std::string describe(const Node& node) {
    return std::string(kindName(node.kind())) + " \"" + node.name() + "\"";
}

Affine translation(double x, double y) { return Affine{1, 0, 0, 1, x, y}; }

}  // namespace

bool operator==(const BlendFunc& a, const BlendFunc& b) {
    return a.source == b.source && a.destination == b.destination;
}

Vec2 Affine::apply(Vec2 point) const {
    return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
}

// The order matters: a shift by 10 as outer with a scale by 2 as inner takes x = 1 to 12, while
// the swapped product takes it to 22.
Affine operator*(const Affine& outer, const Affine& inner) {
    return Affine{outer.a * inner.a + outer.c * inner.b,
                  outer.b * inner.a + outer.d * inner.b,
                  outer.a * inner.c + outer.c * inner.d,
                  outer.b * inner.c + outer.d * inner.d,
                  outer.a * inner.tx + outer.c * inner.ty + outer.tx,
                  outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

// All four corners are needed because a rotation, skew or mirror can make a different one the
// extreme. A 100 by 50 rectangle turned 90 degrees clockwise about its origin gives {0, -100, 50,
// 100}; width and height never come out negative for finite input.
Rect mapBounds(const Affine& transform, Size size) {
    const Vec2 corners[] = {transform.apply({0, 0}), transform.apply({size.width, 0}),
                            transform.apply({0, size.height}),
                            transform.apply({size.width, size.height})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

const char* kindName(NodeKind kind) {
    switch (kind) {
        case NodeKind::Node: return "Node";
        case NodeKind::ColorLayer: return "ColorLayer";
        case NodeKind::Scene: return "Scene";
        case NodeKind::Sprite: return "Sprite";
        case NodeKind::Armature: return "Armature";
        case NodeKind::EditBox: return "EditBox";
        case NodeKind::ParticleSystem: return "ParticleSystem";
        case NodeKind::TouchGroup: return "TouchGroup";
        case NodeKind::TextNode: return "TextNode";
        case NodeKind::ProgressTimer: return "ProgressTimer";
        case NodeKind::ClippingNode: return "ClippingNode";
        case NodeKind::RenderTexture: return "RenderTexture";
        case NodeKind::MotionStreak: return "MotionStreak";
        case NodeKind::Widget: return "Widget";
        case NodeKind::Layout: return "Layout";
        case NodeKind::Button: return "Button";
        case NodeKind::Label: return "Label";
        case NodeKind::ImageView: return "ImageView";
        case NodeKind::LabelAtlas: return "LabelAtlas";
        case NodeKind::LoadingBar: return "LoadingBar";
        case NodeKind::ScrollView: return "ScrollView";
        case NodeKind::ListView: return "ListView";
        case NodeKind::PageView: return "PageView";
        case NodeKind::CheckBox: return "CheckBox";
        case NodeKind::Slider: return "Slider";
    }
    return "Node";
}

// A kind not listed here counts as a widget kind, so a new plain kind has to be added to this list
// as well as to the enum.
bool isPlainKind(NodeKind kind) {
    switch (kind) {
        case NodeKind::Node:
        case NodeKind::ColorLayer:
        case NodeKind::Scene:
        case NodeKind::Sprite:
        case NodeKind::Armature:
        case NodeKind::EditBox:
        case NodeKind::ParticleSystem:
        case NodeKind::TouchGroup:
        case NodeKind::TextNode:
        case NodeKind::ProgressTimer:
        case NodeKind::ClippingNode:
        case NodeKind::RenderTexture:
        case NodeKind::MotionStreak:
            return true;
        default:
            return false;
    }
}

bool placesChildrenFromAnchor(NodeKind kind) {
    switch (kind) {
        case NodeKind::Widget:
        case NodeKind::Button:
        case NodeKind::Label:
        case NodeKind::ImageView:
        case NodeKind::LabelAtlas:
        case NodeKind::LoadingBar:
        case NodeKind::CheckBox:
        case NodeKind::Slider:
            return true;
        default:
            return false;
    }
}

// The match is exact and case-sensitive. The empty key is not in the list, which is why
// setShaderKey lets it through separately.
bool isShaderKey(std::string_view key) {
    static constexpr std::string_view keys[] = {
        "ShaderPositionTextureColor",
        "ShaderPositionTextureGray",
        "ShaderPositionTextureInverse",
        "ShaderPositionColorPower",
        "ShaderPositionTextureColorAlphaTest",
        "ShaderPositionColor",
        "ShaderPositionTexture",
        "ShaderPositionTexture_uColor",
        "ShaderPositionTextureA8Color",
        "ShaderPosition_uColor",
        "ShaderPositionLengthTextureColor",
        "Shader_ControlSwitch",
    };
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// The result is a bare Node whatever the kind, without the overrides of a derived class. The
// shared pointer is required: removeFromParent and runAction call shared_from_this.
NodePtr Node::create(NodeKind kind, std::string name) {
    NodePtr node = std::make_shared<Node>(kind);
    node->name_ = std::move(name);
    return node;
}

Node::Node(NodeKind kind) : kind_(kind) {}

Node::~Node() {
    // A child held elsewhere outlives this node, and its raw parent pointer would dangle.
    for (const NodePtr& child : children_) child->parent_ = nullptr;
    // Someone may still hold one of these actions: it must not point at a node that is gone.
    for (RunningAction& entry : actions_) {
        // An entry whose action has since been rerun, or now drives another node, is stale;
        // clearing that action would break its newer run.
        if (entry.run != entry.action->run_ || entry.action->target_ != this) continue;
        entry.action->running_ = false;
        entry.action->target_ = nullptr;
    }
}

// ---- Tree ----------------------------------------------------------------------------------------

bool Node::addChild(const NodePtr& child, int z, const std::string& name) {
    // The refusals come before the first change, so a refused child keeps its name, z and place.
    if (!child) {
        writeLine("addChild refused: no child given to " + describe(*this));
        return false;
    }
    if (child->parent_) {
        writeLine("addChild refused: " + describe(*child) + " already has a parent");
        return false;
    }
    if (child->running_) {
        writeLine("addChild refused: " + describe(*child) + " is a running scene");
        return false;
    }
    // The walk starts at this node, so adding a node to itself is caught too. A cycle would keep
    // the shared pointers alive for good and make the loops over ancestors endless.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child.get()) {
            writeLine("addChild refused: " + describe(*child) + " would contain itself");
            return false;
        }
    }
    if (!name.empty()) child->name_ = name;
    child->z_ = z;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    // Arrival only grows, so the child goes after every sibling of the same z.
    const auto place = std::upper_bound(children_.begin(), children_.end(), z,
                                        [](int value, const NodePtr& n) { return value < n->z_; });
    // With siblings at z 0, 0 and 5, a new child of z 0 goes in at index 2, just before the 5.
    children_.insert(place, child);
    if (running_) {
        child->sendEnter();
        if (!Director::instance().inTransition() && child->parent_ == this && child->running_)
            child->sendTransitionFinish();
    }
    // The child's handlers may already have taken it out again, so the parent is tested once more
    // before the hook runs. The call still returns true in that case.
    if (child->parent_ == this) childAdded(*child);
    return true;
}

// Fields are assigned directly, so no virtual setter runs and the texture is shared rather than
// loaded again. The arrival number stays behind: addChild gives the copy its own.
void Node::copyNodeProperties(const Node& from) {
    name_ = from.name_;
    z_ = from.z_;
    position_ = from.position_;
    anchor_ = from.anchor_;
    size_ = from.size_;
    scaleX_ = from.scaleX_;
    scaleY_ = from.scaleY_;
    rotation_ = from.rotation_;
    skewX_ = from.skewX_;
    skewY_ = from.skewY_;
    visible_ = from.visible_;
    opacity_ = from.opacity_;
    color_ = from.color_;
    blend_ = from.blend_;
    shaderKey_ = from.shaderKey_;
    texture_ = from.texture_;
    heldTexture_ = from.heldTexture_;
    text_ = from.text_;
    touchEnabled_ = from.touchEnabled_;
}

// This version makes a base Node, so a class with fields of its own has to override it.
NodePtr Node::copyAlone() const {
    auto copy = std::make_shared<Node>(kind_);
    copy->copyNodeProperties(*this);
    return copy;
}

void Node::removeFromParent() {
    Node* parent = parent_;
    if (!parent) return;
    // The parent may hold the last reference; the events and the cleanup still need the node.
    const NodePtr self = shared_from_this();
    auto found = std::find(parent->children_.begin(), parent->children_.end(), self);
    if (found != parent->children_.end()) parent->children_.erase(found);
    // The node is detached before "exit" goes out, so its handler already sees no parent. The
    // actions stop last, and also when the node was not running.
    parent_ = nullptr;
    if (running_) sendExit();
    cleanupTree();
}

void Node::removeAllChildren() {
    // Moving the list into a local keeps the children alive through their events and lets a
    // handler add new ones without disturbing the loop. All are detached before the first "exit"
    // is sent.
    const std::vector<NodePtr> removed = std::move(children_);
    children_.clear();
    for (const NodePtr& child : removed) child->parent_ = nullptr;
    for (const NodePtr& child : removed) {
        if (child->running_) child->sendExit();
        child->cleanupTree();
    }
}

// When names repeat, the first match in draw order wins.
NodePtr Node::childByName(std::string_view name) const {
    for (const NodePtr& child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// Even an unchanged z renews the arrival: with A and B both at z 0, setting A to 0 again draws it
// after B.
void Node::setLocalZOrder(int z) {
    z_ = z;
    arrival_ = nextArrival();
    if (parent_) parent_->sortChildren();
}

// Keeps the list sorted by z, which the binary search in addChild depends on.
void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
}

// ---- Lifecycle -----------------------------------------------------------------------------------

void Node::notify(const std::string& event) {
    if (!eventHandler_) return;
    // A copy: the handler may replace itself.
    const NodeEventHandler handler = eventHandler_;
    callGuarded([&] { handler(event); });
}

// Each level walks a copy of its children: a handler may add or remove nodes. A child added by a
// handler got its own events from addChild and is skipped here; one removed is no longer ours.
void Node::sendEnter() {
    // Set before the handler runs, so that a child added there gets its events from addChild.
    running_ = true;
    transitionFinished_ = false;
    notify("enter");
    const std::vector<NodePtr> children = children_;
    for (const NodePtr& child : children) {
        // A handler may have taken this node off the stage; its remaining children must then not
        // enter.
        if (!running_) return;
        if (child->parent_ == this && !child->running_) child->sendEnter();
    }
}

void Node::sendExit() {
    // Cleared first, so a child added by the "exit" handler does not receive "enter".
    running_ = false;
    notify("exit");
    const std::vector<NodePtr> children = children_;
    for (const NodePtr& child : children) {
        if (child->parent_ == this && child->running_) child->sendExit();
    }
    // A touch held by a widget of this subtree ends here: its taker left the stage.
    if (ui::touchActive()) ui::noticeExit(*this);
}

void Node::sendToTree(const std::string& event) {
    notify(event);
    const std::vector<NodePtr> children = children_;
    for (const NodePtr& child : children) {
        if (child->parent_ == this && child->running_) child->sendToTree(event);
    }
}

// Once per stay on stage: a node added by a handler during this walk already had its own.
void Node::sendTransitionFinish() {
    if (!transitionFinished_) {
        transitionFinished_ = true;
        notify("enterTransitionFinish");
    }
    // The walk goes on below a node that already had its event, since a descendant added later may
    // still lack its own; each one checks its own flag.
    const std::vector<NodePtr> children = children_;
    for (const NodePtr& child : children) {
        if (child->parent_ == this && child->running_) child->sendTransitionFinish();
    }
}

// Unlike the event walks this visits children that are not running too, as they can also have
// actions.
void Node::cleanupTree() {
    Director::instance().actionManager().stopAllActions(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->cleanupTree();
}

// ---- Geometry ------------------------------------------------------------------------------------

Vec2 Node::childOrigin() const {
    // For a 200 by 80 button with anchor (0.5, 0.5) this is (100, 40).
    if (!placesChildrenFromAnchor(kind_)) return {};
    return {anchor_.x * size_.width, anchor_.y * size_.height};
}

Affine Node::parentTransform() const {
    const Vec2 origin = parent_ ? parent_->childOrigin() : Vec2{};
    const double radians = rotation_ * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    // Clockwise degrees with y up.
    const Affine rotate{cosine, -sine, sine, cosine, 0, 0};
    // A 45 degree skewY has tangent 1 and takes (10, 0) to (10, 10). The tangent grows without
    // bound towards 90 degrees.
    const Affine skew{1, std::tan(skewY_ * std::numbers::pi / 180.0),
                      std::tan(skewX_ * std::numbers::pi / 180.0), 1, 0, 0};
    const Affine scale{scaleX_, 0, 0, scaleY_, 0, 0};
    // The rightmost factor acts first: anchor to the origin, scale, skew, rotate, then move into
    // place. With size 100 by 40, a centred anchor, scale 2 and position (300, 200) under a plain
    // parent, the corner (0, 0) goes to (-50, -20), (-100, -40) and finally (200, 160).
    return translation(position_.x + origin.x, position_.y + origin.y) * rotate * skew * scale *
           translation(-anchor_.x * size_.width, -anchor_.y * size_.height);
}

Affine Node::worldTransform() const {
    Affine transform = parentTransform();
    // Each ancestor is further out, so it multiplies from the left; the root's own transform is
    // included.
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
        transform = ancestor->parentTransform() * transform;
    return transform;
}

// Only the node's own size counts, so children that reach beyond it do not widen the box.
Rect Node::boundingBox() const { return mapBounds(parentTransform(), size_); }

Rect Node::worldBounds() const { return mapBounds(worldTransform(), size_); }

// ---- Look ----------------------------------------------------------------------------------------

void Node::setShaderKey(std::string key) {
    if (!key.empty() && !isShaderKey(key)) {
        writeLine("setShaderKey ignored: no shader program \"" + key + "\" on " + describe(*this));
        return;
    }
    shaderKey_ = std::move(key);
}

void Node::setTexture(std::string texture) {
    // The load comes before the move below, which empties the argument. The name is stored
    // whatever the cache returns.
    heldTexture_ = texture.empty() ? nullptr : textureCache().addImage(texture);
    texture_ = std::move(texture);
}

void Node::showTexture(TexturePtr texture) {
    // The path has to be read before the pointer is moved away.
    texture_ = texture ? texture->path : std::string();
    heldTexture_ = std::move(texture);
}

void Node::setOpacity(double opacity) { opacity_ = std::clamp(opacity, 0.0, 255.0); }

// An opacity of 128 under a parent of 128 shows as about 64. The visible flag plays no part here.
double Node::displayedOpacity() const {
    double shown = opacity_;
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
        shown = shown * ancestor->opacity_ / 255.0;
    return shown;
}

// ---- User data -----------------------------------------------------------------------------------

void Node::setUserData(const std::string& key, std::any value) {
    userData_[key] = std::move(value);
}

// The pointer leads into the map and holds until the key is removed or the node dies. Setting the
// key again replaces the value behind it.
const std::any* Node::userData(const std::string& key) const {
    auto found = userData_.find(key);
    return found == userData_.end() ? nullptr : &found->second;
}

void Node::removeUserData(const std::string& key) { userData_.erase(key); }

// ---- Actions -------------------------------------------------------------------------------------

ActionPtr Node::runAction(ActionPtr action) {
    // shared_from_this throws when no shared pointer owns the node yet, so this cannot be called
    // from a constructor.
    return Director::instance().actionManager().runAction(shared_from_this(), std::move(action));
}

void Node::stopAction(const ActionPtr& action) {
    // A null action, or one that drives another node, is left alone.
    if (action && action->target() == this) Director::instance().actionManager().stopAction(action);
}

void Node::stopAllActions() { Director::instance().actionManager().stopAllActions(*this); }

std::size_t Node::runningActionCount() const {
    return Director::instance().actionManager().runningActionCount(*this);
}

void Node::pauseActions() { Director::instance().actionManager().pauseActions(*this); }

void Node::resumeActions() { Director::instance().actionManager().resumeActions(*this); }

std::vector<ActionPtr> Node::runningActions() const {
    std::vector<ActionPtr> running;
    for (const RunningAction& entry : actions_) {
        // The list can hold entries that are finished or superseded: one recorded for run 1 is
        // skipped once its action is on run 2, even though that action is running.
        if (entry.action->isRunning() && entry.run == entry.action->run_)
            running.push_back(entry.action);
    }
    return running;
}

}  // namespace platform::engine
