// The message box, in its headless form: a text (or a one-line input), a title, one or two buttons
// with the caller's actions, on the running scene. One box at a time: opening replaces the open
// box (without calling its actions), and the box closes with its scene. Owns the open box.
//
// Also the game start's notice (`createAlert`): the same layout in a scene of its own, so it shows
// before any screen runs (the channel list's answers use it). It stays until its action leaves it
// or the next scene change. Owns the standing notice.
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

// The notice as it stands (the layout "tavo/alert.json" in its headless form).
struct Notice {
    std::string title;  // the label `tital`
    std::string text;   // the label `label`
    std::string okCaption;
    std::string cancelCaption;
    bool cancelShown = true;  // hidden (and untouchable) with neither a cancel action nor caption
    double okX = 0;           // horizontal positions of the buttons in the layout
    double cancelX = 0;
    bool inputShown = false;  // `text_input` and `warn` are always hidden
    bool warnShown = false;
    Action ok;
    Action cancel;
};

// The buttons' places and captions in our layout of the box.
inline constexpr double kLayoutOkX = 170;
inline constexpr double kLayoutCancelX = 470;
inline constexpr const char* kLayoutOkCaption = "确定";
inline constexpr const char* kLayoutCancelCaption = "取消";
inline constexpr const char* kNoticeTitle = "公告";

// Shows the notice; it replaces a standing one.
void createNotice(const std::string& text, Action okFunc = {}, Action cancelFunc = {},
                  std::optional<std::string> okStr = std::nullopt,
                  std::optional<std::string> cancelStr = std::nullopt);
const std::optional<Notice>& notice();
// The notice's buttons as the player releases them; nothing while no notice stands.
void pressNoticeOk();
void pressNoticeCancel();
// The scene change leaves the notice.
void closeNotice();

void reset();

}  // namespace scene::alert
