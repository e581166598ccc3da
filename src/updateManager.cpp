/*
 * Compares the installed script build with the server's target and closes the gap through
 * downloads, one host event or HTTP reply at a time, with the progress between events held in
 * state(). Control runs from load() to main() and on to downloadServerList(), on phones after a
 * network event and the address query. When the installed build is behind, the update list leads
 * to decideWithTarget(), downloadVersionInfo() fetches the file lists, and startChosenFiles()
 * writes the journal before it starts the files. Arrivals are counted, and finishCallBack holds
 * what follows the last one. finishUpdate() ends every successful path and takes effect once.
 */
#include "updateManager.h"

#include <sstream>
#include <utility>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "config.h"
#include "deploy.h"
#include "iosBridge.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"

namespace updateManager {
namespace {

namespace engine = platform::engine;
namespace host = platform::host;
namespace core = common::system::core;

// What this unit uses of the units beside and below it, in one place.
namespace links {
std::int64_t scriptsVersion() { return config::scriptsVersion(); }
// Called after installed files may have changed, so that the next comparison with the target build
// uses the new installed build.
void reloadConfig() { config::load(); }
// The installed build number falls back on the deployment file's, so that file is read first.
void loadSwitches() {
    deploy::load();
    config::load();
}
bool isappstore() { return deploy::state().isappstore; }
int isImageEncoded() { return deploy::state().isImageEncoded; }
std::string updateDownLoadURL() { return deploy::state().updateDownLoadURL; }
void setUpdateDownLoadURL(const std::string& url) { deploy::state().updateDownLoadURL = url; }
void setVersion(const std::string& version) { deploy::state().version = version; }
std::string builtInRestartUrl() { return deploy::setting("RestartUrl").value_or(""); }
std::string builtInUploadURL() { return deploy::setting("uploadURL").value_or(""); }
// The media download base is the self-hosted file server's root unless the deployment says more.
std::string builtInDownloadURL() {
    return deploy::setting("downloadURL").value_or(deploy::selfServerAddress());
}
std::string queryServiceAddress() { return deploy::setting("queryService").value_or(""); }
void callIOS(const std::string& className, const std::string& method, const Json& args) {
    iosBridge::callStaticMethod(className, method, args);
}
void callAndroid(const std::string& classPath, const std::string& method, const Json& args) {
    platform::host::androidCallStaticMethod(classPath, method, args);
}
}  // namespace links

constexpr std::string_view kLogFile = "update/log.txt";
constexpr std::string_view kSuccessFile = "update/success.txt";
constexpr std::string_view kUpdateListPath = "update/updateList.json";
constexpr std::string_view kServerListPath = "update/serverList.json";
constexpr std::string_view kStoreServerListPath = "update/appstoreServerList.json";
// The two type numbers are handed to the host with a download and come back in onDownload() and
// onDownloadError(), where they select the handler. A request and its handler must therefore use
// the same constant.
constexpr int kFileListType = 7;
constexpr int kUpdateFileType = 8;

// Printed values are joined by tabs, missing ones shown as "nil", as the runtime's print does.
std::string text(const Json& value) {
    if (value.is_null()) return "nil";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}
// The overload for character pointers is needed: a literal converts equally well to Json and to
// std::string, so without it say("...") would be ambiguous.
std::string text(const std::string& value) { return value; }
std::string text(const char* value) { return value; }
std::string text(std::int64_t value) { return std::to_string(value); }
std::string text(int value) { return std::to_string(value); }

// Each argument goes through the matching text() overload. The braced list is evaluated from left
// to right, so the printed order is the argument order.
template <typename... Values>
void say(const Values&... values) {
    core::printTexts(std::vector<std::string>{text(values)...});
}

// A whole number from a JSON number (an integral real counts) or nothing.
std::optional<std::int64_t> wholeNumber(const Json& value) {
    // Text such as "7" is refused here even though it reads as a number. Callers compare the
    // optional directly with a number, and an empty optional equals none.
    if (!value.is_number()) return std::nullopt;
    return common::template_::wholeNumber(value);
}

// Parses without exceptions: malformed text gives an empty optional. The valid text null gives a
// filled optional holding a null value, so callers still have to test the type of what they get.
std::optional<Json> parseJson(const std::string& body) {
    Json decoded = Json::parse(body, nullptr, false);
    if (decoded.is_discarded()) return std::nullopt;
    return decoded;
}

std::string trim(std::string_view piece) {
    const std::size_t start = piece.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return "";
    const std::size_t end = piece.find_last_not_of(" \t\r\n");
    return std::string(piece.substr(start, end - start + 1));
}

// A query value as the HTTP unit encodes it, so a package name cannot change the request.
std::string encodeQueryValue(std::string_view value) {
    // Unreserved characters pass unchanged, a space becomes a plus and each other byte becomes a
    // percent sign with two hex digits: "a b&c" turns into "a+b%26c".
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        // The unsigned cast is required. A plain char may be negative for bytes above 127, which
        // std::isalnum does not accept and which would index the hex table below its start.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

// Line breaks count as blanks too, because a newline inside a path or url would cut one journal
// line into two.
bool hasBlank(std::string_view value) {
    for (const char c : value) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') return true;
    }
    return false;
}

// The full path of a savePath from outside, or nothing with a printed line: a savePath must stay
// inside the writable folder and hold no blank, since the journal splits its lines at the blank.
std::optional<std::string> confinedSavePath(const std::string& savePath) {
    if (hasBlank(savePath)) {
        say("refused savePath with a blank:", savePath);
        return std::nullopt;
    }
    std::optional<std::string> full = engine::confinedWritablePath(savePath);
    if (!full) say("refused savePath:", savePath);
    return full;
}

// Plain concatenation without a confinement check, so it is meant for the fixed names of this
// unit. Names from outside go through confinedSavePath() or engine::confinedWritablePath()
// instead.
std::string fullPath(std::string_view relative) {
    return state().writablePath + std::string(relative);
}

// The text is kept in the screen state as well, so it is recorded even when no overlay hook is
// set.
void setTips(const std::string& tips) {
    state().screen.tips = tips;
    if (state().overlay.setTips) state().overlay.setTips(tips);
}

void setLabel(const std::string& label) { state().screen.label = label; }

std::string countText(int done, int total) {
    return std::to_string(done) + "/" + std::to_string(total);
}

bool isPhone(std::string_view name) { return name == "IOS" || name == "Android"; }

// The resume check, then the end of the update now or once the resumed files have arrived.
void resumeThenFinish() {
    // True means there is nothing to wait for. On false the downloads have been started, and
    // onDownloadNewFile() runs the callback when the last of them arrives.
    if (checkUnfinishedFile()) {
        finishUpdate();
    } else {
        state().update.finishCallBack = finishUpdate;
    }
}

// Both builds must appear in the update list; if either is absent the answer is false. An entry
// without engineBuild compares as null, so two entries that both lack it count as the same engine,
// while one with and one without do not.
bool listedWithSameEngine(std::int64_t installed, std::int64_t target) {
    const std::map<std::int64_t, Json>& list = state().update.updateList;
    const auto installedEntry = list.find(installed);
    const auto targetEntry = list.find(target);
    if (installedEntry == list.end() || targetEntry == list.end()) return false;
    const Json none;
    const Json& installedEngine =
        installedEntry->second.is_object() && installedEntry->second.contains("engineBuild")
            ? installedEntry->second["engineBuild"]
            : none;
    const Json& targetEngine =
        targetEntry->second.is_object() && targetEntry->second.contains("engineBuild")
            ? targetEntry->second["engineBuild"]
            : none;
    return installedEngine == targetEngine;
}

// The journal files lie inside this folder, so they belong to what is to be deleted. The request
// goes to both platform bridges, each in its own argument form: an object for iOS, an array for
// Android.
void deleteUpdateFolder() {
    const std::string path = state().writablePath + "update";
    links::callIOS("AppController", "deleteDirectory", Json{{"path", path}});
    links::callAndroid("cc/quilmarch/tavo/Util", "deleteDirectory", Json::array({path}));
}

// After the resumed files of the journal have arrived: the installed build may have moved on.
void afterResumedFiles() {
    // The config is read again because the resumed files may have brought a new build number. At
    // the target the update ends; otherwise the file lists between the new number and the target
    // are fetched. If the installed build has passed the target, downloadVersionInfo() finds no
    // list to fetch and finishes as well.
    links::reloadConfig();
    if (links::scriptsVersion() == state().update.serverVersion) {
        finishUpdate();
    } else {
        downloadVersionInfo();
    }
}

// Step 2 once the target is known: install, resume, or drop the installed update and decide again.
void decideWithTarget() {
    HotUpdateState& update = state().update;
    const std::int64_t target = update.serverVersion;
    // An installed build at or above the target needs no new lists, yet a journal from an
    // interrupted run may still have files open, so the resume check comes before the end.
    if (links::scriptsVersion() >= target) {
        resumeThenFinish();
        return;
    }
    // With the same engine the script can be brought forward by files alone. An unfinished journal
    // is completed first, because startChosenFiles() would otherwise replace it and its open files
    // would be forgotten.
    if (listedWithSameEngine(links::scriptsVersion(), target)) {
        if (checkUnfinishedFile()) {
            downloadVersionInfo();
        } else {
            update.finishCallBack = afterResumedFiles;
        }
        return;
    }
    // The installed build is on another engine or not listed, so the downloaded update is dropped
    // and the build number read again. Three outcomes follow: already at the target, reachable on
    // the same engine, or neither.
    deleteUpdateFolder();
    links::reloadConfig();
    if (links::scriptsVersion() >= target) {
        finishUpdate();
    } else if (listedWithSameEngine(links::scriptsVersion(), target)) {
        // Starts over from the server list. With the lists unchanged, the next pass finds the same
        // engine and takes the file-by-file branch above.
        downloadServerList();
    } else {
        // No download can bridge differing engines, so the flow stops here with the label showing
        // and without a hand-over.
        setLabel("请重新下载app");
        say("please download the latest app");
    }
}

// Empties the journal's counts and records before it is read again or written anew.
void forgetJournal(HotUpdateState& update) {
    // The counts and sets must be emptied together: arrivals are checked against logHash and
    // arrived, and the end is found by comparing the two counts. The chosen files in fileHash are
    // left alone, since startChosenFiles() still reads them after this call.
    update.newFileCnt = 0;
    update.newFileHasCnt = 0;
    update.logHash.clear();
    update.journalUrl.clear();
    update.arrived.clear();
    update.downloadRetries.clear();
}

void startDownloadOfJournaled(const std::string& savePath) {
    HotUpdateState& update = state().update;
    // The url comes from the journal record, and savePath is passed as the local name under which
    // the arrival is looked up later. A path no longer journaled, such as one from a retry offered
    // before the journal was renewed, is passed over.
    const auto found = update.journalUrl.find(savePath);
    if (found == update.journalUrl.end()) return;
    download(links::updateDownLoadURL(), found->second, kUpdateFileType, 0, savePath);
}

// A download that failed: fetched again a few times, then the player is asked.
void retryDownload(const std::string& name, const std::function<void()>& again) {
    HotUpdateState& update = state().update;
    int& tries = update.downloadRetries[name];
    // With a limit of 3, the first three errors of a name each start another attempt and the
    // fourth asks the player.
    if (tries < kDownloadRetries) {
        ++tries;
        say("download failed, trying again", name, tries);
        again();
        return;
    }
    say("download failed", name);
    if (globals().alertFunc) {
        // The lambda copies the name and the action because the message can be answered long after
        // this call has returned. Accepting sets the counter back to 0, which grants three more
        // automatic attempts.
        globals().alertFunc("资源下载失败，请检查网络后重试", [name, again] {
            state().update.downloadRetries[name] = 0;
            again();
        });
    }
}

}  // namespace

// The function-local static is built on first use, so other units can call this during their own
// start without depending on initialisation order. The same holds for services() and state().
Globals& globals() {
    static Globals values;
    return values;
}

Services& services() {
    static Services hooks;
    return hooks;
}

StartState& state() {
    static StartState start;
    return start;
}

// Assigns new values into the existing objects, so references taken earlier stay valid and see the
// cleared state.
void reset() {
    globals() = Globals{};
    services() = Services{};
    state() = StartState{};
}

ScreenSize designSize(std::string_view platformName, FrameSize frame) {
    ScreenSize size;
    // A phone frame of 750 by 1334 gives 640 / 750 * 1334, about 1138. A frame of 768 by 1024
    // gives about 853 and is raised to 960. The width test keeps a zero frame out of the division;
    // such a phone gets the default size.
    if (isPhone(platformName) && frame.width > 0) {
        size.width = 640;
        size.height = 640 / frame.width * frame.height;
        if (size.height < 960) size.height = 960;
    } else {
        size.height = 640 / size.width * size.height;
    }
    return size;
}

FrameSize windowsFrame(double screenHeightPixels) {
    // A screen 1080 pixels high gives a frame height of 980 and a width of 980 * 640 / 1136, about
    // 552.
    const double height = screenHeightPixels - 100;
    return FrameSize{height * 640 / 1136, height};
}

void load() {
    Globals& g = globals();
    g.isClient = true;
    core::setIsClient(true);
    g.platform = host::C_platform();
    g.PLATFORM = g.platform;
    g.serverList.clear();
    g.Screen = ScreenSize{};
    g.Main_Screen = MainScreenBars{};
    g.RestartUrl = links::builtInRestartUrl();
    core::setRestartUrl(g.RestartUrl);
    if (g.platform == "IOS") {
        g.DEFAULT_FONT = "Avenir-Black";
    } else if (g.platform == "Windows") {
        g.DEFAULT_FONT = "Microsoft YaHei UI Bold";
    } else {
        g.DEFAULT_FONT = "Droid Sans Fallback";
    }
    g.NETWORK_TYPE = 2;

    core::load();
    // The order matters from here on: the upload and download addresses, the image switch and the
    // printed build number below are read after the deployment and config files have been loaded.
    links::loadSwitches();
    if (services().loadUnits) services().loadUnits();
    say("version:", links::scriptsVersion());

    g.uploadURL = links::builtInUploadURL();
    g.downloadURL = links::builtInDownloadURL();
    g.GUIDE_CHAR_ID = 0;
    g.GUIDE_VIDEO_ID = nullptr;
    // Must be set before _winMain() runs, since fullPath() builds the journal and marker paths
    // from it.
    state().writablePath = engine::writablePath();
    say(state().writablePath);
    g.loginServerUrl = "";
    g.defaultList.clear();

    host::C_IsUpdating(1);
    host::setImageEncoded(links::isImageEncoded() != 0);
    // Stays empty until downloadServerList() has chosen between the store list and the ordinary
    // one.
    g.SERVER_LIST_PATH.reset();

    // An error while starting is printed by the error hook instead of stopping the host.
    core::xpcall(_winMain);
}

void _winMain() {
    say("winMain");
    if (globals().platform == "Windows") {
        if (const std::optional<std::int64_t> dpi = host::C_getDPI()) {
            // The low five decimal digits carry the screen height: 9601080 % 100000 is 1080, which
            // windowsFrame() turns into a height of 980. Without a value from the host the frame
            // keeps its default.
            state().frame = windowsFrame(static_cast<double>(*dpi % 100000));
        }
    }
    main();
}

void main() {
    Globals& g = globals();
    // The listeners are registered before anything is requested, so that a host event finds its
    // handler in place.
    regUpdateListener();
    g.Screen = designSize(g.platform, state().frame);
    // The usable height grows one to one with the design height: 960 gives 721 and 1136 gives 897.
    g.Main_Screen.useHeight = 721 + g.Screen.height - 960;

    UpdateScreen& screen = state().screen;
    screen = UpdateScreen{};
    screen.shown = true;
    screen.font = g.DEFAULT_FONT;
    screen.fontSize = 30;
    screen.x = g.Screen.width / 2;
    screen.y = 200;

    if (services().createProgress) {
        // The overlay has to exist before the first setTips(), otherwise that text would reach the
        // screen state but not the overlay.
        state().overlay = services().createProgress(100);
        screen.overlayShown = true;
    }
    setTips("检查更新中...");

    // On phones the flow continues in onChangedNetwork(), which leads to the address query and
    // from there to downloadServerList(). Other platforms use the base address already set.
    if (isPhone(g.platform)) return;  // phones wait for the network type
    downloadServerList();
}

void regUpdateListener() {
    // Arguments the host leaves out are replaced by JSON null, so the handlers can test types
    // without checking counts. A null name or type makes them return without acting.
    core::regListner("onChangedNetwork", [](const std::vector<Json>& args) {
        onChangedNetwork(args.size() > 0 ? args[0] : Json());
    });
    core::regListner("onDownload", [](const std::vector<Json>& args) {
        const Json none;
        onDownload(args.size() > 0 ? args[0] : none, args.size() > 1 ? args[1] : none,
                   args.size() > 2 ? args[2] : none, args.size() > 3 ? args[3] : none);
    });
    core::regListner("onDownloadError", [](const std::vector<Json>& args) {
        const Json none;
        onDownloadError(args.size() > 0 ? args[0] : none, args.size() > 1 ? args[1] : none,
                        args.size() > 2 ? args[2] : none);
    });
    core::regListner("onProgress", [](const std::vector<Json>& args) {
        const Json none;
        onProgress(args.size() > 0 ? args[0] : none, args.size() > 1 ? args[1] : none,
                   args.size() > 2 ? args[2] : none);
    });
}

void onChangedNetwork(const Json& type) {
    const std::optional<std::int64_t> value = wholeNumber(type);
    if (!value) {
        say("updateManager network type", type, "is no number");
        return;
    }
    globals().NETWORK_TYPE = static_cast<int>(*value);
    say("updateManager network type", *value);
    // Type 0 shows the label and stops. A later event with another type takes the flow up again,
    // as no server list has been accepted by then.
    if (*value == 0) {
        setLabel("请检查网络");
        return;
    }
    if (state().serverListTaken) return;  // the server list is in; asking again only repeats it
    // Registered before the request below, so that the answer finds its listener. Repeated network
    // events before a list is accepted may each start a query; the extra list requests are
    // cancelled once one succeeds.
    core::regListner("onAppInfo", [](const std::vector<Json>& args) {
        onGetAppInfo(args.size() > 0 && args[0].is_string() ? args[0].get<std::string>() : "");
    });
    links::callIOS("AppController", "getAppInfo", Json{{"dict", ""}});
    links::callAndroid("com/java/platform/NdkPlatform", "getAppInfo", Json::array({""}));
}

void onGetAppInfo(const std::string& text) {
    // The package name is the part before the first bar: "com.example.game|1.2" gives
    // "com.example.game". Without a bar, find() returns npos and substr() takes the whole text.
    const std::size_t bar = text.find('|');
    const std::string pkgName = trim(std::string_view(text).substr(0, bar));
    getSetUpdateDownLoadURL(pkgName);
}

void getSetUpdateDownLoadURL(const std::string& pkgName) {
    const std::string url =
        links::queryServiceAddress() + "/qmarch/query?pkgName=" + encodeQueryValue(pkgName);
    if (!services().request) {
        say("no HTTP unit to ask the update address");
        return;
    }
    services().request(url, [](const std::string&, const std::string& body, bool ok) {
        // A failed request or a reply that is not JSON ends this attempt without asking for the
        // server list. Another network event can start it again.
        if (!ok) {
            alert("服务器连接失败");
            return;
        }
        const std::optional<Json> reply = parseJson(body);
        if (!reply) {
            say("update address reply is not JSON");
            return;
        }
        say("update address reply", reply->dump());
        // The address is replaced only when errCode is the number 0 and url is text. In every
        // other JSON reply, including one with a nonzero errCode, the base stays as it is and the
        // server list is still fetched.
        if (reply->is_object() && reply->contains("errCode") &&
            wholeNumber((*reply)["errCode"]) == 0) {
            if ((*reply).contains("url") && (*reply)["url"].is_string()) {
                setUpdateDownLoadURL((*reply)["url"].get<std::string>());
            } else {
                say("update address reply without url; the built-in base stays");
            }
        }
        downloadServerList();
    });
}

void download(const std::string& base, const std::string& path, int type, int index,
              const std::string& localName) {
    host::C_download(base, path, type, index, localName);
}

// Joins the lines of a file into one text. A refused path and an unreadable file both give an
// empty string, which onDownloadVersionInfo() then reports as an unreadable list.
std::string getStrFromFile(const std::string& name) {
    const std::optional<std::string> path = engine::confinedWritablePath(name);
    if (!path) return "";
    const std::optional<std::string> content = engine::readFile(*path);
    if (!content) return "";
    std::string joined;
    for (const char c : *content) {
        if (c != '\n' && c != '\r') joined += c;
    }
    return joined;
}

std::string getGameLoginFile(const std::string& name) {
    const std::optional<std::string> path = engine::confinedWritablePath(name);
    if (!path) return "";
    if (!engine::isFileExist(*path)) {
        engine::writeFile(*path, "");
        return "";
    }
    return engine::readFile(*path).value_or("");
}

namespace {
// Runs a one-time step guarded by a file: an empty file means the step has not been taken. The
// content written must not be empty, or the step would be uploaded again at the next call. The
// file is written before the upload, so the marker does not depend on the upload's outcome.
void marker(const std::string& file, const std::string& content, const char* printed, int step) {
    const std::string found = getGameLoginFile(file);
    say(printed, found);
    if (!found.empty()) return;
    engine::writeFile(fullPath(file), content);
    if (services().uploadGuide) services().uploadGuide(step);
}
}  // namespace

void firstLaunch() { marker("GameFirstLaunch.txt", "0", "firstLaunch", 1); }
void firstUpdate() { marker("GameFirstUpdate.txt", "2", "haveUpdate", 2); }

// With this constant result, finish() does not wait for finishAnim.
bool getFirstLogin() { return false; }

void finish() {
    StartState& start = state();
    if (start.handedOver) return;  // the game start loads once
    if (getFirstLogin() && !start.finishAnim) return;
    // Set before gameInit(), so that a call made while the game start loads returns at the first
    // test. onDownloadServerList() reads the same flag to ignore late replies.
    start.handedOver = true;
    gameInit();
}

void gameInit() {
    Globals& g = globals();
    // The timer is cancelled before the game start loads, and its handle is cleared so that it is
    // not cancelled twice.
    if (g.timehandler) {
        core::unSchedule(*g.timehandler);
        g.timehandler.reset();
    }
    if (services().loadGameStart) {
        services().loadGameStart();
    } else {
        say("no game start to hand over to");
    }
}

void setUploadURL(const std::string& url) { globals().uploadURL = url; }
void setDownloadURL(const std::string& url) { globals().downloadURL = url; }

void setLoginServerUrl(const std::string& url) {
    globals().loginServerUrl = url;
    say("loginServerUrl", platform::host::printableAddress(url));
}

void setUpdateDownLoadURL(const std::string& url) {
    links::setUpdateDownLoadURL(url);
    say("updateDownLoadURL", url);
}

void setGuideCharId(const Json& id) {
    globals().GUIDE_CHAR_ID = id;
    say("GUIDE_CHAR_ID", id);
}

void setGuideVideoId(const Json& id) {
    // A null id leaves the earlier one in place, unlike setGuideCharId(), which stores null as
    // well.
    if (id.is_null()) return;
    globals().GUIDE_VIDEO_ID = id;
    say("GUIDE_VIDEO_ID", id);
}

void alert(const std::string& text) {
    // The empty second argument means the message carries no retry action, in contrast to the one
    // from retryDownload().
    if (globals().alertFunc) globals().alertFunc(text, nullptr);
}

// ---- The hot update ----

void downloadServerList() {
    Globals& g = globals();
    g.SERVER_LIST_PATH = std::string(links::isappstore() ? kStoreServerListPath : kServerListPath);
    if (!services().request) {
        say("no HTTP unit to fetch the server list");
        return;
    }
    const std::int64_t id =
        services().request(links::updateDownLoadURL() + *g.SERVER_LIST_PATH, onDownloadServerList);
    // The id is kept because several requests may be open at once; the first accepted reply
    // cancels those recorded here.
    state().update.serverListRequests.push_back(id);
}

void onDownloadServerList(const std::string&, const std::string& body, bool ok) {
    StartState& start = state();
    HotUpdateState& update = start.update;
    // A failed request leaves the other outstanding ids alone, so one of them can still deliver
    // the list.
    if (!ok) {
        say("server list request failed");
        return;
    }
    if (start.handedOver) {
        say("server list after the hand-over ignored");
        return;
    }
    for (const std::int64_t id : update.serverListRequests) {
        if (services().cancelRequest) services().cancelRequest(id);
    }
    update.serverListRequests.clear();
    // From here on onChangedNetwork() no longer asks for the address or the list, even if the body
    // turns out to be unusable.
    start.serverListTaken = true;
    say("onDownloadServerList");

    const std::optional<Json> doc = parseJson(body);
    const bool usable = doc && doc->is_object() && doc->contains("Server") &&
                        (*doc)["Server"].is_array() && doc->contains("maxBuild") &&
                        wholeNumber((*doc)["maxBuild"]).has_value();
    // Without a target build nothing new can be chosen, but files left open by an earlier run are
    // still completed before the game starts.
    if (!usable) {
        say("server list unreadable or without Server or maxBuild; nothing to install");
        resumeThenFinish();
        return;
    }
    Globals& g = globals();
    if (doc->contains("restartUrl") && (*doc)["restartUrl"].is_string()) {
        g.RestartUrl = (*doc)["restartUrl"].get<std::string>();
        core::setRestartUrl(g.RestartUrl);
    }
    // Rebuilt from each reply: a list read a second time must not hold its servers twice.
    g.serverList.clear();
    for (const Json& server : (*doc)["Server"]) g.serverList.push_back(server);
    g.defaultList.clear();
    if (doc->contains("defaultAnnounce") && (*doc)["defaultAnnounce"].is_array()) {
        for (const Json& line : (*doc)["defaultAnnounce"]) {
            if (line.is_string()) g.defaultList.push_back(line.get<std::string>());
        }
    }
    const std::int64_t maxBuild = *wholeNumber((*doc)["maxBuild"]);
    // A first target only: for a store build, onDownloadUpdateList() may replace it with a build
    // that fits the store version.
    update.serverVersion = maxBuild;
    if (doc->contains("version") && (*doc)["version"].is_string()) {
        links::setVersion((*doc)["version"].get<std::string>());
    }
    if (doc->contains("loginServerUrl") && (*doc)["loginServerUrl"].is_string() &&
        services().setServerUrl) {
        services().setServerUrl((*doc)["loginServerUrl"].get<std::string>());
    }
    // Null stands for an absent version, and checkIOSCanUpdate() then matches the entries that
    // have none either.
    update.appstoreVersion = doc->contains("appstoreversion") ? (*doc)["appstoreversion"] : Json();

    firstLaunch();

    // With build 105 installed and maxBuild 105 or lower, the update list is not requested. With
    // 104 installed it is.
    if (links::scriptsVersion() >= maxBuild) {
        resumeThenFinish();
        return;
    }
    // Remembered until finishUpdate(), which then calls firstUpdate().
    update.haveUpdate = true;
    services().request(links::updateDownLoadURL() + std::string(kUpdateListPath),
                       onDownloadUpdateList);
}

std::int64_t checkIOSCanUpdate(const std::map<std::int64_t, Json>& updateList,
                               std::int64_t maxBuild, const Json& appstoreVersion) {
    std::optional<std::int64_t> best;
    for (const auto& [build, entry] : updateList) {
        const Json version = entry.is_object() && entry.contains("appstoreversion")
                                 ? entry["appstoreversion"]
                                 : Json();
        // If builds 10 and 12 carry version "1.0" and build 15 carries "1.1", store version "1.0"
        // gives 12, while "2.0" matches none and gives maxBuild. An absent version is null and
        // equals null.
        if (version == appstoreVersion && (!best || build > *best)) best = build;
    }
    return best.value_or(maxBuild);
}

void onDownloadUpdateList(const std::string&, const std::string& body, bool ok) {
    HotUpdateState& update = state().update;
    say("onDownloadUpdateList");
    if (!ok) {
        say("update list request failed; nothing to install");
        resumeThenFinish();
        return;
    }
    const std::optional<Json> doc = parseJson(body);
    if (!doc || !doc->is_object() || !doc->contains("updateList") ||
        !(*doc)["updateList"].is_array()) {
        say("update list unreadable; nothing to install");
        resumeThenFinish();
        return;
    }
    update.updateList.clear();
    for (const Json& entry : (*doc)["updateList"]) {
        const std::optional<std::int64_t> build = entry.is_object() && entry.contains("build")
                                                      ? wholeNumber(entry["build"])
                                                      : std::nullopt;
        if (!build) {
            say("update list entry without a build skipped", entry.dump());
            continue;
        }
        // If a build is listed twice, the later entry replaces the earlier one.
        update.updateList[*build] = entry;
    }
    if (links::isappstore()) {
        // The target has to be settled before decideWithTarget(), which compares both the
        // installed build and the engine with it.
        update.serverVersion =
            checkIOSCanUpdate(update.updateList, update.serverVersion, update.appstoreVersion);
        say("appstore target build", update.serverVersion);
    }
    decideWithTarget();
}

bool checkUnfinishedFile() {
    say("checkUnfinishedFile");
    HotUpdateState& update = state().update;
    const std::string logPath = fullPath(kLogFile);
    const std::string successPath = fullPath(kSuccessFile);
    // Both journal files are needed to resume. If either is absent the journal counts as finished,
    // and the counts in memory are not touched.
    if (!engine::isFileExist(logPath) || !engine::isFileExist(successPath)) return true;

    std::set<std::string> finished;
    {
        std::istringstream lines(engine::readFile(successPath).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) finished.insert(line);
        }
    }
    forgetJournal(update);
    std::vector<std::string> missing;
    std::istringstream lines(engine::readFile(logPath).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        // The first blank separates the path from the url, which is why a blank in a path is
        // refused before the journal is written.
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) {
            say("journal line without a url skipped", line);
            continue;
        }
        const std::string savePath = line.substr(0, blank);
        const std::string url = line.substr(blank + 1);
        // The path is checked again although it was checked when written, because the journal is
        // read back from disk. A refused line is not counted, so it cannot hold up the end.
        if (!confinedSavePath(savePath)) continue;
        ++update.newFileCnt;
        update.logHash.insert(savePath);
        update.journalUrl[savePath] = url;
        // Files recorded in the success file count as arrived at once. With five journaled files
        // and three recorded, the count starts at 3/5 and two are fetched.
        if (finished.count(savePath) != 0) {
            ++update.newFileHasCnt;
            update.arrived.insert(savePath);
        } else {
            missing.push_back(savePath);
        }
    }
    if (missing.empty()) return true;
    // The downloads start only after the whole journal has been read. Started inside the loop, an
    // early arrival could meet a total that is still too low and end the update too soon.
    for (const std::string& savePath : missing) startDownloadOfJournaled(savePath);
    setTips("更新版本信息：" + countText(update.newFileHasCnt, update.newFileCnt));
    return false;
}

