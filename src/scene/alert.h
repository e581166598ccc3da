// The message box: a layout box ("tavo/alert") on the running scene above its popups with a text
// (or a one-line input), a title and one or two buttons with the caller's actions; the cancel
// action is also the back key's while the box is open. One box at a time: opening replaces the open box
// (without calling its actions), and the box closes with its scene. Owns the open box: its root,
// its description tree, its actions, its edit box and the dimmer's fade timer.
//
// Also the game start's notice (`createAlert`): the same layout in a scene of its own, so it shows
// before any screen runs (the channel list's answers use it). It stays until its action leaves it
// or the next scene change. Owns the standing notice.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::alert {

// The depth of the message boxes (this one and the choice box) on the running scene: above every
// popup a scene holds (the highest, the contact list, stands at 99) and the busy spinner, below
// the toast and the spending confirmation.
inline constexpr int kBoxZOrder = 120;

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

// Opens the box and answers its root; null when no scene with a root runs. The text "钻石不足"
// becomes the store offer.
platform::engine::NodePtr create(const std::string& text, Options options = {});
// Closes the open box and takes its cancel action off the back-key stack (always).
void exit();
// Shows or hides the open box's warning line.
void setWarn(bool flag);

// The buttons' actions on "releaseUp" (the back key runs onCancel).
void onOk();
void onCancel();

// The open box's root (`this`), its tree (`widget`), the edit box of a box with input
// (`textInput`) and the latest box's input flag (`input`).
platform::engine::NodePtr this_();
tool::WidgetDesc& widget();
std::shared_ptr<platform::engine::ui::EditBox> textInput();
bool input();

// The entrance of the layout boxes: the sound "system_13"; the dimmer takes "tvUI/chunbai.png" and
// from 0.2 s ramps to opacity 150 at 0.5 s; the panel grows from a vertical squash to (1, 1.3) in
// 0.1 s and settles at (1, 1). Answers the dimmer's per-frame timer, which stops at 0.5 s.
platform::engine::TimerHandle onEnter(const platform::engine::NodePtr& dimmer,
                                      const platform::engine::NodePtr& panel);
// Puts a layout box up on the running scene: loads the layout into widget, names its root and
// attaches it as the module's root at z (the module's earlier root goes first). Answers the root.
platform::engine::NodePtr putUp(const std::string& layout, const std::string& name,
                                tool::WidgetDesc& widget, sceneManager::SubSceneModule& module,
                                int z);
// Takes an open layout box off the screen: stops its entrance timer, clears its bound widgets,
// removes its root and clears the popup entry's root. Does nothing for a box that is not open.
void takeDown(platform::engine::NodePtr& root, tool::WidgetDesc& widget,
              std::optional<platform::engine::TimerHandle>& entrance,
              sceneManager::SubSceneModule& module);
// The dimmer of a box over the whole screen, also on screens taller than 960, taking the touches.
void coverScreen(const platform::engine::NodePtr& dimmer);
// Shows text on a bound label and its shadow.
void setButtonLabel(tool::WidgetDesc& label, const std::string& text);

struct Box {
    std::string text;
    std::string title;  // "" hides it
    bool okShown = true;
    bool cancelShown = true;
    std::string okLabel;  // as shown, spaced by countStr
    std::string cancelLabel;
    bool input = false;
};
// What the open box shows, read from its tree.
std::optional<Box> box();

// A label of exactly two three-byte characters (two Chinese characters) gets a blank between
// them; any other stays as it is ("Cancel" is not split).
std::string countStr(const std::string& label);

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
