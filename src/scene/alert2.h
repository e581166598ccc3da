// The box of two or three caller-defined buttons (layout "tavo/alert2") on the running scene at
// the message boxes' depth: a title, a message and a row of buttons, each closing the box and then running its own
// function; the back key closes it without running any. One box at a time: opening replaces the
// open one. Owns the open box: its root, its description tree and the dimmer's fade timer.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scene/tool.h"

namespace scene::alert2 {

struct Entry {
    std::string str;
    std::function<void()> func;
};

// A row of buttons: the first one's x, the step between them and their y, from the panel's
// centre; isHide hides the third button (and takes its touch).
struct Row {
    double x;
    double offset;
    double y;
    bool isHide;
};
// The row for two buttons, then for three.
inline constexpr Row posList[] = {{-126, 255, -128, true}, {-168, 168, -128, false}};

// Opens the box and answers its root; title and str replace the layout's when given. A list of
// other than two or three entries is refused (printed) and changes nothing; null also when no
// scene with a root runs.
platform::engine::NodePtr create(const std::optional<std::string>& title,
                                 const std::optional<std::string>& str,
                                 std::vector<Entry> btnList);
void exit();

platform::engine::NodePtr this_();
tool::WidgetDesc& widget();

void reset();

}  // namespace scene::alert2
