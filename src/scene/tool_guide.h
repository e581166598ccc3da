// The guide overlays of the screen toolkit. The guide button dims the whole screen and puts a copy
// of the widget to press on top, at the widget's place on the screen, with a pointing hand; tapping
// the copy closes the overlay and calls the guide back. The clip guide darkens everything but a
// framed, blinking hole, may show a prompt beside it, and closes on a tap anywhere. Both overlays
// are widget layers on the engine's scene itself, above the running root and its popups. Owns
// `guideTouch` and the guide button's pending retry.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/engine/widget.h"

namespace scene::tool {

using platform::engine::NodeKind;
using platform::engine::NodePtr;
using platform::engine::Vec2;

// Where the hand presses, from the copy's anchor; `rotate` above 0 puts the hand above the point.
struct guideHandParam {
    double fx = 0;
    double fy = 0;
    double rotate = 0;
    double handScale = 1;
};

// The read fields of one clip-guide step.
struct ClipGuideRow {
    double posx = 0;
    double posy = 0;
    double width = 0;
    double height = 0;
    int adaptPos = 0;
    int adaptSize = 0;
    int chat = 0;
    std::string prompt;
};

// The node kinds that are not widgets; a parent of such a kind is never treated as a layout.
const std::set<NodeKind>& notWidgetType();

// The screen point of the widget's anchor, summed from its position up to the scene (the parents'
// scales and rotations are not applied).
Vec2 guideScreenPoint(const NodePtr& widget);

// Shows the guide-button overlay for the widget and answers its layer. A widget off the screen
// gives null and is tried again every 0.5 s; the overlay of a later try is known by guideTouch.
NodePtr addGuideButton(const platform::engine::ui::WidgetPtr& widget, std::function<void()> callBack,
                       std::optional<guideHandParam> param = guideHandParam{});
// The guide button's overlay now shown, or null.
NodePtr guideTouch();
// True while a try of the guide button waits for its widget to come into view.
bool guideRetryPending();
// The guide step ended another way: its pending try never shows an overlay.
void cancelGuideRetry();

// The looping pointing hand on the node; nothing without a record.
void addGuideHand(const NodePtr& node, const std::optional<guideHandParam>& param);

// The clip-guide overlay of the row; callback runs after a tap has closed it. Answers its layer.
NodePtr addClipingNode(const ClipGuideRow& row, std::function<void()> callback);

// Drops the pending try and forgets the overlay (tests).
void resetGuides();

}  // namespace scene::tool
