#include "startup/updateManager.h"
#include "platform/resets.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <utility>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "client/config.h"
#include "client/deploy.h"
#include "startup/init.h"
#include "client/iosBridge.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/texture.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/loadingBar.h"

namespace updateManager {
namespace {

namespace engine = platform::engine;
namespace host = platform::host;
namespace core = common::system::core;

constexpr std::string_view kLogFile = "update/log.txt";
constexpr std::string_view kSuccessFile = "update/success.txt";
constexpr std::string_view kUpdateListPath = "update/updateList.json";
constexpr std::string_view kServerListPath = "update/serverList.json";
constexpr std::string_view kStoreServerListPath = "update/appstoreServerList.json";
constexpr int kFileListType = 7;
constexpr int kUpdateFileType = 8;

// A whole number from a JSON number (an integral real counts) or nothing.
std::optional<std::int64_t> wholeNumber(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    return common::template_::wholeNumber(value);
}

std::optional<Json> parseJson(const std::string& body) {
    Json decoded = platform::readJsonOrDiscarded(body);
    if (decoded.is_discarded()) return std::nullopt;
    return decoded;
}

std::string trim(std::string_view piece) {
    const std::size_t start = piece.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return "";
    const std::size_t end = piece.find_last_not_of(" \t\r\n");
    return std::string(piece.substr(start, end - start + 1));
}

bool hasBlank(std::string_view value) {
    for (const char c : value) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') return true;
    }
    return false;
}

// A savePath naming one of the update's own files, which a downloaded file must never replace: the
// journal, the lists and the file lists ("update/update_<build>.json"), and part files.
bool isOwnStateFile(std::string_view savePath) {
    for (std::string_view own : {kLogFile, kSuccessFile, kUpdateListPath, kServerListPath,
                                 kStoreServerListPath, std::string_view("update/channel.json")}) {
        if (savePath == own) return true;
    }
    return (savePath.starts_with("update/update_") && savePath.ends_with(".json")) ||
           savePath.ends_with(".part");
}

// The full path of a savePath from outside, or nothing with a printed line. Installed files are
// only read from the writable folder's "update" folder, so a savePath must lie inside it (never the
// databases or the media list beside it), name none of the update's own files, and hold no blank,
// since the journal splits its lines at the blank.
std::optional<std::string> confinedSavePath(const std::string& savePath) {
    if (hasBlank(savePath)) {
        core::print("refused savePath with a blank:", savePath);
        return std::nullopt;
    }
    if (!savePath.starts_with("update/") || isOwnStateFile(savePath)) {
        core::print("refused savePath outside the installed files:", savePath);
        return std::nullopt;
    }
    std::optional<std::string> full = engine::confinedWritablePath(savePath);
    if (!full) core::print("refused savePath:", savePath);
    return full;
}

std::string fullPath(std::string_view relative) {
    return state().writablePath + std::string(relative);
}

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
    if (checkUnfinishedFile()) {
        finishUpdate();
    } else {
        state().update.finishCallBack = finishUpdate;
    }
}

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

void deleteUpdateFolder() {
    engine::textureCache().forgetResolvedNames();
    const std::string path = state().writablePath + "update";
    iosBridge::callStaticMethod("AppController", "deleteDirectory", Json{{"path", path}});
    host::androidCallStaticMethod("cc/quilmarch/tavo/Util", "deleteDirectory", Json::array({path}));
}

// After the resumed files of the journal have arrived: the installed build may have moved on.
void afterResumedFiles() {
    config::load();
    if (config::scriptsVersion() == state().update.serverVersion) {
        finishUpdate();
    } else {
        downloadVersionInfo();
    }
}

