// The bullet comments of a room: text lines that run across a layer from right to left, each on a
// lane of its own while it enters, coloured by its sender's VIP level. A Barrage record belongs to
// the screen that starts it (the battle scene in a room battle) and holds the layer weakly; its
// lines and the lanes' releases run as actions on the layer, so they stop when the layer goes. The
// screen calls addMessage for each room line it wants shown.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"

namespace scene::barrage {

using platform::engine::Color3;
using platform::engine::NodePtr;

// The six line colours by index 1 to 6 (index 1 for players without a VIP colour).
inline constexpr std::array<Color3, 6> kColours = {
    Color3{255, 255, 255}, Color3{83, 236, 162}, Color3{83, 223, 236},
    Color3{214, 110, 240}, Color3{236, 205, 83}, Color3{255, 65, 65}};

struct Barrage {
    std::vector<double> pos;  // the heights of the free lanes
    std::array<Color3, 6> cor = kColours;
    platform::engine::NodeWeak parentLayout;  // the layer the lines are added to
};

// Starts a barrage on the layer: lanes at 20, 50, 80, ... for as long as they stay below the
// layer's height. Null without a layer.
std::shared_ptr<Barrage> initBarrage(const NodePtr& layout);

// The colour index (1 to 6) of a sender's VIP experience: 1 without one (missing, empty, not a
// number) or when its level has no row in the vip table; else the row's colour kind plus one.
int colorIndex(const Json& vipExp);

// Runs the text across the layer on a free lane drawn at random; the lane is free again w/80 s
// after the start (w the line's width), and the line is removed once it has left. Answers the
// line's label, or null when nothing is shown (no text, no free lane, the layer gone).
NodePtr addMessage(const std::shared_ptr<Barrage>& barrage, const std::string& text,
                   const Json& vipExp);

}  // namespace scene::barrage
