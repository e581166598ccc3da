// The start-up script and the hot update: the first unit the host runs. It sets the platform
// globals every other unit reads (platform name, design size, bar heights, default font, network
// type, the media and login addresses, the server list), shows the update screen with its progress
// overlay, finds the update server's base address (phones ask a query service by package name),
// then brings the installed script build up to the newest one the update server lists, file by
// file with a two-file journal so that an interrupted update is completed at the next start, and
// finally hands over to the game start.
//
// Sets the platform globals (the globals unit owns them) and owns the hot-update state. It is
// driven by main() once, then only by host events (network type, app information, downloads) and
// by HTTP replies. It sits above the screens, beside the program: it calls the HTTP unit, the
// tutorial-step upload, the progress overlay and, at the hand-over, the game start directly.
//
// Downloaded files are data: they are stored under their savePath and never run. A savePath that is
// absolute, leaves the writable folder or holds a blank is refused with a printed line.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/globals.h"
#include "platform/engine/node.h"
#include "platform/engine/scheduler.h"
#include "platform/json.h"

namespace updateManager {

// A window or device frame in pixels.
struct FrameSize {
    double width = 0;
    double height = 0;
};

// The progress overlay as the update drives it (the percent overlay of the screen toolkit).
struct ProgressOverlay {
    std::function<void(const std::string& text)> setTips;
    std::function<void(double delta)> update;
    std::function<void()> exit;
};

// What the headless update screen shows.
struct UpdateScreen {
    bool shown = false;
    std::string label;  // the text label at (Screen.width / 2, 200)
    std::string font;
    int fontSize = 30;
    double x = 0;
    double y = 200;
    std::string tips;    // the progress overlay's tips text
    double percent = 0;  // the progress overlay's percentage
    bool overlayShown = false;
    platform::engine::NodePtr layer;  // the start layer the progress overlay stands on
};

// A file chosen for the update: where it is fetched and the build whose list named it.
struct ChosenFile {
    std::string url;
    std::int64_t build = 0;
};

// The hot update's state.
struct HotUpdateState {
    std::vector<std::int64_t> serverListRequests;  // outstanding server-list request ids
    std::int64_t serverVersion = 0;                // the target build
    Json appstoreVersion;  // the server list's appstoreversion, null when absent
    bool haveUpdate = false;
    std::map<std::int64_t, Json> updateList;  // update-list entries by build
    std::map<std::string, ChosenFile> fileHash;
    std::set<std::string> logHash;
    std::map<std::string, std::string> journalUrl;  // url of each journaled savePath
    std::set<std::string> arrived;                  // journaled paths that have arrived in this run
    std::set<std::string> pendingVersionInfo;       // file lists asked for and not yet arrived
    int versionInfoCnt = 0;
    int versionInfoHasCnt = 0;
    int newFileCnt = 0;
    int newFileHasCnt = 0;
    std::map<std::string, int> downloadRetries;  // by stored name
    std::function<void()> finishCallBack;
};

// The start-up script's own state.
struct StartState {
    std::string writablePath;
    UpdateScreen screen;
    ProgressOverlay overlay;
    FrameSize frame{640, 1136};  // the device frame (phones) or the window frame (Windows)
    bool finishLoad = false;
    bool finishAnim = false;
    bool handedOver = false;
    bool serverListTaken = false;  // a server list has been accepted in this run
    HotUpdateState update;
    std::optional<platform::engine::TimerHandle> timehandler;  // the intro animation's timer
    // Shows an update-phase message; with a retry action the message offers it.
    std::function<void(const std::string& text, std::function<void()> retry)> alertFunc;
    // What the hand-over starts: the game start (init::load) while empty. The program wraps it to
    // print its stages; the tests of the hot update stop there.
    std::function<void()> gameStart;
};
StartState& state();

// Back to a freshly loaded unit: the platform globals and the state (tests).
void reset();

// The design-size rule: phones scale the frame to a width of 640 with a height of at least 960;
// Windows and Mac keep 640 by 1136.
globals::ScreenSize designSize(std::string_view platformName, FrameSize frame);
// The Windows window frame for a screen height in pixels: 100 pixels less, at 640:1136.
FrameSize windowsFrame(double screenHeightPixels);

// Loading the script (steps A): globals, the deployment switches, then _winMain under the guard.
void load();
void _winMain();
void main();
void regUpdateListener();

// Update base address (phones).
void onChangedNetwork(const Json& type);
void onGetAppInfo(const std::string& text);
void getSetUpdateDownLoadURL(const std::string& pkgName);

void download(const std::string& base, const std::string& path, int type, int index,
              const std::string& localName = "");
std::string getStrFromFile(const std::string& name);
// The file's content, the file being created empty when it does not exist.
std::string getGameLoginFile(const std::string& name);
void firstLaunch();
void firstUpdate();
void finish();
bool getFirstLogin();
void gameInit();

// The update base address (the other address setters are the globals unit's); prints it.
void setUpdateDownLoadURL(const std::string& url);
// Calls alertFunc when set; does nothing otherwise.
void alert(const std::string& text);

// The hot update.
void downloadServerList();
void onDownloadServerList(const std::string& header, const std::string& body, bool ok);
void onDownloadUpdateList(const std::string& header, const std::string& body, bool ok);
// The target build of a store build: the greatest listed build of the server list's store version,
// or maxBuild when none matches.
std::int64_t checkIOSCanUpdate(const std::map<std::int64_t, Json>& updateList,
                               std::int64_t maxBuild, const Json& appstoreVersion);
bool checkUnfinishedFile();
void downloadVersionInfo();
void onDownloadVersionInfo(const std::string& name);
// The platform filter of a savePath, for the running platform.
bool checkFileLegal(std::string_view savePath);
void onDownloadNewFile(const std::string& name);
void finishUpdate();
void onDownload(const Json& type, const Json& name, const Json& index, const Json& bytes);
void onDownloadError(const Json& type, const Json& name, const Json& index);
void onProgress(const Json& type, const Json& index, const Json& percent);

// The script formats' suffixes: files with them are stored as data like any other.
inline constexpr std::string_view kSourceScriptSuffix = ".tvs";
inline constexpr std::string_view kCompiledScriptSuffix = ".tvsc";
// How often a journaled file is fetched again after a download error before the player is asked.
inline constexpr int kDownloadRetries = 3;

}  // namespace updateManager