// Step 2 once the target is known: install, resume, or drop the installed update and decide again.
void decideWithTarget() {
    HotUpdateState& update = state().update;
    const std::int64_t target = update.serverVersion;
    if (config::scriptsVersion() >= target) {
        resumeThenFinish();
        return;
    }
    if (listedWithSameEngine(config::scriptsVersion(), target)) {
        if (checkUnfinishedFile()) {
            downloadVersionInfo();
        } else {
            update.finishCallBack = afterResumedFiles;
        }
        return;
    }
    deleteUpdateFolder();
    config::load();
    if (config::scriptsVersion() >= target) {
        finishUpdate();
    } else if (listedWithSameEngine(config::scriptsVersion(), target)) {
        downloadServerList();
    } else {
        setLabel("请重新下载app");
        core::print("please download the latest app");
    }
}

// Empties the journal's counts and records before it is read again or written anew.
void forgetJournal(HotUpdateState& update) {
    update.newFileCnt = 0;
    update.newFileHasCnt = 0;
    update.logHash.clear();
    update.journalUrl.clear();
    update.arrived.clear();
    update.downloadRetries.clear();
}

void startDownloadOfJournaled(const std::string& savePath) {
    HotUpdateState& update = state().update;
    const auto found = update.journalUrl.find(savePath);
    if (found == update.journalUrl.end()) return;
    download(deploy::state().updateDownLoadURL, found->second, kUpdateFileType, 0, savePath);
}

// A download that failed: fetched again a few times, then the player is asked.
void retryDownload(const std::string& name, const std::function<void()>& again) {
    HotUpdateState& update = state().update;
    int& tries = update.downloadRetries[name];
    if (tries < kDownloadRetries) {
        ++tries;
        core::print("download failed, trying again", name, tries);
        again();
        return;
    }
    core::print("download failed", name);
    if (state().alertFunc) {
        state().alertFunc("资源下载失败，请检查网络后重试", [name, again] {
            state().update.downloadRetries[name] = 0;
            again();
        });
    }
}

}  // namespace

StartState& state() {
    static StartState start;
    return start;
}

void reset() {
    globals::reset();
    state() = StartState{};
}

globals::ScreenSize designSize(std::string_view platformName, FrameSize frame) {
    globals::ScreenSize size;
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
    const double height = screenHeightPixels - 100;
    return FrameSize{height * 640 / 1136, height};
}

void load() {
    globals::Globals& g = globals::state();
    g.isClient = true;
    core::setIsClient(true);
    g.platform = host::C_platform();
    g.PLATFORM = g.platform;
    g.serverList.clear();
    g.Screen = globals::ScreenSize{};
    g.Main_Screen = globals::MainScreenBars{};
    g.RestartUrl = deploy::setting("RestartUrl").value_or("");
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
    // The installed build number falls back on the deployment file's, so that file is read first.
    deploy::load();
    config::load();
    logic::http::load();
    logic::guideUpload::load();
    core::print("version:", config::scriptsVersion());

    g.uploadURL = deploy::setting("uploadURL").value_or("");
    // The media download base is the self-hosted file server's root unless the deployment says
    // more.
    g.downloadURL = deploy::setting("downloadURL").value_or(deploy::selfServerAddress());
    g.GUIDE_CHAR_ID = 0;
    g.GUIDE_VIDEO_ID = nullptr;
    state().writablePath = engine::writablePath();
    core::print(state().writablePath);
    g.loginServerUrl = "";
    g.defaultList.clear();

    host::C_IsUpdating(1);
    host::setImageEncoded(deploy::state().isImageEncoded != 0);
    g.SERVER_LIST_PATH.reset();

    // An error while starting is printed by the error hook instead of stopping the host.
    core::xpcall(_winMain);
}

void _winMain() {
    core::print("winMain");
    if (globals::state().platform == "Windows") {
        if (const std::optional<std::int64_t> dpi = host::C_getDPI()) {
            state().frame = windowsFrame(static_cast<double>(*dpi % 100000));
        }
    }
    main();
}

