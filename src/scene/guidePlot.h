// The story dialogue overlay: the opening story of a new player, one scene of dialogue lines of
// the data table `plot` between a left and a right figure, opened by a curtain, advanced by taps
// and skippable. It ends with a figure's reveal and the celebration panel with the badge of
// template 3, whose tap hands control back through the caller's callback. The first-run intro
// opens it after its last segment. The overlay lies directly on the running scene's root (no
// popup of the scene manager, no back-key handler), so replacing the scene removes it.
//
// Owns the one overlay: its root and the parent it went onto, the anchor name and number and the
// video path given to create, the callback, the first-of-two marker of the video's end, and the
// lines of the running scene by `Content`. Its timers are its own group and its effects are
// actions on its nodes: once its scene has been replaced nothing of it runs, and the next create
// starts clean.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"

namespace scene::guidePlot {

using platform::engine::NodePtr;

// The opening story's scene in `plot`, and the overlay's depth on the scene's root.
inline constexpr int64_t kOpeningGroup = 98989;
inline constexpr int kDepth = 30;
// The curtain's five moves of 0.5 s.
inline constexpr double kCurtainSeconds = 2.5;

// Plays the opening story over the running scene; after the reveal and the celebration panel the
// player's tap runs callback (once). Nothing, and no callback, without a running scene. The
// name and number are the anchor's; the dialogue does not depend on them.
void create(std::function<void()> callback = {}, std::optional<std::string> name = std::nullopt,
            std::optional<int64_t> number = std::nullopt);
// Closes the overlay: the video stopped, the widgets released, the root removed, the callback,
// the anchor and the marker forgotten.
void exit();

// The dialogue runner: group's lines over the running scene, end when they are done or skipped.
void pointAnim2(int64_t group, std::function<void()> end);
// Shows line content of the running group (nothing for a number it lacks).
void setInfo(int64_t content);

// The video callbacks (nothing hands them to the player): the first two print their names; the
// video's end and the typewriter's end share the marker, so the later of the two runs its own
// continuation.
void videoSucc();
void videoFail();
void videoFinish();

// The typewriter presentation (nothing starts it): the lines of `newPlot` group 18 from id 180,
// written out one character at a time; then end (on Windows at once, elsewhere through the
// marker shared with the video's end).
void pointAnim(std::function<void()> end);

// ---- reading the overlay (tests) ----
NodePtr root();                 // null when closed
bool attached();                // on the scene's root
bool reading();                 // the curtain has opened and no end step has run
bool ended();                   // the end step has run
int64_t currentContent();       // the line shown, 0 before any
const std::string& selectName();
int64_t selectId();
const std::string& videoPath();
bool isFinish();
platform::engine::ui::WidgetPtr bound(std::string_view path);  // "bg/desc"
platform::engine::NodePtr mask(int which);                     // 1 upper, 2 lower

void reset();

}  // namespace scene::guidePlot
