// The box of a long text in a scrolling list with one close button (layout "tavo/scroll_alert")
// on the running scene at z 32; the button and the back key close it. No screen opens it yet. One
// box at a time. Owns the open box: its root, its description tree and the dimmer's fade timer.
#pragma once
#include <optional>
#include <string>

#include "scene/tool.h"

namespace scene::scroll_alert {

// Opens the box with text ("" when absent) and answers its root; null when no scene runs.
platform::engine::NodePtr create(const std::optional<std::string>& text = std::nullopt);
void exit();

platform::engine::NodePtr this_();
tool::WidgetDesc& widget();

void reset();

}  // namespace scene::scroll_alert
