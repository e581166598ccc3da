// The platform calls of the client, one function per purpose, each issuing the iOS call and the
// Android call with the classes, methods and arguments the native app expects; the bridge of the
// platform that is not running does nothing, so on Windows and Mac every function has no effect.
// Answers that come back as host events reach their handlers through the message entry; iOS
// callbacks are passed through. Owns no state.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/bridges.h"
#include "platform/json.h"

namespace bridge {

using Callback = platform::host::BridgeCallback;

inline constexpr const char* iosApp = "AppController";
inline constexpr const char* androidPlatform = "com/java/platform/NdkPlatform";
inline constexpr const char* androidUtil = "cc/quilmarch/tavo/Util";
inline constexpr const char* androidActivity = "cc/quilmarch/tavo/mainActivity";
inline constexpr const char* androidEngineView = "org/tavo/engine/EngineView";

// The wrapper: on iOS forwards to the iOS bridge and drops its answer; elsewhere nothing.
void callStaticMethod(const std::string& className, const std::string& methodName,
                      const Json& args);

// The placeholder dictionary of methods that take no argument.
Json placeholder();

void getAppInfo();                    // host event onAppInfo
void platformStart();                 // Android: host event platformInit(deviceId, channel)
void getDeviceId(Callback callback);  // iOS: callback record with `udid`
// iOS only: total memory in bytes and free memory in megabytes, when the answer is a number.
std::optional<double> getDeviceMemory();
std::optional<double> getDeviceMemoryFree();
// iOS: asks the URL scheme, opens restartUrl + "?appUrl=" + scheme + "://" and quits; Android:
// restarts the app.
void restart(const std::string& restartUrl);
void deleteDirectory(const std::string& path);
void platformLogin(const std::optional<std::string>& loginType);  // host event onLoginResult
void accountSwitch();  // host events onSwitchResult and onLogoutResult
void logout();         // host event onLogoutResult
void realNameRegister();     // Android only
void submitLoginGameRole();  // Android only
void setUserInfo(const std::string& jsonText);  // Android only
void showToolBar();
void hideToolBar();
void setExtData(const std::string& jsonText);                                  // Android only
void sendSDKEvent(const std::string& eventName, const std::string& serverId);  // Android only
void pushRegister(const std::string& charId, const std::string& server,
                  const std::string& environment);  // host event onPushToken
void setTags(const std::string& playerId, const std::vector<std::string>& roleCharIds);
void clearPush();  // iOS only
void createStaminaPush(std::int64_t seconds);
void cancelStaminaPush();
void applyScreenLock(const std::optional<std::string>& screenOn);             // Android only
void setScreenLocked(bool locked);                                             // Android only
// A channel payment (host event onPayResult): iOS with one dictionary of fields, Android with one
// JSON text of fields; each only on its own platform.
void platformPayIos(const Json& fields);
void platformPayAndroid(const std::string& jsonText);
void appstoreBuy(const std::string& productId, const std::string& time);      // iOS only

enum class PhotoSource { library, camera };
// iOS callback record with `fullPath` (`chooseImage`, or `chat` for the room chat's pictures);
// Android: host event onTakePhoto.
void choosePhoto(PhotoSource source, int width, int height, const std::string& tag, bool crop,
                 bool forChat, Callback callback);
// A video recorded (true) or taken from the library; host event onConvertFinish on Android.
void chooseVideo(bool record, Callback callback);

enum class Voice { start = 1, stop = 2, cancel = 3, play = 4 };
void voiceRecorder(Voice action, const std::string& path = "");
void playVideo(const std::string& path);
void setVideoSize(bool second, int x, int y, int width, int height);
// The video view's layer: set apart on each platform, around the start of a playback.
void videoZorder(int zorder);         // iOS only
void androidVideoZorder(int zorder);  // Android only
void setAutoLockScreen(bool flag);  // iOS only
void clearColor();
void quit();  // Android: the app ends

}  // namespace bridge