void downloadVersionInfo() {
    HotUpdateState& update = state().update;
    update.versionInfoCnt = 0;
    update.versionInfoHasCnt = 0;
    update.pendingVersionInfo.clear();
    update.fileHash.clear();
    // Replaces a callback left from a resumed journal, so that the arrival of the new files ends
    // the update.
    update.finishCallBack = finishUpdate;
    std::vector<std::string> names;
    // Only listed builds above the installed one count: with 100 installed, target 105, and 102
    // and 105 listed, two file lists are fetched. The names are gathered first so that the total
    // is final before the first download starts.
    for (std::int64_t build = links::scriptsVersion() + 1; build <= update.serverVersion; ++build) {
        if (update.updateList.count(build) == 0) continue;
        ++update.versionInfoCnt;
        names.push_back("update/update_" + std::to_string(build) + ".json");
    }
    if (names.empty()) {
        // Nothing between the installed build and the target: nothing to wait for.
        say("no file list to fetch");
        finishUpdate();
        return;
    }
    for (const std::string& name : names) {
        update.pendingVersionInfo.insert(name);
        download(links::updateDownLoadURL(), name, kFileListType, 0);
    }
    setTips("更新版本信息：0/" + std::to_string(update.versionInfoCnt));
}

namespace {

// The build number in a file list's name, between "update_" and ".json".
std::optional<std::int64_t> buildOfListName(const std::string& name) {
    // In "update/update_105.json" the marker starts at 7 and ".json" at 17. The marker is 7
    // characters long, so three digits are taken from position 14, giving 105. "update_.json" has
    // no digits and gives nothing.
    const std::size_t start = name.rfind("update_");
    const std::size_t end = name.rfind(".json");
    if (start == std::string::npos || end == std::string::npos || end <= start + 7) {
        return std::nullopt;
    }
    const std::string digits = name.substr(start + 7, end - start - 7);
    // Eighteen digits fit into 64 bits whatever their value, so std::stoll below cannot throw for
    // overflow.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 18) {
        return std::nullopt;
    }
    return std::stoll(digits);
}

