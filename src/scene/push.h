// The notification banner, in its minimal form: a text that slides in over the running scene for
// 5 s (tapping closes it), announced on the event bus 0.25 s after it was asked for. Owns the shown
// banner and its two timers. The room, gift and recruitment handlers drive it.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/json.h"

namespace scene::push {

inline constexpr double kEventDelaySeconds = 0.25;
inline constexpr double kShowSeconds = 5;

// Shows the banner (replacing a shown one) unless the message center is open, and pushes
// "NEW_PUSH_MESSAGE" after 0.25 s in both cases. The data is the record the banner is about
// (null for none), kept with the shown banner for its tap.
void create(const std::string& text, const Json& data = nullptr);
// The player taps the banner.
void onTouch();

// The shown banner's text, or nothing, and its data (null when none is shown or it has none).
const std::optional<std::string>& shown();
const Json& shownData();

// Whether the message center is open (it lives with the message screens); empty reads as closed.
void setMessageCenterOpen(std::function<bool()> isOpen);

void reset();

}  // namespace scene::push
