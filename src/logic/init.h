// The platform callbacks and the channel bridge: the host's platform events (back key, device id
// and channel, push token and tapped notification, channel login, account switch, logout, payment
// result, app information), the channel login turned into an account token through the login
// server, and the global functions over the iOS and Android bridges that the rest of the client
// calls (the channel name, the channel's login, switch, logout and tool bar, reports, push tags,
// the screen lock). Each global function acts only on the running platform.
//
// Not a handler module of the registration: the game start loads it once, and it registers its
// host events itself and asks both platforms to initialise and to send the app information. It
// builds below the screens: it reaches the back-key stack, the server-select screen's buttons and
// its chosen server through its hooks, and the scene switch, boxes and toasts through the popup
// seam. Owns only its hooks; what it learns is kept in the player state.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace handler::init {

// The host events registered at load, in order.
const std::vector<std::string>& platformEvents();

// Registers the host events (onAppInfo and platformInit replace the start-up script's and the
// step reporter's), then asks iOS for `gameInit` and `getAppInfo` and Android for `platformInit`
// and `getAppInfo`.
void load();

// ---- Host callbacks ----------------------------------------------------------------------------

// platformInit(deviceId, channel): both kept in the player state; the id is also the step
// reporter's, so the device login sends it.
void platformInit(const Json& deviceId, const Json& channel);
void onPushToken(const Json& type, const Json& token);
void onPushData(const Json& msgId, const Json& msgType);
// The channel's login answered: the channel login query of the login server.
void onLoginResult(const Json& uId, const Json& uName, const Json& uSession);
// 1 or "1": the channel ended the account; the link closes without reconnecting and server select
// opens. Anything else does nothing.
void onSwitchResult(const Json& result);
void onLogoutResult(const Json& result);
void onPayResult(const Json& result);
// onAppInfo(text): the seven "|"-separated fields, trimmed, into the player state's `appInfo`.
void onAppInfo(const Json& text);

// ---- The channel login query -------------------------------------------------------------------

// The type-8 query of the running channel for the chosen server's login server (the server list
// entry at chosenServer()); nothing when that entry has no login-server address.
std::optional<std::string> channelLoginQuery();

// ---- Global functions --------------------------------------------------------------------------

// The channels whose builds log in through the channel's own login: the start button starts it,
// and a saved token is not reused on a first connection.
const std::vector<std::string>& sdkLoginChannels();

// The channel the platform reported (`sdkplatform`), or "tavo" when none or "" was reported.
std::string getPlatform();
// Starts the channel's own login; the result arrives later as the host event onLoginResult.
void sdkLogin(const std::optional<std::string>& loginType = std::nullopt);
void sdkAccountSwitch();
void sdkLogout();
void showToolBar();
void hideToolBar();
void realNameRegister();     // Android only
void submitLoginGameRole();  // Android only
// The channel's extra data: one JSON text (Android only).
std::string extData(const std::string& id);
void setExtData(const std::string& id);
void sendSDKEvent(const std::string& eventName);  // with the chosen server's id (Android only)
void setTags(const std::vector<std::string>& tags);  // with the player's id (Android only)
void setScreenState(bool flag);  // true unlocks, false locks the screen (Android only)
void setSdkUserInfo(const std::string& json);  // Android only
// The channel payment of this build: nothing.
void sdkPay();

struct Hooks {
    // The back-key stack's goBackScene, which every back-key event calls.
    std::function<void()> onBack;
    // The server-select screen's login buttons, redrawn when the channel is known.
    std::function<void()> refreshLoginButtons;
    // The server-select screen's chosen server (an index of serverList, from 1).
    std::function<int()> chosenServer;
};
Hooks& hooks();

// The chosen server's index: the hook's, else the deployment's first choice.
int chosenServer();

void reset();

}  // namespace handler::init
