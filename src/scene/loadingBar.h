// The percent progress overlay, in its headless form: a full-screen layer at z 30 over a parent
// node with a round progress display, a whole-number percentage and a tips line. The battle scene
// covers its animation loading with it and the start-up script its update. Owns the one current
// overlay (its count, maximum, percentage, tips and the function called when full); the handle
// that create answers acts on that state, so an earlier handle drives the current overlay.
#pragma once
#include <functional>
#include <optional>
#include <string>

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

// Shows the overlay over the named parent node and answers its handle; an absent maximum means
// 100. Without a parent nothing is shown and nothing is answered. The ignored second argument of
// the original call is left out. A second create forgets the first overlay, which stays on its
// node.
std::optional<loadingBarHandle> create(std::optional<double> maxCount,
                                       std::optional<std::string> parent,
                                       std::function<void()> onFull = {});
void setMaxCount(double n);
// Shows p percent: the dial at most full, the number p rounded up and capped at 100.
void serPercent(double p);
void exit();

// What the shown overlay displays.
struct Overlay {
    std::string parent;
    bool visible = true;
    double maxCount = 100;
    double count = 0;
    double dial = 0;     // percent of the dial filled, at most 100
    int number = 0;      // the percent number
    double numberX = 0;  // 0 below 10, 18 below 100, 29 at 100: number and sign stay centred
    std::string tips;
};
std::optional<Overlay> shown();

void reset();

}  // namespace scene::loadingBar
