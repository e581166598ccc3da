// The guide dialogue box: the lines of one dialogue group of the table `newPlot`, one tap at a
// time, with the speaker's name and portrait, laid over the running scene at depth 30 from the
// layout "tavo/guide_dialogue". The last tap closes it and reports the end as the completion event
// of the feature step that opened it ("CLICK_OPEN_FUNCTION_" + step id).
//
// Owns the one box: its root and bound tree, the group, the step, the sorted lines, the line shown,
// the speaker the last line left, whether taps count yet, and its timer. The feature-unlock steps
// drive it; the scene's end closes it like any popup (without the event).
#pragma once
#include <optional>

#include "platform/engine/node.h"
#include "scene/tool.h"

namespace scene::guideDialogue {

// Taps before this many seconds after opening do not count.
inline constexpr double kTapDelaySeconds = 0.5;
inline constexpr int kDepth = 30;
// The text label's width, and the height of one of its lines.
inline constexpr double kLabelWidth = 584;
inline constexpr double kLineHeight = 36;
// What the frame adds to the text's one-line height.
inline constexpr double kFrameExtra = 74;

// Opens the box for the group on behalf of the feature step; a box already up is closed first
// (without its event). Nothing while no scene with a root runs, or for a group without lines.
void create(int groupId, int openFunctionId);
// Closes the box without pushing anything; safe when none is open.
void exit();
// The group of the open box, nothing when none is open.
std::optional<int> shownGroup();
// The index of the line shown (from 0), nothing when none is open.
std::optional<int> shownLine();

// The open box's root and its bound tree (tests, pictures).
platform::engine::NodePtr this_();
tool::WidgetDesc& widget();

void reset();

}  // namespace scene::guideDialogue
