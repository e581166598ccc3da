// The older bar overlay: a layer at z 30 over a node with a dimmed backdrop, an optional picture,
// a bar with a "Loading" line and its percentage. Nothing in the game opens it; it is kept for
// screens that may. The overlay is the record create answers; the module keeps no state.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/widget.h"

namespace scene::loadingBar2 {

inline constexpr int kZOrder = 30;

struct Overlay {
    platform::engine::NodePtr layer;
    double maxCount = 100;
    double nowCount = 0;
    std::function<void()> onFull;
    std::shared_ptr<platform::engine::ui::LoadingBar> bar;
    std::shared_ptr<platform::engine::ui::Label> text;     // "Loading", or the last text given
    std::shared_ptr<platform::engine::ui::Label> percent;  // "33.33%"

    // Adds count (capped at the maximum), keeps text when given, shows the share; onFull on the
    // exact maximum.
    void update(double count, const std::optional<std::string>& text = std::nullopt);
    // The same with now (capped at max) of max.
    void show(const std::optional<std::string>& text, double now, double max);
    void hide();
    void setMaxCount(double count) { maxCount = count; }
    void exit();
};

// Null without a node.
std::shared_ptr<Overlay> create(std::optional<double> maxCount,
                                const std::optional<std::string>& bgPath,
                                const platform::engine::NodePtr& node,
                                std::function<void()> onFull = {});

}  // namespace scene::loadingBar2
