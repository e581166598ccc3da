/*
 * Passes each request for a box, a toast, the spinner or a scene to the function installed for it,
 * so callers depend on this unit and not on the screens. install has to run before the first
 * request: a request that finds its slot empty prints one line and is dropped, not kept for later.
 */
#include "client/popup.h"
#include "platform/resets.h"

#include <utility>

#include "common/system/core.h"

namespace popup {
namespace {

namespace core = common::system::core;

Screens& installed() {
    static Screens screens;
    return screens;
}

// The one line of a call that finds nothing installed.
void missing(const char* what, const std::optional<std::string>& text = std::nullopt) {
    core::print("popup: no screen installed for", what, text);
}

}  // namespace

// Replaces the whole set, so a slot left empty in the new one is empty afterwards, even if the
// earlier set had filled it.
void install(Screens screens) { installed() = std::move(screens); }

const Screens& installedScreens() { return installed(); }

void reset() { installed() = Screens{}; }

void messageBox(const std::string& text, MessageBox box) {
    // missing returns nothing, so this prints and leaves in one statement; the box is discarded
    // with whatever it carries.
    if (!installed().messageBox) return missing("messageBox", text);
    installed().messageBox(text, std::move(box));
}

void choiceBox(const std::string& text, Action first, Action second, const std::string& firstLabel,
               const std::string& secondLabel) {
    // Neither action runs in this case, so a caller that waits for the choice gets no answer.
    if (!installed().choiceBox) return missing("choiceBox", text);
    installed().choiceBox(text, std::move(first), std::move(second), firstLabel, secondLabel);
}

void notice(const std::string& text, Action ok, Action cancel, std::optional<std::string> okStr,
            std::optional<std::string> cancelStr) {
    if (!installed().notice) return missing("notice", text);
    installed().notice(text, std::move(ok), std::move(cancel), std::move(okStr),
                       std::move(cancelStr));
}

void toast(const std::string& text, int fontSize) {
    if (!installed().toast) return missing("toast", text);
    installed().toast(text, fontSize);
}

void openSpinner(bool reconnect) {
    if (!installed().openSpinner) return missing("openSpinner");
    installed().openSpinner(reconnect);
}

void closeSpinner(bool now) {
    if (!installed().closeSpinner) return missing("closeSpinner");
    installed().closeSpinner(now);
}

void changeScene(int sceneId) {
    if (!installed().changeScene) return missing("changeScene", std::to_string(sceneId));
    installed().changeScene(sceneId);
}

std::optional<int> runningScene() {
    // Here the line is printed separately because the function has to return a value; nullopt
    // tells the caller that no scene is known.
    if (!installed().runningScene) {
        missing("runningScene");
        return std::nullopt;
    }
    return installed().runningScene();
}

TAVO_RESET(reset);

}  // namespace popup