void chooseFrom(const Json& list, std::int64_t build) {
    HotUpdateState& update = state().update;
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("savePath") || !entry["savePath"].is_string() ||
            !entry.contains("url") || !entry["url"].is_string()) {
            say("file list entry without savePath or url skipped", entry.dump());
            continue;
        }
        const std::string savePath = entry["savePath"].get<std::string>();
        const std::string url = entry["url"].get<std::string>();
        if (!confinedSavePath(savePath)) continue;
        if (url.empty() || hasBlank(url)) {
            say("refused url with a blank:", url);
            continue;
        }
        if (!checkFileLegal(savePath)) continue;
        const auto chosen = update.fileHash.find(savePath);
        // The highest build wins in whatever order the lists arrive: a path named by 102 and 105
        // takes its url from 105. Within one build the first entry stays.
        if (chosen == update.fileHash.end() || chosen->second.build < build) {
            update.fileHash[savePath] = ChosenFile{url, build};
        }
    }
}

// The chosen set: journal first, written in full, then every download.
void startChosenFiles() {
    HotUpdateState& update = state().update;
    // Both old files are removed before the new journal is written. An old success file beside a
    // new log would mark files as arrived that have not been fetched for this update.
    engine::removeFile(fullPath(kLogFile));
    engine::removeFile(fullPath(kSuccessFile));
    forgetJournal(update);
    std::string journal;
    for (const auto& [savePath, file] : update.fileHash) {
        ++update.newFileCnt;
        journal += savePath + " " + file.url + "\n";
        update.logHash.insert(savePath);
        update.journalUrl[savePath] = file.url;
    }
    // The log is written before the success file. An interruption between the two leaves only the
    // log, which checkUnfinishedFile() does not resume; the next run then chooses the files
    // afresh.
    if (!engine::writeFile(fullPath(kLogFile), journal) ||
        !engine::writeFile(fullPath(kSuccessFile), "")) {
        say("cannot write the update journal");
    }
    setTips("更新资源：0/" + std::to_string(update.newFileCnt));
    if (update.newFileCnt == 0) {
        say("no file to install");
        // The callback is taken out before it is called, so it runs once and may itself set a new
        // one.
        std::function<void()> next = std::exchange(update.finishCallBack, nullptr);
        if (next) next();
        return;
    }
    for (const auto& [savePath, file] : update.fileHash) {
        download(links::updateDownLoadURL(), file.url, kUpdateFileType, 0, savePath);
    }
}

}  // namespace

