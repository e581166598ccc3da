// The message box, in its headless form: a text (or a one-line input), a title, one or two buttons
// with the caller's actions, on the running scene. One box at a time: opening replaces the open
// box (without calling its actions), and the box closes with its scene. Owns the open box.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace scene::alert {

using Action = std::function<void()>;

struct Options {
    Action okFunc;
    Action cancelFunc;
    std::optional<std::string> okStr;
    std::optional<std::string> cancelStr;
    std::optional<std::string> title;
    bool input = false;
    bool myExit = false;  // keep the box open after OK; the OK action closes it with exit()
};

// Opens the box; false when no scene with a root runs. The text "钻石不足" becomes the store offer.
bool create(const std::string& text, Options options = {});
void exit();

// The buttons as the player meets them.
void onOk();
void onCancel();  // also the back key

struct Box {
    std::string text;
    std::string title;  // "" hides it
    bool okShown = true;
    bool cancelShown = true;
    std::string okLabel;  // as shown, spaced by countStr
    std::string cancelLabel;
    bool input = false;
};
std::optional<Box> box();

// A label of exactly two Chinese characters (6 bytes) gets a blank between them.
std::string countStr(const std::string& label);

// The diamond store that the store offer's OK opens (it lives with the store screens).
void setDiamondStoreOpener(Action opener);

void reset();

}  // namespace scene::alert