void main() {
    globals::Globals& g = globals::state();
    regUpdateListener();
    g.Screen = designSize(g.platform, state().frame);
    g.Main_Screen.useHeight = 721 + g.Screen.height - 960;
    // The engine's design size (touch groups' roots, full-screen sprites, pictures) is the screen's.
    platform::engine::Director::instance().setDesignSize({g.Screen.width, g.Screen.height});

    UpdateScreen& screen = state().screen;
    screen = UpdateScreen{};
    screen.shown = true;
    screen.font = g.DEFAULT_FONT;
    screen.fontSize = 30;
    screen.x = g.Screen.width / 2;
    screen.y = 200;

    screen.layer = platform::engine::Node::create(platform::engine::NodeKind::Node, "updateLayer");
    if (const auto handle = scene::loadingBar::create(100, screen.layer)) {
        state().overlay = ProgressOverlay{handle->setTips, handle->update, handle->exit};
        screen.overlayShown = true;
    }
    setTips("检查更新中...");

    if (isPhone(g.platform)) return;  // phones wait for the network type
    downloadServerList();
}

void regUpdateListener() {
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
        core::print("updateManager network type", type, "is no number");
        return;
    }
    globals::state().NETWORK_TYPE = static_cast<int>(*value);
    core::print("updateManager network type", *value);
    if (*value == 0) {
        setLabel("请检查网络");
        return;
    }
    if (state().serverListTaken) return;  // the server list is in; asking again only repeats it
    core::regListner("onAppInfo", [](const std::vector<Json>& args) {
        onGetAppInfo(args.size() > 0 && args[0].is_string() ? args[0].get<std::string>() : "");
    });
    iosBridge::callStaticMethod("AppController", "getAppInfo", Json{{"dict", ""}});
    host::androidCallStaticMethod("com/java/platform/NdkPlatform", "getAppInfo", Json::array({""}));
}

void onGetAppInfo(const std::string& text) {
    const std::size_t bar = text.find('|');
    const std::string pkgName = trim(std::string_view(text).substr(0, bar));
    getSetUpdateDownLoadURL(pkgName);
}

void getSetUpdateDownLoadURL(const std::string& pkgName) {
    // The package name is encoded, so that it cannot change the request.
    const std::string url = deploy::setting("queryService").value_or("") +
                            "/qmarch/query?pkgName=" + logic::http::urlencode(pkgName);
    logic::http::request(url, [pkgName](const std::string&, const std::string& body, bool ok) {
        if (!ok) {
            // The player may ask again at once instead of waiting for the next network event.
            if (state().alertFunc) {
                state().alertFunc("服务器连接失败", [pkgName] { getSetUpdateDownLoadURL(pkgName); });
            }
            return;
        }
        const std::optional<Json> reply = parseJson(body);
        if (!reply) {
            core::print("update address reply is not JSON");
            return;
        }
        core::print("update address reply", reply->dump());
        if (reply->is_object() && reply->contains("errCode") &&
            wholeNumber((*reply)["errCode"]) == 0) {
            if ((*reply).contains("url") && (*reply)["url"].is_string()) {
                setUpdateDownLoadURL((*reply)["url"].get<std::string>());
            } else {
                core::print("update address reply without url; the built-in base stays");
            }
        }
        downloadServerList();
    });
}

void download(const std::string& base, const std::string& path, int type, int index,
              const std::string& localName) {
    host::C_download(base, path, type, index, localName);
}

std::string getStrFromFile(const std::string& name) {
    const std::optional<std::string> path = engine::confinedWritablePath(name);
    if (!path) return "";
    // A downloaded document is read whole into memory: no more than a reply may hold.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    if (!error && size > static_cast<std::uintmax_t>(host::maxDocumentBytes())) {
        core::print("refused " + name + ": over " + std::to_string(host::maxDocumentBytes()) +
                    " bytes");
        return "";
    }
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
void marker(const std::string& file, const std::string& content, const char* printed, int step) {
    const std::string found = getGameLoginFile(file);
    core::print(printed, found);
    if (!found.empty()) return;
    engine::writeFile(fullPath(file), content);
    logic::guideUpload::uploadGuide(step);
}
}  // namespace

void firstLaunch() { marker("GameFirstLaunch.txt", "0", "firstLaunch", 1); }
void firstUpdate() { marker("GameFirstUpdate.txt", "2", "haveUpdate", 2); }

