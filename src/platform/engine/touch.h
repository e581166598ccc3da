// The touch dispatcher: one touch at a time, delivered to the widget that takes it, and the test
// helpers that drive it. Candidates are the touch-enabled, enabled widgets of the running scene
// whose whole chain up to the scene is visible and that lie under no touch group with its touch
// off; the point must fall inside the widget's world bounds and inside every clipping ancestor. The
// topmost candidate (reverse draw order) that is hit takes the touch. The taker gets "pushDown",
// every "move", and "releaseUp" when the touch ends inside it, else "cancelUp". Inside a scroll
// view, once the touch has moved more than 10 points the view scrolls with it; the taker still gets
// the moves and ends with "cancelUp"; inside a page view (and no scroll view) the same threshold
// starts a swipe of its pages (PageView). A slider that takes the touch follows the finger from
// the press and ends with "releaseUp" wherever the finger lifts; a check box toggles on its
// "releaseUp". A touch no widget takes opens the keyboard of a touch-enabled edit box that it
// starts and ends on. Listeners run guarded. A taker that leaves the stage while
// the finger is down (its screen closed, the scene replaced) hears "cancelUp" at once, as its exit
// ends, and the touch is over: a long-press timer or a pressed flag it keeps is settled.
#pragma once
#include <string>

#include "platform/engine/widget.h"

namespace platform::engine::ui {

// Movement after which a touch inside a scroll view scrolls it.
inline constexpr double kScrollThreshold = 10;

// The widget that would take a touch at the world point, or null.
Widget* hitTest(Vec2 point);

// The phases of the one touch; a begin while a touch is down is ignored (null).
// Each answers the widget that holds the touch (null when none took it).
Widget* touchBegan(Vec2 point);
Widget* touchMoved(Vec2 point);
Widget* touchEnded(Vec2 point);
void touchCancelled();
bool touchActive();
// Drops the touch without events (tests, Director reset).
void resetTouches();
// Called by the node tree when a node's subtree got "exit": ends the touch with "cancelUp" when
// its taker is in that subtree.
void noticeExit(const Node& node);

namespace testing {

// The world point at the centre of the node's bounds.
Vec2 centreOf(const Node& node);
// Down and up at the widget's centre; answers the widget that took the touch.
Widget* tap(const Node& widget);
Widget* press(const Node& widget);
Widget* press(Vec2 point);
Widget* release();  // where the finger last was
Widget* release(Vec2 point);
// Press at the centre, keep the finger down for seconds of frames, release there.
Widget* hold(const Node& widget, double seconds);
// Down at from, steps moves along the line to to, up at to.
Widget* drag(Vec2 from, Vec2 to, int steps = 4);
Widget* drag(const Node& widget, Vec2 by, int steps = 4);
// Calls the widget's listener directly with the event at its centre.
void fire(Widget& widget, TouchEvent event);

}  // namespace testing

}  // namespace platform::engine::ui
