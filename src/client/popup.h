// The one way the units below the screens reach them: the message box, the two-button box, the
// game start's notice, the toast, the busy spinner, the scene switch and the question which scene
// runs. The screens sit above the server link and the logic, so their layer installs the
// implementations once at start (scene/popupScreens); the server link, the logic and the video
// unit call the functions below (the handlers, which stand above the screens, call them too, and
// reach every other screen directly).
//
// Owns the installed record. With nothing installed a call prints one line and does nothing; the
// question then answers that no scene runs. Also the scene ids, the names in which the switch and
// the running-scene question speak.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace popup {

// The scene ids by name. Ids 4 and 7-22 are not used.
namespace SceneType {
inline constexpr int mainScene = 1;
inline constexpr int loginScene = 2;
inline constexpr int chatScene = 3;
inline constexpr int fastScene = 5;
inline constexpr int multiBattleScene = 6;
inline constexpr int tvbattleScene = 23;
inline constexpr int battlequest = 24;
inline constexpr int loading = 25;
inline constexpr int serverScene = 26;
inline constexpr int black = 27;
inline constexpr int daily = 28;
inline constexpr int createrole = 29;
inline constexpr int newCreate = 30;
inline constexpr int loginqmScene = 31;
inline constexpr int registerScene = 32;
inline constexpr int battleLoadingScene = 33;
inline constexpr int newGuide = 34;
}  // namespace SceneType

using Action = std::function<void()>;

// What the message box is called with besides its text, as the scene alert takes it. Nothing set:
// one close button; a cancel action alone: one button that runs it (the back key too).
struct MessageBox {
    Action okFunc;
    Action cancelFunc;
    std::optional<std::string> okStr;
    std::optional<std::string> cancelStr;
};

// The implementations, as the screens' layer installs them.
struct Screens {
    std::function<void(const std::string& text, MessageBox box)> messageBox;
    std::function<void(const std::string& text, Action first, Action second,
                       const std::string& firstLabel, const std::string& secondLabel)>
        choiceBox;
    std::function<void(const std::string& text, Action ok, Action cancel,
                       std::optional<std::string> okStr, std::optional<std::string> cancelStr)>
        notice;
    std::function<void(const std::string& text, int fontSize)> toast;
    std::function<void(bool reconnect)> openSpinner;
    std::function<void(bool now)> closeSpinner;
    std::function<void(int sceneId)> changeScene;
    std::function<std::optional<int>()> runningScene;
};
// Replaces what was installed; a field left empty behaves as if nothing were installed.
void install(Screens screens);
const Screens& installedScreens();
// Nothing installed (tests).
void reset();

// The message box on the running scene (scene/alert); one box at a time.
void messageBox(const std::string& text, MessageBox box = {});
// The code-built box of two buttons on the running scene (nothing while that scene has no root).
// Each button runs its action, when given, and closes the box.
void choiceBox(const std::string& text, Action first, Action second, const std::string& firstLabel,
               const std::string& secondLabel);
// The game start's notice (`createAlert`): a box in a scene of its own, titled "公告", shown even
// before any screen runs. Without a cancel action or caption it has one button; captions default to
// the layout's own.
void notice(const std::string& text, Action ok = {}, Action cancel = {},
            std::optional<std::string> okStr = std::nullopt,
            std::optional<std::string> cancelStr = std::nullopt);
// The toast on the running scene.
void toast(const std::string& text, int fontSize);
// The busy spinner; its text is "重连中..." when opened for a reconnection. Closing waits for its
// minimum time unless now.
void openSpinner(bool reconnect = false);
void closeSpinner(bool now = false);

void changeScene(int sceneId);
// The running scene's SceneType id, nothing while none runs.
std::optional<int> runningScene();

}  // namespace popup