void onDownloadVersionInfo(const std::string& name) {
    HotUpdateState& update = state().update;
    // Erasing the name both checks that it was asked for and makes a second report of the same
    // list count as not asked for.
    if (update.pendingVersionInfo.erase(name) == 0) {
        say("file list not asked for ignored", name);
        return;
    }
    // Counted before the content is looked at, so an unreadable list contributes no files but does
    // not keep the others waiting.
    ++update.versionInfoHasCnt;
    setTips("更新版本信息：" + countText(update.versionInfoHasCnt, update.versionInfoCnt));
    const std::optional<std::int64_t> build = buildOfListName(name);
    const std::optional<Json> list = parseJson(getStrFromFile(name));
    if (!build) {
        say("file list name without a build", name);
    } else if (!list || !list->is_array()) {
        say("file list unreadable", name);
    } else {
        chooseFrom(*list, *build);
    }
    // The files are chosen only once the last list is in, because any list may replace a url with
    // that of a newer build.
    if (update.versionInfoHasCnt == update.versionInfoCnt) startChosenFiles();
}

bool checkFileLegal(std::string_view savePath) {
    const std::string& name = globals().platform;
    const auto holds = [savePath](std::string_view piece) {
        return savePath.find(piece) != std::string_view::npos;
    };
    // The compiled suffix must be tested first, since ".tvsc" also contains ".tvs" and would
    // otherwise be taken for a source script. The pieces are looked for anywhere in the path, not
    // just at its end. For ".tvsc" the answer is true on iOS, for ".tvs" elsewhere.
    if (holds(kCompiledScriptSuffix)) return name == "IOS";
    if (holds(kSourceScriptSuffix)) return name != "IOS";
    if (holds(".ogg")) return name == "Android";
    if (holds(".caf")) return name == "IOS";
    return true;
}