bool getFirstLogin() { return false; }

void finish() {
    StartState& start = state();
    if (start.handedOver) return;  // the game start loads once
    if (getFirstLogin() && !start.finishAnim) return;
    start.handedOver = true;
    gameInit();
}

void gameInit() {
    StartState& start = state();
    if (start.timehandler) {
        core::unSchedule(*start.timehandler);
        start.timehandler.reset();
    }
    if (start.gameStart) {
        start.gameStart();
    } else {
        init::load();
    }
}

void setUpdateDownLoadURL(const std::string& url) {
    deploy::state().updateDownLoadURL = url;
    core::print("updateDownLoadURL", url);
}

void alert(const std::string& text) {
    if (state().alertFunc) state().alertFunc(text, nullptr);
}

// ---- The hot update ----

namespace {

// A server-list request that failed: forgotten; when it was the last one outstanding and no list
// is in yet, the player is told and may ask again.
void serverListFailed(std::int64_t id) {
    StartState& start = state();
    std::vector<std::int64_t>& outstanding = start.update.serverListRequests;
    std::erase(outstanding, id);
    core::print("server list request failed");
    if (start.serverListTaken || start.handedOver || !outstanding.empty()) return;
    if (state().alertFunc) state().alertFunc("服务器连接失败", [] { downloadServerList(); });
}

}  // namespace

void downloadServerList() {
    globals::Globals& g = globals::state();
    g.SERVER_LIST_PATH =
        std::string(deploy::state().isappstore ? kStoreServerListPath : kServerListPath);
    auto id = std::make_shared<std::int64_t>(0);
    *id = logic::http::request(deploy::state().updateDownLoadURL + *g.SERVER_LIST_PATH,
                               [id](const std::string& header, const std::string& body, bool ok) {
                                   if (!ok) {
                                       serverListFailed(*id);
                                       return;
                                   }
                                   onDownloadServerList(header, body, ok);
                               });
    state().update.serverListRequests.push_back(*id);
}

void onDownloadServerList(const std::string&, const std::string& body, bool ok) {
    StartState& start = state();
    HotUpdateState& update = start.update;
    if (!ok) {
        core::print("server list request failed");
        return;
    }
    if (start.handedOver) {
        core::print("server list after the hand-over ignored");
        return;
    }
    for (const std::int64_t id : update.serverListRequests) {
        logic::http::cancelRequest(id);
    }
    update.serverListRequests.clear();
    start.serverListTaken = true;
    core::print("onDownloadServerList");

    const std::optional<Json> doc = parseJson(body);
    const bool usable = doc && doc->is_object() && doc->contains("Server") &&
                        (*doc)["Server"].is_array() && doc->contains("maxBuild") &&
                        wholeNumber((*doc)["maxBuild"]).has_value();
    if (!usable) {
        core::print("server list unreadable or without Server or maxBuild; nothing to install");
        resumeThenFinish();
        return;
    }
    globals::Globals& g = globals::state();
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
    update.serverVersion = maxBuild;
    if (doc->contains("version") && (*doc)["version"].is_string()) {
        deploy::state().version = (*doc)["version"].get<std::string>();
    }
    if (doc->contains("loginServerUrl") && (*doc)["loginServerUrl"].is_string()) {
        logic::guideUpload::setServerUrl((*doc)["loginServerUrl"].get<std::string>());
    }
    update.appstoreVersion = doc->contains("appstoreversion") ? (*doc)["appstoreversion"] : Json();

    firstLaunch();

    if (config::scriptsVersion() >= maxBuild) {
        resumeThenFinish();
        return;
    }
    update.haveUpdate = true;
    logic::http::request(deploy::state().updateDownLoadURL + std::string(kUpdateListPath),
                         onDownloadUpdateList);
}

