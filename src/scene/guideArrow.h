// The guide arrow: a bobbing arrow that a screen lays over the running scene at depth 20 to point
// the player at a choice (for instance the room directory while no role is recruited yet), from
// the layout "tavo/guide_arrow". Hidden for 0.3 s, it slides in from 640 to the left of its place,
// then bobs 20 down and back up, 0.5 s each way, until `exit`.
//
// Owns the one arrow: its root, bound tree and timer. The screens that show it drive it and call
// `exit` when they close; the scene's end takes it away like any popup.
#pragma once
#include <string>

#include "platform/engine/node.h"
#include "scene/tool.h"

namespace scene::guideArrow {

inline constexpr int kDepth = 20;
inline constexpr double kHiddenSeconds = 0.3;
inline constexpr double kEnterSeconds = 0.3;
inline constexpr double kEnterFrom = 640;  // to the left of its place
inline constexpr double kBobDistance = 20;
inline constexpr double kBobSeconds = 0.5;  // each way

// Shows the arrow moved by (fx, fy) from its place in the layout and answers its root, which the
// caller may hide and show again while its own overlays cover it. An arrow already up is removed
// first; nothing (null) while no scene with a root runs. The hint text is not put on screen.
platform::engine::NodePtr create(const std::string& text, double fx, double fy);
// Removes the arrow; safe when none is up.
void exit();

// The arrow's root and bound tree while it is up (tests, pictures).
platform::engine::NodePtr this_();
tool::WidgetDesc& widget();

void reset();

}  // namespace scene::guideArrow
