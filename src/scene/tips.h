// The toast, in its headless form: a short text shown on the running scene that fades in after
// 0.2 s, stays until 4 s and is gone at 4.5 s. One toast at a time: a new one replaces the shown
// one, and a scene switch removes it. Owns the shown toast and its two timers.
#pragma once
#include <optional>
#include <string>

namespace scene::tips {

inline constexpr int kDefaultFontSize = 35;

// Shows the text ("未知错误" when absent) on the running scene; nothing without one.
void create(std::optional<std::string> text = std::nullopt, int fontSize = kDefaultFontSize);
// Cancels the timers and removes the toast at once; safe when none is shown.
void exit();

struct Toast {
    std::string text;
    int fontSize = kDefaultFontSize;
    bool visible = false;  // faded in (from 0.2 s to 4 s after create)
};
// The shown toast, or nothing.
std::optional<Toast> shown();

void reset();

}  // namespace scene::tips