std::int64_t checkIOSCanUpdate(const std::map<std::int64_t, Json>& updateList,
                               std::int64_t maxBuild, const Json& appstoreVersion) {
    std::optional<std::int64_t> best;
    for (const auto& [build, entry] : updateList) {
        const Json version = entry.is_object() && entry.contains("appstoreversion")
                                 ? entry["appstoreversion"]
                                 : Json();
        if (version == appstoreVersion && (!best || build > *best)) best = build;
    }
    return best.value_or(maxBuild);
}

void onDownloadUpdateList(const std::string&, const std::string& body, bool ok) {
    HotUpdateState& update = state().update;
    core::print("onDownloadUpdateList");
    if (!ok) {
        core::print("update list request failed; nothing to install");
        resumeThenFinish();
        return;
    }
    const std::optional<Json> doc = parseJson(body);
    if (!doc || !doc->is_object() || !doc->contains("updateList") ||
        !(*doc)["updateList"].is_array()) {
        core::print("update list unreadable; nothing to install");
        resumeThenFinish();
        return;
    }
    update.updateList.clear();
    for (const Json& entry : (*doc)["updateList"]) {
        const std::optional<std::int64_t> build = entry.is_object() && entry.contains("build")
                                                      ? wholeNumber(entry["build"])
                                                      : std::nullopt;
        if (!build) {
            core::print("update list entry without a build skipped", entry.dump());
            continue;
        }
        update.updateList[*build] = entry;
    }
    if (deploy::state().isappstore) {
        update.serverVersion =
            checkIOSCanUpdate(update.updateList, update.serverVersion, update.appstoreVersion);
        core::print("appstore target build", update.serverVersion);
    }
    decideWithTarget();
}

bool checkUnfinishedFile() {
    core::print("checkUnfinishedFile");
    HotUpdateState& update = state().update;
    const std::string logPath = fullPath(kLogFile);
    const std::string successPath = fullPath(kSuccessFile);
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
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) {
            core::print("journal line without a url skipped", line);
            continue;
        }
        const std::string savePath = line.substr(0, blank);
        const std::string url = line.substr(blank + 1);
        if (!confinedSavePath(savePath)) continue;
        ++update.newFileCnt;
        update.logHash.insert(savePath);
        update.journalUrl[savePath] = url;
        if (finished.count(savePath) != 0) {
            ++update.newFileHasCnt;
            update.arrived.insert(savePath);
        } else {
            missing.push_back(savePath);
        }
    }
    if (missing.empty()) return true;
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
    update.finishCallBack = finishUpdate;
    std::vector<std::string> names;
    // Only the builds the update list names, in ascending order: the numbers between them are
    // never visited, however far the target lies.
    for (auto entry = update.updateList.upper_bound(config::scriptsVersion());
         entry != update.updateList.end() && entry->first <= update.serverVersion; ++entry) {
        ++update.versionInfoCnt;
        names.push_back("update/update_" + std::to_string(entry->first) + ".json");
    }
    if (names.empty()) {
        // Nothing between the installed build and the target: nothing to wait for.
        core::print("no file list to fetch");
        finishUpdate();
        return;
    }
    for (const std::string& name : names) {
        update.pendingVersionInfo.insert(name);
        download(deploy::state().updateDownLoadURL, name, kFileListType, 0);
    }
    setTips("更新版本信息：0/" + std::to_string(update.versionInfoCnt));
}

namespace {

// The build number in a file list's name, between "update_" and ".json".
std::optional<std::int64_t> buildOfListName(const std::string& name) {
    const std::size_t start = name.rfind("update_");
    const std::size_t end = name.rfind(".json");
    if (start == std::string::npos || end == std::string::npos || end <= start + 7) {
        return std::nullopt;
    }
    const std::string digits = name.substr(start + 7, end - start - 7);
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
            core::print("file list entry without savePath or url skipped", entry.dump());
            continue;
        }
        const std::string savePath = entry["savePath"].get<std::string>();
        const std::string url = entry["url"].get<std::string>();
        if (!confinedSavePath(savePath)) continue;
        if (url.empty() || hasBlank(url)) {
            core::print("refused url with a blank:", url);
            continue;
        }
        if (!checkFileLegal(savePath)) continue;
        const auto chosen = update.fileHash.find(savePath);
        if (chosen == update.fileHash.end() || chosen->second.build < build) {
            update.fileHash[savePath] = ChosenFile{url, build};
        }
    }
}

