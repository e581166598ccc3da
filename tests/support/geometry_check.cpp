#include "support/geometry_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/layoutReader.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widget.h"

namespace support {
namespace {

using platform::engine::Affine;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::Rect;
using platform::engine::Size;
using platform::engine::Vec2;
namespace ui = platform::engine::ui;

// Rounding of the transforms: half a point is no fault.
constexpr double kSlack = 0.5;
// A touch taker this much of the screen's height and all its width is a layer over the screen.
constexpr double kLayerHeight = 0.75;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return std::string(text) == "-0" ? "0" : text;
}

std::string rectText(const Rect& r) {
    return "(" + number(r.x) + "," + number(r.y) + " " + number(r.width) + "x" +
           number(r.height) + ")";
}

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const double left = std::max(a.x, b.x), right = std::min(a.x + a.width, b.x + b.width);
    const double bottom = std::max(a.y, b.y), top = std::min(a.y + a.height, b.y + b.height);
    if (right - left <= kSlack || top - bottom <= kSlack) return std::nullopt;
    return Rect{left, bottom, right - left, top - bottom};
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Partly on the screen and partly off it. A node wholly off it is parked out of sight (a panel
// slid away, the hub's top bar lifted): nobody sees or touches it.
bool partlyOff(const Rect& shown, const Rect& screen) {
    return intersection(shown, screen).has_value() && !inside(shown, screen);
}

bool contains(const Rect& rect, Vec2 point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
           point.y <= rect.y + rect.height;
}

bool clips(const Node& node) {
    const auto* layout = dynamic_cast<const ui::Layout*>(&node);
    return layout && layout->isClippingEnabled();
}

// The engine's touch takers: enabled, touch-enabled widgets and touch-enabled edit boxes.
bool takesTouches(const Node& node) {
    if (node.kind() == NodeKind::EditBox) return node.isTouchEnabled();
    const auto* widget = dynamic_cast<const ui::Widget*>(&node);
    return widget && widget->isTouchEnabled() && widget->isEnabled();
}

bool isLabel(const Node& node) {
    return (dynamic_cast<const ui::Label*>(&node) || dynamic_cast<const platform::engine::TextNode*>(&node)) &&
           !node.shownText().empty();
}

// A file name with an empty part: "icon_npc_.png", "Image/.png", "a//b.png".
bool hasEmptyPart(const std::string& file) {
    if (file.find("//") != std::string::npos || file.back() == '/') return true;
    std::string stem = file.substr(file.find_last_of('/') == std::string::npos
                                       ? 0
                                       : file.find_last_of('/') + 1);
    if (const std::size_t dot = stem.find_last_of('.'); dot != std::string::npos)
        stem = stem.substr(0, dot);
    if (stem.empty()) return true;
    return stem.front() == '_' || stem.back() == '_' || stem.find("__") != std::string::npos;
}

// The pictures a node shows by name.
std::vector<std::string> picturesOf(const Node& node) {
    std::vector<std::string> out;
    if (!node.texture().empty()) out.push_back(node.texture());
    if (const auto* button = dynamic_cast<const ui::Button*>(&node)) {
        const std::string& shown =
            button->isEnabled() || button->disabledTexture().empty() ? button->normalTexture()
                                                                     : button->disabledTexture();
        if (!shown.empty()) out.push_back(shown);
    }
    if (const auto* layout = dynamic_cast<const ui::Layout*>(&node)) {
        if (!layout->backgroundImage().empty()) out.push_back(layout->backgroundImage());
    }
    return out;
}

struct Place {
    Affine world;
    std::optional<Rect> clip;        // what the clipping ancestors leave visible, world
    bool clippedAway = false;        // a clipping ancestor hides all of it
    const Node* group = nullptr;     // the nearest touch group above
    bool marked = false;             // under a node meant to overflow
    bool moving = false;             // it or an ancestor runs an action: not at rest
    std::string path;
};

struct Seen {
    const Node* node;
    Place place;
};

std::string childName(const Node& child, std::size_t index) {
    return child.name().empty() ? "#" + std::to_string(index) : child.name();
}

// Every visible node below (and with) the root, with where it stands; a touch group with its
// touch off hides its subtree from the touch rules only, so it is kept.
void collect(const Node& node, Place place, std::vector<Seen>& out) {
    if (!node.isVisible()) return;
    if (node.kind() == NodeKind::TouchGroup) place.group = &node;
    if (node.userData(platform::engine::ui::kMeantToOverflow)) place.marked = true;
    if (node.runningActionCount() > 0) place.moving = true;
    out.push_back({&node, place});
    Place inner = place;
    if (clips(node)) {
        const Rect own = platform::engine::mapBounds(place.world, node.contentSize());
        if (inner.clip) {
            const std::optional<Rect> both = intersection(*inner.clip, own);
            if (both) inner.clip = *both;
            else inner.clippedAway = true;
        } else {
            inner.clip = own;
        }
    }
    const std::vector<platform::engine::NodePtr>& children = node.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Place next = inner;
        next.world = inner.world * children[i]->parentTransform();
        next.path = place.path.empty() ? childName(*children[i], i)
                                       : place.path + "/" + childName(*children[i], i);
        collect(*children[i], next, out);
    }
}

bool within(const Node* node, const Node* root) {
    for (const Node* at = node; at; at = at->parent()) {
        if (at == root) return true;
    }
    return false;
}

// Whether the engine's dispatcher looks at the node at all: no touch group with its touch off
// above it.
bool reachable(const Node& node) {
    for (const Node* at = &node; at; at = at->parent()) {
        if (at->kind() == NodeKind::TouchGroup && !at->isTouchEnabled()) return false;
    }
    return true;
}

// The touch takers hit at the point, topmost first, in the dispatcher's order: children of z >= 0
// from the last drawn, the node itself, then those of z < 0; a clipping layout shields what of its
// children lies outside it.
void takersAt(const Node& node, const Affine& world, Vec2 point, std::vector<const Node*>& out) {
    if (!node.isVisible()) return;
    if (node.kind() == NodeKind::TouchGroup && !node.isTouchEnabled()) return;
    const Rect own = platform::engine::mapBounds(world, node.contentSize());
    if (clips(node) && !contains(own, point)) return;
    const std::vector<platform::engine::NodePtr>& children = node.children();
    auto it = children.rbegin();
    for (; it != children.rend() && (*it)->localZOrder() >= 0; ++it)
        takersAt(**it, world * (*it)->parentTransform(), point, out);
    if (takesTouches(node) && contains(own, point)) out.push_back(&node);
    for (; it != children.rend(); ++it)
        takersAt(**it, world * (*it)->parentTransform(), point, out);
}

void add(std::vector<GeometryFault>& faults, const Place& place, const std::string& rule,
         const Rect& rect, const std::string& detail) {
    faults.push_back({place.path, rule,
                      place.path + " " + rectText(rect) + ": " + rule + " (" + detail + ")"});
}

}  // namespace

