// The server link: the one connection to one game server of the server list. It opens the
// connection (taking over the server's media, login and guide addresses), closes it, and keeps it
// alive with the heartbeat `syncTime`, whose answer `onSyncTime` also syncs the clock. The host
// reports the outcome and the loss later, as the events that handler/nc answers.
//
// Owns the link state below for the run. Driven by the server-select screen, the platform login,
// the battle scene after a loss, logouts, and the reconnection of handler/nc.
//
// The screens this link and its handlers touch sit above them (spinner, scene switch, boxes,
// toast, the battle scene's mark, the quick-login mark); the program reaches them through the
// callback fields of Screens, which it fills at start. An empty field does nothing.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/scheduler.h"
#include "platform/json.h"

namespace logic::nc {

using Action = std::function<void()>;

struct Screens {
    // The busy spinner on the running scene; its text is "重连中..." when reconnecting.
    std::function<void(bool reconnect)> openSpinner;
    // The running scene's `SceneType` id, nothing while none runs.
    std::function<std::optional<int>()> runningScene;
    std::function<void(int sceneId)> changeScene;
    // The code-built box of two buttons on the running scene (nothing while that scene has no
    // root). Each button runs its action, when given, and closes the box.
    std::function<void(const std::string& text, Action first, Action second,
                       const std::string& firstLabel, const std::string& secondLabel)>
        choiceBox;
    std::function<void(const std::string& text, int fontSize)> toast;
    // The message box with only a cancel action: its single button and the back key run it.
    std::function<void(const std::string& text, Action cancel)> messageBox;
    // The game start's notice box, which replaces the running scene (captions optional).
    std::function<void(const std::string& text, Action ok, Action cancel,
                       std::optional<std::string> okStr, std::optional<std::string> cancelStr)>
        createAlert;
    // Sets the battle scene's `disconnect` mark.
    std::function<void()> markBattleDisconnected;
    // The quick-login screen's `fast` mark.
    std::function<void(std::optional<std::string> value)> setFastMark;
};
Screens& screens();

// Seconds between two heartbeats.
inline constexpr double kHeartbeatSeconds = 60;

struct State {
    Json server;     // the serverEntry connected to last; null before the first connection
    int lastId = 0;  // its index in serverList, counted from 1 as the server-select screen does
    std::optional<platform::engine::TimerHandle> hurtTimer;  // the heartbeat, while it runs
    // True from a loss until the next successful connection has read it; every logout clears it.
    bool reConnectFlag = false;
};
State& state();

// Opens the connection to the server at the index (absent: the last one). An index without a
// server, or an entry without a usable ip and port, does nothing more (printed): no spinner, no
// host call.
void connect(std::optional<int> index = std::nullopt, bool reconnect = false);
// Asks the host to close; the host then reports onClose.
void disConnect();

// The heartbeat: startTimeHandler sends at once and then every 60 s; onTick sends one.
void startTimeHandler();
void stopTimer();
void onTick();

// The entry of serverList at an index counted from 1, or null.
Json serverAt(int index);

// Back to the start: no server, no heartbeat, no reconnection pending; the screens stay (tests
// refill them).
void reset();

}  // namespace logic::nc
