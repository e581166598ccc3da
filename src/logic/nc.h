// The server link: the one connection to one game server of the server list. It opens the
// connection (taking over the server's media, login and guide addresses), closes it, and keeps it
// alive with the heartbeat `syncTime`, whose answer `onSyncTime` also syncs the clock. The host
// reports the outcome and the loss later, as the events that handler/nc answers.
//
// Owns the link state below for the run. Driven by the server-select screen, the platform login,
// the battle scene after a loss, logouts, and the reconnection of handler/nc.
//
// The spinner it opens is reached through the popup seam.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/scheduler.h"
#include "platform/json.h"

namespace logic::nc {

// Seconds between two heartbeats.
inline constexpr double kHeartbeatSeconds = 60;
// The box when the chosen server's entry has no usable address.
inline constexpr const char* kBadServerText = "服务器地址有误，请选择其他服务器";

struct State {
    Json server;     // the serverEntry connected to last; null before the first connection
    int lastId = 0;  // its index in serverList, counted from 1 as the server-select screen does
    std::optional<platform::engine::TimerHandle> hurtTimer;  // the heartbeat, while it runs
    // True from a loss until the next successful connection has read it; every logout clears it.
    bool reConnectFlag = false;
    // A one-shot action that the battle scene sets when it leaves a battle during which the link
    // was lost and has reconnected: the next login reply of an existing character runs it (it
    // ends that battle) in place of its usual routing, and clears it. It lives here, with the link
    // it reconnects, because the battle scene stands below the login handler that runs it.
    std::function<void()> afterBattleConnect;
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

// Back to the start: no server, no heartbeat, no reconnection pending.
void reset();

}  // namespace logic::nc
