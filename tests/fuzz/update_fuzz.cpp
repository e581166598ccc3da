// Fuzzes the hot update's documents (startup/updateManager.h) as the start-up script meets them:
// the server list, the update list of builds and a build's file list of {savePath, url} entries,
// each read from the update server and acted on. Whatever they hold, a file is only ever fetched
// into the installed files' folder ("update/...", none of the update's own files, no blank), and
// the journal names exactly the files fetched.
//
// The input is the update list, then after a NUL byte the file list every listed build gets, then
// after another NUL byte the server list (a list naming build 3004 over the installed 3001 when
// there is none).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "common/system/core.h"
#include "fuzz_support.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/host/fake_backend.h"
#include "platform/host/host.h"
#include "startup/updateManager.h"
#include "support/reset_all.h"

namespace {

constexpr int kFileList = 7;
constexpr int kFile = 8;

const char* const kServerList =
    R"({"Server":[{"id":1,"name":"one","ip":"127.0.0.1","port":9001}],"maxBuild":3004,)"
    R"("version":"1.2.3","loginServerUrl":"http://login.test/"})";

// The script loaded on Windows over the fake host, as a fresh start loads it.
void startScript() {
    support::resetAllUnits();
    fuzz::quietPlatform();
    platform::engine::Director::instance().useVirtualClock(1'700'000'000.0);
    std::filesystem::remove_all(fuzz::writableFolder() + "update");
    common::system::core::setRunningLogFolder(fuzz::writableFolder());
    platform::host::setPlatformName("Windows");
    const Json deployment = {{"updateHost", "http://update.test/"},
                             {"selfServer", "http://files.test/"},
                             {"queryService", "http://query.test:81"},
                             {"scriptsVersion", 3001},
                             {"syskey", "test-key"}};
    deploy::apply(deployment);
    updateManager::state().gameStart = [] {};
    updateManager::state().alertFunc = [](const std::string&, std::function<void()>) {};
    const std::string file = fuzz::writableFolder() + "deploy-fuzz.json";
    platform::engine::writeFile(file, deployment.dump());
    ::setenv("TAVO_DEPLOY", file.c_str(), 1);
    updateManager::load();
    ::unsetenv("TAVO_DEPLOY");
}

// The update's own files: the journal, the lists, the channel, the file lists
// ("update/update_<build>.json") and part files. Any other name under "update/" is an installed
// file, "update/update_notes.txt" included.
bool isOwnState(const std::string& savePath) {
    for (const char* own : {"update/log.txt", "update/success.txt", "update/updateList.json",
                            "update/serverList.json", "update/appstoreServerList.json",
                            "update/channel.json"}) {
        if (savePath == own) return true;
    }
    return (savePath.starts_with("update/update_") && savePath.ends_with(".json")) ||
           savePath.ends_with(".part");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string updateList(fuzz::takeUntil(rest, '\0'));
    const std::string fileList(fuzz::takeUntil(rest, '\0'));
    const std::string serverList = rest.empty() ? std::string(kServerList) : std::string(rest);

    startScript();
    platform::host::FakeBackend& host = platform::host::fakeBackend();
    updateManager::onDownloadServerList("header", serverList, true);
    updateManager::onDownloadUpdateList("header", updateList, true);
    // Every file list asked for arrives with the input's file list.
    std::set<std::string> arrived;
    for (std::size_t i = 0; i < host.downloads.size(); ++i) {
        const platform::host::FakeBackend::Download download = host.downloads[i];
        if (download.type != kFileList || !arrived.insert(download.path).second) continue;
        fuzz::require(download.path.starts_with("update/update_"), "a file list outside update/");
        platform::engine::writeFile(fuzz::writableFolder() + download.path, fileList);
        updateManager::onDownload(kFileList, download.path, 0,
                                  static_cast<std::int64_t>(fileList.size()));
    }

    std::string journal;
    for (const auto& download : host.downloads) {
        if (download.type != kFile) continue;
        const std::string& savePath = download.localName;
        fuzz::require(savePath.starts_with("update/") && savePath.find("..") == std::string::npos,
                      "a file fetched outside the installed files: " + savePath);
        fuzz::require(savePath.find_first_of(" \t\r\n\v\f") == std::string::npos,
                      "a file fetched under a name with a blank");
        fuzz::require(!isOwnState(savePath),
                      "a file fetched over the update's own state: " + savePath);
        journal += savePath + " " + download.path + "\n";
    }
    const std::string written =
        platform::engine::readFile(fuzz::writableFolder() + "update/log.txt").value_or("");
    if (!journal.empty())
        fuzz::require(written == journal, "the journal does not name the files fetched");
    return 0;
}
