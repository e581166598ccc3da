/*
 * Turns client requests into named calls on native code: ios sends an object of named fields to
 * one app class, android sends positional values or a placeholder object to the class path given.
 * A function that has both forms issues them one after the other, with no platform test here.
 * Answers come back only from the iOS side, through a callback or numberAnswer. Method and field
 * names travel as plain text, so the compiler does not notice when one changes.
 */
#include "client/bridge.h"

#include "client/iosBridge.h"
#include "platform/host/host.h"

namespace bridge {
namespace {

// An empty callback means the caller wants no answer; the direct return value is dropped here, and
// numberAnswer makes its own call to read it.
void ios(const std::string& method, const Json& args, Callback callback = {}) {
    iosBridge::callStaticMethod(iosApp, method, args, std::move(callback));
}

void android(const char* classPath, const std::string& method, const Json& args) {
    platform::host::androidCallStaticMethod(classPath, method, args);
}

// The one-empty-text list that Android methods without arguments take.
Json emptyTextList() { return Json::array({""}); }

std::optional<double> numberAnswer(const std::string& method) {
    const iosBridge::Answer answer = iosBridge::callStaticMethod(iosApp, method, placeholder());
    // A failed call and an answer of another type both become no value; the text "512" is refused
    // as well, since it is not a JSON number.
    if (!answer.ok || !answer.value.is_number()) return std::nullopt;
    return answer.value.get<double>();
}

}  // namespace

void callStaticMethod(const std::string& className, const std::string& methodName,
                      const Json& args) {
    // The class name is the caller's choice here, so the platform is tested first; elsewhere than
    // on iOS the call does nothing.
    if (platform::host::C_platform() != "IOS") return;
    iosBridge::callStaticMethod(className, methodName, args);
}

// Builds the object {"dict": ""}. Calls without real arguments use this, emptyTextList or an empty
// list or object, chosen per method, so the forms are not interchangeable.
Json placeholder() { return Json{{"dict", ""}}; }

void getAppInfo() {
    ios("getAppInfo", placeholder());
    android(androidPlatform, "getAppInfo", emptyTextList());
}

void platformStart() {
    ios("gameInit", placeholder());
    android(androidPlatform, "platformInit", emptyTextList());
}

void getDeviceId(Callback callback) { ios("getDeviceId", Json::object(), std::move(callback)); }

std::optional<double> getDeviceMemory() { return numberAnswer("getDeviceMemory"); }
std::optional<double> getDeviceMemoryFree() { return numberAnswer("getDeviceMemoryFree"); }

void restart(const std::string& restartUrl) {
    ios("getURLSchemes", Json::object(), [restartUrl](const Json& record) {
        std::string scheme;
        if (record.is_object() && record.contains("appUrl") && record["appUrl"].is_string()) {
            scheme = record["appUrl"].get<std::string>();
        }
        ios("openUrlWithSafari", Json{{"url", restartUrl + "?appUrl=" + scheme + "://"}});
        // Exit comes after the request to open the address, and only once the scheme answer has
        // arrived; the Android restart below does not wait for that answer.
        platform::host::C_exit();
    });
    android(androidActivity, "restartGame", emptyTextList());
}

void deleteDirectory(const std::string& path) {
    ios("deleteDirectory", Json{{"path", path}});
    android(androidUtil, "deleteDirectory", Json::array({path}));
}

void platformLogin(const std::optional<std::string>& loginType) {
    Json fields = Json::object();
    // Without a login type the field is left out rather than sent as null. Android is not told the
    // type.
    if (loginType) fields["loginType"] = *loginType;
    ios("platformLogin", fields);
    android(androidPlatform, "platformLogin", placeholder());
}

void accountSwitch() {
    // iOS gets the same platformLogout for switching accounts as for logging out; only Android
    // tells the two apart.
    ios("platformLogout", placeholder());
    android(androidPlatform, "accountSwitch", placeholder());
}

void logout() {
    ios("platformLogout", placeholder());
    android(androidPlatform, "logout", placeholder());
}

void realNameRegister() { android(androidPlatform, "realNameRegister", placeholder()); }

void submitLoginGameRole() { android(androidPlatform, "submitLoginGameRole", placeholder()); }

void setUserInfo(const std::string& jsonText) {
    // The text is already encoded JSON and goes as one string element, not as a nested object.
    android(androidPlatform, "setUserInfo", Json::array({jsonText}));
}

void showToolBar() {
    ios("showToolBar", placeholder());
    android(androidPlatform, "showToolBar", placeholder());
}

void hideToolBar() {
    ios("hideToolBar", placeholder());
    android(androidPlatform, "hideToolBar", placeholder());
}

void setExtData(const std::string& jsonText) {
    android(androidPlatform, "setExtData", Json::array({jsonText}));
}

void sendSDKEvent(const std::string& eventName, const std::string& serverId) {
    android(androidPlatform, "sendSDKEvent", Json::array({eventName, serverId}));
}

void pushRegister(const std::string& charId, const std::string& server,
                  const std::string& environment) {
    // Server and environment reach iOS only; Android registers with the character id alone.
    ios("pushRegister",
        Json{{"account", charId}, {"server", server}, {"environment", environment}});
    android(androidUtil, "pushRegister", Json::array({charId}));
}

void setTags(const std::string& playerId, const std::vector<std::string>& roleCharIds) {
    std::string roles;
    // Each id is followed by a comma, the last one too: "7" and "9" give "7,9,", and no ids give
    // an empty text.
    for (const std::string& id : roleCharIds) roles += id + ",";
    android(androidUtil, "setTags", Json::array({playerId, roles}));
}

void clearPush() { ios("clearPush", placeholder()); }

void createStaminaPush(std::int64_t seconds) {
    static const std::string content = "活力满啦，一起来跟女神玩游戏呦，亲～";
    // The type "active" is what cancelStaminaPush names to remove this push, so the two must stay
    // equal. For 3600 seconds iOS gets the number 3600 and Android the text "3600".
    ios("creatPush", Json{{"content", content}, {"type", "active"}, {"time", seconds}});
    android(androidUtil, "createPush", Json::array({"1", std::to_string(seconds), content}));
}

void cancelStaminaPush() {
    ios("delPush", Json{{"type", "active"}});
    android(androidUtil, "clearPush", emptyTextList());
}

void applyScreenLock(const std::optional<std::string>& screenOn) {
    // Only the exact text "1" selects LockScreen; an unset setting or any other text selects
    // UnlockedScreen.
    const bool hold = screenOn && *screenOn == "1";
    android(androidUtil, hold ? "LockScreen" : "UnlockedScreen", Json::array());
}

void setScreenLocked(bool locked) {
    android(androidUtil, locked ? "LockScreen" : "UnlockedScreen", Json::array());
}

void platformPayIos(const Json& fields) { ios("platformPay", fields); }

void platformPayAndroid(const std::string& jsonText) {
    android(androidPlatform, "platformPay", Json::array({jsonText}));
}

void appstoreBuy(const std::string& productId, const std::string& time) {
    ios("appstoreBuy", Json{{"productId", productId}, {"time", time}});
}

void choosePhoto(PhotoSource source, int width, int height, const std::string& tag, bool crop,
                 bool forChat, Callback callback) {
    // The two platforms number the sources the other way round.
    const int iosType = source == PhotoSource::library ? 1 : 2;
    // A library pick is therefore 1 on iOS and "2" on Android, a camera shot 2 and "1".
    const char* androidSource = source == PhotoSource::camera ? "1" : "2";
    // The chat form sends iOS the source alone, without a size. Android gets the same five values
    // either way, and neither the tag nor the crop choice goes to iOS.
    if (forChat) {
        ios("chat", Json{{"type", iosType}}, std::move(callback));
    } else {
        ios("chooseImage", Json{{"type", iosType}, {"width", width}, {"height", height}},
            std::move(callback));
    }
    android(androidUtil, "startPhoto",
            Json::array({tag, androidSource, crop ? "1" : "0", std::to_string(width),
                         std::to_string(height)}));
}

void chooseVideo(bool record, Callback callback) {
    // Shares the iOS method "chat" with choosePhoto, which uses types 1 and 2 there, so video
    // takes 3 for recording and 4 for an existing one.
    ios("chat", Json{{"type", record ? 3 : 4}}, std::move(callback));
    android(
        androidUtil, "videoRecorder",
        record ? Json::array({"CHAT_VIDEO_RECORDER", 1}) : Json::array({"CHAT_VIDEO_LOCAL", 2}));
}

void voiceRecorder(Voice action, const std::string& path) {
    const int type = static_cast<int>(action);
    Json fields{{"type", type}};
    if (action == Voice::play) fields["path"] = path;
    ios("record", fields);
    // Indexed by the number of the action, with an unused empty entry at 0. A new action needs its
    // name at its own index, or the lookup below reads the wrong entry or runs past the array.
    static const char* names[] = {"", "START_AUDIO_RECORDER", "STOP_AUDIO_RECORDER",
                                  "CANCEL_AUDIO_RECORDER", "PLAY_AUDIO"};
    android(androidUtil, "audioRecorder",
            Json::array({names[type], type, action == Voice::play ? path : std::string()}));
}

void playVideo(const std::string& path) {
    ios("playVideo", Json{{"path", path}});
    android(androidUtil, "playVideo", Json::array({path}));
}

void setVideoSize(bool second, int x, int y, int width, int height) {
    // Both platforms use the same method name, but iOS takes the four values as numbers and
    // Android as texts.
    const std::string method = second ? "setVideoSize2" : "setVideoSize";
    ios(method, Json{{"x", x}, {"y", y}, {"width", width}, {"height", height}});
    android(androidActivity, method,
            Json::array({std::to_string(x), std::to_string(y), std::to_string(width),
                         std::to_string(height)}));
}

// Unlike the sizes above, the order goes to iOS as text. Android has its own method name and is
// reached only through androidVideoZorder.
void videoZorder(int zorder) { ios("videoZorder", Json{{"zorder", std::to_string(zorder)}}); }

void androidVideoZorder(int zorder) {
    android(androidActivity, "androidVideoZorder", Json::array({std::to_string(zorder)}));
}

void setAutoLockScreen(bool flag) { ios("setAutoLockScreen", Json{{"flag", flag}}); }

void clearColor() {
    ios("clearColor", placeholder());
    android(androidActivity, "clearColor", Json::array());
}

void quit() { android(androidEngineView, "OnExit", Json::array()); }

}  // namespace bridge
