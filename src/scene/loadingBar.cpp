#include "scene/loadingBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace scene::loadingBar {
namespace {

struct State {
    std::optional<Overlay> overlay;
    // The module's count and maximum live on after an exit, as the handle's operations act on
    // them; only the display goes with the overlay.
    double maxCount = 100;
    double count = 0;
    std::function<void()> onFull;
};

State& state() {
    static State current;
    return current;
}

void callOnFullWhen(bool full) {
    // Only exact equality: a count that jumps over the maximum never calls it.
    if (full && state().onFull) {
        const std::function<void()> onFull = state().onFull;
        onFull();
    }
}

void update(double delta) {
    State& s = state();
    s.count += delta;
    if (s.overlay) s.overlay->count = s.count;
    serPercent(s.count / s.maxCount * 100);
    callOnFullWhen(s.count == s.maxCount);
}

void show(const std::string& text, double now, double max) {
    State& s = state();
    serPercent(now / max * 100);
    if (s.overlay) s.overlay->tips = text;
    callOnFullWhen(now == max);
}

void hide() {
    if (state().overlay) state().overlay->visible = false;
}

void setTips(const std::string& text) {
    if (state().overlay) state().overlay->tips = text;
}

}  // namespace

std::optional<loadingBarHandle> create(std::optional<double> maxCount,
                                       std::optional<std::string> parent,
                                       std::function<void()> onFull) {
    if (!parent) return std::nullopt;
    State& s = state();
    s.maxCount = maxCount.value_or(100);
    s.count = 0;
    s.onFull = std::move(onFull);
    s.overlay = Overlay{};
    s.overlay->parent = std::move(*parent);
    s.overlay->maxCount = s.maxCount;
    serPercent(0);

    loadingBarHandle handle;
    handle.setMaxCount = setMaxCount;
    handle.update = update;
    handle.exit = exit;
    handle.hide = hide;
    handle.show = show;
    handle.setTips = setTips;
    return handle;
}

void setMaxCount(double n) {
    // Not redrawn until the next update or show.
    state().maxCount = n;
    if (state().overlay) state().overlay->maxCount = n;
}

void serPercent(double p) {
    std::optional<Overlay>& overlay = state().overlay;
    if (!overlay) return;
    if (std::isnan(p)) p = 0;  // a maximum of 0 shows an empty dial rather than garbage
    overlay->dial = std::clamp(p, 0.0, 100.0);
    const double rounded = std::min(std::ceil(p), 100.0);
    overlay->number = static_cast<int>(std::max(rounded, 0.0));
    overlay->numberX = overlay->number < 10 ? 0 : overlay->number < 100 ? 18 : 29;
}

void exit() { state().overlay.reset(); }

std::optional<Overlay> shown() { return state().overlay; }

void reset() { state() = State{}; }

}  // namespace scene::loadingBar