void onDownloadNewFile(const std::string& name) {
    HotUpdateState& update = state().update;
    // Names outside the current journal are ignored, so a late arrival cannot disturb the counts.
    if (update.logHash.count(name) == 0) return;
    if (!update.arrived.insert(name).second) return;  // told twice
    ++update.newFileHasCnt;
    setTips("更新资源：" + countText(update.newFileHasCnt, update.newFileCnt));
    // One line per arrival, flushed at once, so an interruption never loses an arrived file.
    if (!engine::appendFile(fullPath(kSuccessFile), name + "\n")) {
        say("cannot record the arrival of", name);
    }
    // The arrival is recorded before this test, so the success file is up to date when the
    // callback reads the config again or ends the update.
    if (update.newFileHasCnt == update.newFileCnt) {
        std::function<void()> next = std::exchange(update.finishCallBack, nullptr);
        if (next) next();
    }
}

void finishUpdate() {
    StartState& start = state();
    // Several paths may reach this point, such as a resumed journal and a renewed list; the first
    // one finishes and later calls return.
    if (start.finishLoad) return;
    start.finishLoad = true;
    start.screen.percent = 100;
    if (start.overlay.update) start.overlay.update(100);
    // The lambda captures nothing and fetches the state when it runs, so it does not hold on to
    // the reference of this call.
    core::performWithDelay(
        [] {
            StartState& later = state();
            if (later.overlay.exit) later.overlay.exit();
            later.overlay = ProgressOverlay{};
            later.screen.overlayShown = false;
        },
        0);
    finish();
    if (start.update.haveUpdate) firstUpdate();
}

