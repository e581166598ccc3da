// The notification banner ("tavo/push"): a one-line notice that slides in over the running scene
// when something arrives for the player (a private line, a gift, a follow, a recruitment, a charge
// in the player's room, a recruited role's rank), stays its display time, scrolls a text wider
// than the screen and closes on a tap; a banner given data opens the message center when tapped.
// Every request, shown or not, is announced on the event bus 0.25 s later ("NEW_PUSH_MESSAGE") so
// that other screens refresh their unread counts. At most one banner at a time: a request replaces
// the shown one. Owns the shown banner: its layer, bound tree, data and timers. The follow, gift,
// recruitment, room and system handlers request it; the message center closes it.
#pragma once
#include <optional>
#include <string>

#include "platform/engine/node.h"
#include "platform/json.h"

namespace scene::push {

inline constexpr const char* kLayout = "tavo/push";
inline constexpr const char* kEvent = "NEW_PUSH_MESSAGE";
inline constexpr int kZOrder = 20;
inline constexpr double kEventDelaySeconds = 0.25;
inline constexpr double kShowSeconds = 5;
inline constexpr double kSlideSeconds = 0.5;
inline constexpr double kScrollDelaySeconds = 1.5;
inline constexpr double kScrollStepSeconds = 0.01;
inline constexpr double kScrollStep = 2;  // units to the left per step

// Requests a banner with the text, pushing "NEW_PUSH_MESSAGE" 0.25 s later in every case. Shows
// nothing while the message center is open or no scene runs; otherwise closes a shown banner and
// shows this one on the running scene for `seconds` (5 when not given). `data`, when given (any
// value, the empty text included), makes a tap open the message center. Answers the banner's
// layer, or null when none is shown.
platform::engine::NodePtr create(const std::string& text, std::optional<Json> data = std::nullopt,
                                 std::optional<double> seconds = std::nullopt);
// Closes the shown banner at once: its timers stop and its layer goes. Safe when none is shown.
void exit();
// The tap on the banner (a touch released on its panel): closes it, then opens the message
// center when the banner was given data.
void onTouch();

// The shown banner's text, or nothing; its data (nothing when none is shown or it was given none).
const std::optional<std::string>& shown();
const std::optional<Json>& shownData();
// The shown banner's layer, or null.
platform::engine::NodePtr this_();

void reset();

}  // namespace scene::push
