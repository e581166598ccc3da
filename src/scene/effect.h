// Two small effects of the badge and role detail screens: a number that grows and floats up beside
// its icon (the plus-value over an attribute after an upgrade), and a particle system on a node.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/effectNode.h"
#include "platform/engine/node.h"

namespace scene::effect {

using platform::engine::NodePtr;
using platform::engine::Vec2;

// The icon leftImage carrying str in the digit atlas (glyphs itemWidth x itemHeight from "0"), both
// shown height tall, growing and rising from startPos to endPos over 1.25 x time; then it goes.
void createTextEffect(const NodePtr& parent, double height, Vec2 startPos, Vec2 endPos, double time,
                      const std::string& leftImage, const std::string& atlasFile, double itemWidth,
                      double itemHeight, const std::string& str);

struct Follower {
    std::shared_ptr<platform::engine::ParticleSystem> obj;
    std::function<void()> stop;    // stops emitting; particles already out run their course
    std::function<void()> remove;  // takes the system off its parent
};
// A particle system from the definition file at pos on parent at z; obj is null when the file
// is refused.
Follower follower(const std::string& file, const NodePtr& parent, Vec2 pos, int z);

}  // namespace scene::effect
