// The typed inputs of the account screens: an edit box laid over a frame of the layout, so that a
// tap on the frame opens the keyboard on it, with the placeholder, the kind of keyboard and the
// maximum length each screen asks for. Owns nothing: each box belongs to its frame, and its screen
// keeps a reference while open; the account login popup, the registration popup and the test
// login screen build them.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/widget.h"

namespace login::textInput {

namespace ui = platform::engine::ui;

struct Spec {
    std::string placeholder;
    int maxLength = 0;
    ui::EditBoxInputMode mode = ui::EditBoxInputMode::any;
    std::optional<ui::EditBoxInputFlag> flag;
};

// The box over frame, empty, centred on it and as large as it; null (printed) without a frame.
std::shared_ptr<ui::EditBox> overFrame(const ui::WidgetPtr& frame, const Spec& spec);

}  // namespace login::textInput
