// The platform callbacks: the host's platform events (back key, device id and channel, push token
// and data, channel login, account switch, logout, payment result, app information), the channel
// name the rest of the client decides by (`getPlatform`) and the start of the channel's own login.
// Not a handler module of the registration: the game start loads it, and it registers its host
// events itself and asks both platforms to initialise and to send the app information. Owns only
// its hooks; what it learns is kept in the player state.
//
// This is the form the game start needs: the device id and channel, and the app information, are
// handled here; the events that the login screens answer (back key, push, channel login, switch,
// logout, payment) reach the hook the login subsystem installs, and are printed until then.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace handler::init {

// The host events registered at load, in order.
const std::vector<std::string>& platformEvents();

// Registers the host events (onAppInfo replaces the start-up script's), then asks iOS for
// `gameInit` and `getAppInfo` and Android for `platformInit` and `getAppInfo`.
void load();

// The channel the platform reported (`sdkplatform`), or "tavo" when none or "" was reported.
std::string getPlatform();

// Starts the channel's own login through the platform bridges; the result arrives later as the
// host event onLoginResult.
void sdkLogin(const std::optional<std::string>& loginType = std::nullopt);

// platformInit(deviceId, channel): both kept in the player state.
void platformInit(const Json& deviceId, const Json& channel);
// onAppInfo(text): the seven "|"-separated fields, trimmed, into the player state's `appInfo`.
void onAppInfo(const Json& text);

struct Hooks {
    // The back-key stack's goBackScene, which every back-key event calls.
    std::function<void()> onBack;
    // The server-select screen's login buttons, redrawn when the channel is known.
    std::function<void()> refreshLoginButtons;
    // The login subsystem's handler of the other platform events, by event name.
    std::function<void(const std::string& name, const std::vector<Json>& args)> platformEvent;
};
Hooks& hooks();

void reset();

}  // namespace handler::init