void onDownload(const Json& type, const Json& name, const Json& index, const Json& bytes) {
    say("onDownload", type, name, index, bytes);
    if (!name.is_string()) return;
    // A type that is not a whole number gives an empty optional, which matches neither constant,
    // so the event is printed and otherwise ignored.
    const std::optional<std::int64_t> kind = wholeNumber(type);
    if (kind == kFileListType) {
        onDownloadVersionInfo(name.get<std::string>());
    } else if (kind == kUpdateFileType) {
        onDownloadNewFile(name.get<std::string>());
    }
}

void onDownloadError(const Json& type, const Json& name, const Json&) {
    if (!name.is_string()) return;
    const std::string stored = name.get<std::string>();
    const std::optional<std::int64_t> kind = wholeNumber(type);
    HotUpdateState& update = state().update;
    // Only a journaled file that has not arrived is fetched again, so an error for an arrived or
    // unknown name has no effect. File lists are checked in the same way against
    // pendingVersionInfo.
    if (kind == kUpdateFileType && update.logHash.count(stored) != 0 &&
        update.arrived.count(stored) == 0) {
        retryDownload(stored, [stored] { startDownloadOfJournaled(stored); });
    } else if (kind == kFileListType && update.pendingVersionInfo.count(stored) != 0) {
        retryDownload(stored,
                      [stored] { download(links::updateDownLoadURL(), stored, kFileListType, 0); });
    }
}

// Percentages of single downloads are not used; the progress texts come from the counts of arrived
// lists and files.
void onProgress(const Json&, const Json&, const Json&) {}

}  // namespace updateManager
