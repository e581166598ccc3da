// The engine's static-method bridges to the platform code of iOS and Android, headless: nothing
// native runs here. Each call is recorded (platform, class, method, arguments, the iOS callback
// and the time) so tests can see exactly what the client asked of the platform, and an iOS call is
// answered by a scriptable responder (success with no value unless a test says otherwise). The
// Android bridge acts only when the host's platform is "Android" and does nothing elsewhere. The
// host's video functions (host.h) are recorded in the same log, so the order of a playback's
// bridge calls around them shows.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace platform::host {

using BridgeCallback = std::function<void(const Json& record)>;

struct BridgeCall {
    std::string platform;  // "IOS" or "Android"
    std::string className;  // "" for a function of the host (recordHostCall)
    std::string methodName;
    Json args;                // the dictionary (iOS) or the list (Android)
    BridgeCallback callback;  // the iOS `callback` field, when the caller gave one
    double time = 0;          // the host clock (C_CLOCK) when it was called
};

// The engine's iOS answer: a success flag and a value; on failure the value is the code (-1..-5).
struct IosBridgeAnswer {
    bool ok = true;
    Json value;
};

using IosResponder = std::function<IosBridgeAnswer(const BridgeCall& call)>;

// The engine's iOS bridge. The client's own iOS bridge calls it only on iOS.
IosBridgeAnswer iosCallStaticMethod(const std::string& className, const std::string& methodName,
                                    const Json& dictionary, BridgeCallback callback = {});
// The engine's Android bridge: on Android records the call; elsewhere does nothing.
void androidCallStaticMethod(const std::string& classPath, const std::string& methodName,
                             const Json& arguments);

// A function of the host itself (the native video view's) in the same log, with the running
// platform, no class, the function's name and its arguments as a list.
void recordHostCall(const std::string& function, Json arguments);

// What was called, oldest first.
const std::vector<BridgeCall>& bridgeCalls();
void clearBridgeCalls();
void setIosResponder(IosResponder responder);

// The app information the platform would report: once set, a getAppInfo call on either bridge is
// answered by the host event onAppInfo with this text (seven fields joined by "|"). Unset, nothing
// answers (tests answer themselves).
void setAppInfoAnswer(std::optional<std::string> text);

// The device id the platform would report: once set, Android `platformInit` is answered by the
// host event platformInit(id, channel) and iOS `getDeviceId` calls its callback with {`udid`: id}.
// Unset, nothing answers.
void setDeviceIdAnswer(std::optional<std::string> id, std::string channel = "");

// The device id of a writable folder: read from its file "deviceId", or made once (32 random hex
// digits) and written there readable by its owner only. Nothing when the file can be neither read
// nor written (printed).
std::optional<std::string> folderDeviceId(const std::string& writableFolder);

// No calls recorded, the default responder, no app-information or device-id answer (tests).
void resetBridges();

}  // namespace platform::host