// The chosen set: journal first, written in full, then every download.
void startChosenFiles() {
    HotUpdateState& update = state().update;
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
    if (!engine::writeFile(fullPath(kLogFile), journal) ||
        !engine::writeFile(fullPath(kSuccessFile), "")) {
        core::print("cannot write the update journal");
    }
    setTips("更新资源：0/" + std::to_string(update.newFileCnt));
    if (update.newFileCnt == 0) {
        core::print("no file to install");
        std::function<void()> next = std::exchange(update.finishCallBack, nullptr);
        if (next) next();
        return;
    }
    for (const auto& [savePath, file] : update.fileHash) {
        download(deploy::state().updateDownLoadURL, file.url, kUpdateFileType, 0, savePath);
    }
}

}  // namespace

void onDownloadVersionInfo(const std::string& name) {
    HotUpdateState& update = state().update;
    if (update.pendingVersionInfo.erase(name) == 0) {
        core::print("file list not asked for ignored", name);
        return;
    }
    ++update.versionInfoHasCnt;
    setTips("更新版本信息：" + countText(update.versionInfoHasCnt, update.versionInfoCnt));
    const std::optional<std::int64_t> build = buildOfListName(name);
    const std::optional<Json> list = parseJson(getStrFromFile(name));
    if (!build) {
        core::print("file list name without a build", name);
    } else if (!list || !list->is_array()) {
        core::print("file list unreadable", name);
    } else {
        chooseFrom(*list, *build);
    }
    if (update.versionInfoHasCnt == update.versionInfoCnt) startChosenFiles();
}

bool checkFileLegal(std::string_view savePath) {
    const std::string& name = globals::state().platform;
    const auto holds = [savePath](std::string_view piece) {
        return savePath.find(piece) != std::string_view::npos;
    };
    if (holds(kCompiledScriptSuffix)) return name == "IOS";
    if (holds(kSourceScriptSuffix)) return name != "IOS";
    if (holds(".ogg")) return name == "Android";
    if (holds(".caf")) return name == "IOS";
    return true;
}

void onDownloadNewFile(const std::string& name) {
    HotUpdateState& update = state().update;
    if (update.logHash.count(name) == 0) return;
    if (!update.arrived.insert(name).second) return;  // told twice
    ++update.newFileHasCnt;
    setTips("更新资源：" + countText(update.newFileHasCnt, update.newFileCnt));
    // One line per arrival, flushed at once, so an interruption never loses an arrived file.
    if (!engine::appendFile(fullPath(kSuccessFile), name + "\n")) {
        core::print("cannot record the arrival of", name);
    }
    if (update.newFileHasCnt == update.newFileCnt) {
        std::function<void()> next = std::exchange(update.finishCallBack, nullptr);
        if (next) next();
    }
}

void finishUpdate() {
    StartState& start = state();
    if (start.finishLoad) return;
    start.finishLoad = true;
    // The installed files now stand in front of the packaged ones.
    engine::textureCache().forgetResolvedNames();
    start.screen.percent = 100;
    if (start.overlay.update) start.overlay.update(100);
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
    core::print("onDownload", type, name, index, bytes);
    if (!name.is_string()) return;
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
    if (kind == kUpdateFileType && update.logHash.count(stored) != 0 &&
        update.arrived.count(stored) == 0) {
        retryDownload(stored, [stored] { startDownloadOfJournaled(stored); });
    } else if (kind == kFileListType && update.pendingVersionInfo.count(stored) != 0) {
        retryDownload(stored, [stored] {
            download(deploy::state().updateDownLoadURL, stored, kFileListType, 0);
        });
    }
}

void onProgress(const Json&, const Json&, const Json&) {}

TAVO_RESET(reset);

}  // namespace updateManager
