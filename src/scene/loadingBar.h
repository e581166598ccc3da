// The percent progress overlay: a layer at z 30 over a node that swallows touches, with a dimmed
// full-screen backdrop, a dial whose radial progress fills clockwise, a blinking glow, a digit
// atlas percentage followed by its percent sign, and a tips line. The battle scene covers its
// animation loading with it and the start-up script its update. Owns the one current overlay (its
// layer held weakly: the node it stands on owns it), the count, the maximum and the function
// called when full; the handle that create answers acts on that state, so an earlier handle drives
// the current overlay.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/effectNode.h"
#include "platform/engine/widget.h"
#include "scene/tool.h"

namespace scene::loadingBar {

inline constexpr int kZOrder = 30;

// The record of operations that create answers.
struct loadingBarHandle {
    std::function<void(double n)> setMaxCount;
    std::function<void(double delta)> update;
    std::function<void()> exit;
    std::function<void()> hide;
    std::function<void(const std::string& text, double now, double max)> show;
    std::function<void(const std::string& text)> setTips;
};

// Shows the overlay over node and answers its handle; an absent maximum means 100. Without a node
// nothing is shown and nothing is answered. A shown overlay is removed first (left on its node it
// would go on swallowing touches there). The ignored second argument of the original call is left
// out.
std::optional<loadingBarHandle> create(std::optional<double> maxCount,
                                       const platform::engine::NodePtr& node,
                                       std::function<void()> onFull = {});
void setMaxCount(double n);
// Shows p percent: the dial at most full, the number p rounded up and capped at 100, placed so
// that number and sign stay centred in the frame.
void serPercent(double p);
void exit();

// The shown overlay's layer (`this`), or null.
platform::engine::NodePtr this_();
// Names the built nodes: bg (the dial), bg/top (the frame), bg/top/img (the glow), bg/top/percent
// (the number). Bound only while an overlay is shown.
tool::WidgetDesc& widget();
std::shared_ptr<platform::engine::ProgressTimer> progress();
std::shared_ptr<platform::engine::ui::Label> tips();

void reset();

}  // namespace scene::loadingBar