std::vector<GeometryFault> checkGeometry(const Node& scene, Size screenSize) {
    const Rect screen{0, 0, screenSize.width, screenSize.height};
    std::vector<Seen> seen;
    collect(scene, Place{scene.worldTransform(), std::nullopt, false, nullptr, false, false, ""},
            seen);
    std::vector<GeometryFault> faults;
    for (const Seen& entry : seen) {
        const Node& node = *entry.node;
        const Place& place = entry.place;
        const Rect bounds = platform::engine::mapBounds(place.world, node.contentSize());
        // What of it shows: its part inside the clipping ancestors.
        std::optional<Rect> shown = bounds;
        if (place.clippedAway) shown.reset();
        else if (place.clip) shown = intersection(bounds, *place.clip);

        // A node in motion (an entrance sliding it in, a fade) is judged once it rests.
        if (takesTouches(node) && reachable(node) && shown && !place.moving && bounds.width > 0 &&
            bounds.height > 0) {
            if (!place.marked && partlyOff(*shown, screen))
                add(faults, place, "off screen", bounds, "a node that takes touches");
            const Vec2 centre{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
            // No touch lands off the screen: a parked node's centre is nobody's to take.
            if (contains(*shown, centre) && contains(screen, centre)) {
                std::vector<const Node*> takers;
                takersAt(scene, scene.worldTransform(), centre, takers);
                const Seen* coverer = nullptr;
                for (const Node* taker : takers) {
                    if (within(taker, &node)) break;
                    const Seen* other = nullptr;
                    for (const Seen& s : seen) {
                        if (s.node == taker) other = &s;
                    }
                    if (!other || other->place.group != place.group) continue;
                    // A layer that takes touches across the screen (a popup's shield, a screen
                    // opened over another) holds what lies below on purpose, the popup's own
                    // buttons drawn over the node included.
                    const Rect cover = platform::engine::mapBounds(other->place.world,
                                                                   taker->contentSize());
                    if (cover.width >= screen.width - kSlack &&
                        cover.height >= kLayerHeight * screen.height) {
                        coverer = nullptr;
                        break;
                    }
                    // A button standing on a panel that takes touches leaves the rest of the
                    // panel to take them.
                    if (inside(cover, bounds)) continue;
                    if (!coverer) coverer = other;
                }
                if (coverer)
                    add(faults, place, "covered", bounds,
                        "its centre takes " + coverer->place.path);
            }
        }
        if (isLabel(node) && shown && node.displayedOpacity() > 0 && !place.marked &&
            !place.moving && partlyOff(*shown, screen))
            add(faults, place, "label off screen", bounds, "\"" + node.shownText() + "\"");
        // A picture that did not load has no size: its name is checked whatever its size.
        if (node.displayedOpacity() > 0) {
            for (const std::string& file : picturesOf(node)) {
                if (hasEmptyPart(file))
                    add(faults, place, "picture name", bounds, "\"" + file + "\" has an empty part");
            }
            if (!node.texture().empty() && !node.heldTexture() &&
                !hasEmptyPart(node.texture()))
                add(faults, place, "picture name", bounds,
                    "\"" + node.texture() + "\" is not in the resources");
        }
    }
    return faults;
}

void expectScreenGeometry() {
    const platform::engine::NodePtr& scene =
        platform::engine::Director::instance().runningScene();
    if (!scene || scene->children().empty()) return;
    const std::vector<GeometryFault> faults =
        checkGeometry(*scene, platform::engine::Director::instance().designSize());
    for (const GeometryFault& fault : faults) {
        const auto known = std::find_if(
            knownGeometryFaults().begin(), knownGeometryFaults().end(),
            [&](const KnownGeometryFault& k) { return fault.path == k.path && fault.rule == k.rule; });
        if (known != knownGeometryFaults().end()) {
            platform::engine::writeLine(std::string("geometry (known, ") + known->screen +
                                        "): " + fault.message);
            continue;
        }
        ADD_FAILURE() << "geometry: " << fault.message;
    }
}

}  // namespace support
