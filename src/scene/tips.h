// The toast: a short text near the bottom of the screen that fades in after 0.2 s, stays until 4 s
// and is gone at 4.5 s. Its layer takes no touches, so the screen below stays usable. One toast at
// a time: a new one replaces the shown one, and a scene switch removes it. Owns the shown toast
// (held weakly: it belongs to the node it stands on) and its timers.
#pragma once
#include <optional>
#include <string>

#include "platform/engine/node.h"

namespace scene::tips {

inline constexpr int kDefaultFontSize = 35;
inline constexpr int kZOrder = 131;

// Shows the text ("未知错误" when absent) on node, or on the running scene's root when no node is
// given; nothing when there is neither.
void create(std::optional<std::string> text = std::nullopt,
            const platform::engine::NodePtr& node = nullptr, int fontSize = kDefaultFontSize);
// Cancels the timers and removes the toast at once; safe when none is shown.
void exit();

// The shown toast's layer (`this`) and the content layer the fades act on; null when none.
platform::engine::NodePtr this_();
platform::engine::NodePtr content();
// What the shown toast says, read from its label.
struct Toast {
    std::string text;
    int fontSize = kDefaultFontSize;
};
std::optional<Toast> shown();

void reset();

}  // namespace scene::tips
