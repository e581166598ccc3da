// Where things are drawn: the world points of a node's anchor and centre, for tests that check
// what the player sees rather than the local numbers a unit set.
#pragma once
#include "platform/engine/node.h"

namespace support {

inline platform::engine::Vec2 worldAnchor(const platform::engine::Node& node) {
    const platform::engine::Size size = node.contentSize();
    return node.worldTransform().apply(
        {node.anchorPoint().x * size.width, node.anchorPoint().y * size.height});
}

inline platform::engine::Vec2 worldCentre(const platform::engine::Node& node) {
    const platform::engine::Size size = node.contentSize();
    return node.worldTransform().apply({size.width / 2, size.height / 2});
}

// From b to a, in world points.
inline platform::engine::Vec2 worldOffset(const platform::engine::Vec2& a,
                                          const platform::engine::Vec2& b) {
    return {a.x - b.x, a.y - b.y};
}

}  // namespace support
