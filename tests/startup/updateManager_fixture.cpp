/*
 * Loads the start-up script over the fake host and plays the other side of each exchange. start()
 * applies the deployment that SetUp() filled in, which tests may change in between, and replaces
 * the game start by a counter. After that answer() hands replies to the callbacks waiting in
 * logic::http, and arrive() stores a file and reports it as downloaded. The query methods read the
 * fake host's records, which still hold requests that have been answered, so requests() compares
 * them with the HTTP unit's waiting list.
 */
#include "updateManager_fixture.h"

#include <algorithm>

#include "common/system/core.h"
#include "client/deploy.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"

namespace updateTest {

namespace {

// A url with this text is a tutorial-step upload: requests() leaves it out and guideSteps() picks
// it.
constexpr std::string_view kGuideUpload = "type=102";

bool endsWith(const std::string& text, const std::string& end) {
    // The lengths are compared first, because the unsigned subtraction would wrap round for a text
    // shorter than the ending.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void StartFixture::SetUp() {
    FreshPlatform::SetUp();
    common::system::core::setRunningLogFolder(writable);
    // 3001 is the installed build as long as the writable folder has no update/config.json with
    // another one.
    deployment = {{"updateHost", "http://update.test/"},
                  {"selfServer", "http://files.test/"},
                  {"queryService", "http://query.test:81"},
                  {"scriptsVersion", 3001},
                  {"syskey", "test-key"}};
    // A known device, so that each tutorial step goes out as a request.
    logic::guideUpload::state().deviceId = "device-1";
}

void StartFixture::start(const std::string& platformName) {
    platform::host::setPlatformName(platformName);
    deploy::apply(deployment);
    updateManager::StartState& script = updateManager::state();
    // The hooks are set before load(), so that nothing the load sets off can reach the real game
    // start.
    script.gameStart = [this] { ++gameStarts; };
    script.alertFunc = [this](const std::string& text, std::function<void()> retry) {
        alerts.push_back(text);
        // An alert can come without a retry, so an index into alerts need not fit retries.
        if (retry) retries.push_back(std::move(retry));
    };
    // load() reads the deployment file; the fixture's document stands in for it.
    const std::string file = writable + "deploy-test.json";
    platform::engine::writeFile(file, deployment.dump());
    ::setenv("TAVO_DEPLOY", file.c_str(), 1);
    // Has to run while TAVO_DEPLOY is set; the variable is removed right after, so that it does
    // not reach later tests.
    updateManager::load();
    ::unsetenv("TAVO_DEPLOY");
    // The tutorial-step unit asks the platform for the device id as it loads; the tests look at
    // the script's own bridge calls.
    platform::host::clearBridgeCalls();
    // From here on every tips text is recorded; the one shown at load is the first.
    tips.push_back(script.screen.tips);
    // The overlay's own function is kept and called after the recording, so the overlay still gets
    // each text.
    const auto shown = script.overlay.setTips;
    script.overlay.setTips = [this, shown](const std::string& text) {
        tips.push_back(text);
        if (shown) shown(text);
    };
}

std::vector<Request> StartFixture::requests() const {
    std::vector<Request> waiting;
    for (const auto& request : platform::host::fakeBackend().httpRequests) {
        // An id that is no longer in requireList has been answered or cancelled.
        if (logic::http::state().requireList.count(request.id) == 0) continue;
        if (request.url.find(kGuideUpload) != std::string::npos) continue;
        waiting.push_back({request.id, request.url});
    }
    return waiting;
}

std::vector<int> StartFixture::guideSteps() const {
    std::vector<int> steps;
    for (const auto& request : platform::host::fakeBackend().httpRequests) {
        if (request.url.find(kGuideUpload) == std::string::npos) continue;
        const std::size_t at = request.url.find("actionId=");
        // "actionId=" has 9 characters, so the substring begins at the number; stoi() stops at the
        // first character after the digits, so "actionId=12&x=1" gives 12.
        if (at != std::string::npos) steps.push_back(std::stoi(request.url.substr(at + 9)));
    }
    return steps;
}

void StartFixture::answer(const std::string& urlEnd, const std::string& body, bool ok) {
    for (const Request& request : requests()) {
        if (!endsWith(request.url, urlEnd)) continue;
        auto& waiting = logic::http::state().requireList;
        // The callback is taken out and its entry erased before the call, because the callback may
        // ask for new requests and change requireList while it runs. It also no longer finds its
        // own request outstanding.
        const logic::http::Callback callback = std::move(waiting.at(request.id));
        waiting.erase(request.id);
        // As the HTTP unit hands a reply over.
        if (callback) callback(ok ? "header" : "", ok ? body : "", ok);
        // Only the first match is answered; a second request with the same ending needs another
        // call.
        return;
    }
    // A step in the wrong order is reported here; ADD_FAILURE() does not end the test, so later
    // checks may fail as well.
    ADD_FAILURE() << "no outstanding request ends with " << urlEnd;
}

void StartFixture::answerJson(const std::string& urlEnd, const Json& body) {
    answer(urlEnd, body.dump());
}

bool StartFixture::asked(const std::string& urlEnd) const {
    const std::vector<Request> waiting = requests();
    return std::any_of(waiting.begin(), waiting.end(),
                       [&](const Request& r) { return endsWith(r.url, urlEnd); });
}

void StartFixture::arrive(int type, const std::string& name, const std::string& content) {
    // The file is stored before the event, since the script reads a file list from the folder once
    // it hears of the arrival.
    writeWritable(name, content);
    updateManager::onDownload(type, name, 0, static_cast<std::int64_t>(content.size()));
}

std::vector<std::string> StartFixture::downloadsOf(int type) const {
    std::vector<std::string> paths;
    for (const auto& download : platform::host::fakeBackend().downloads) {
        if (download.type == type) paths.push_back(download.path);
    }
    return paths;
}

std::string StartFixture::readWritable(const std::string& relative) const {
    return platform::engine::readFile(writable + relative).value_or("<absent>");
}

void StartFixture::writeWritable(const std::string& relative, const std::string& content) const {
    platform::engine::writeFile(writable + relative, content);
}

void StartFixture::interruptedJournal() const {
    std::string log;
    std::string done;
    for (int i = 1; i <= 12; ++i) {
        const std::string path = "update/f" + std::to_string(i);
        log += path + " files/f" + std::to_string(i) + "\n";
        // The log gets "path url" for all twelve files, the other file only the paths of f1 to f5;
        // a resumed update therefore still has f6 to f12 to fetch.
        if (i <= 5) done += path + "\n";
    }
    writeWritable("update/log.txt", log);
    writeWritable("update/success.txt", done);
}

// maxBuild is the target: 3001 equals the installed build and leaves nothing to update, while 3004
// leads on to the update list.
Json StartFixture::serverListDoc(std::int64_t maxBuild) {
    return {{"restartUrl", "http://restart.test/page"},
            {"Server",
             Json::array({{{"id", 1}, {"name", "一区"}, {"ip", "127.0.0.1"}, {"port", 9001}},
                          {{"id", 2}, {"name", "二区"}, {"ip", "127.0.0.1"}, {"port", 9002}}})},
            {"defaultAnnounce", Json::array({"welcome"})},
            {"maxBuild", maxBuild},
            {"version", "1.2.3"},
            {"loginServerUrl", "http://login.test/"}};
}

// All builds get the same engineBuild; a test that needs a mixture changes single entries
// afterwards.
Json StartFixture::updateListDoc(const std::vector<std::int64_t>& builds, int engineBuild) {
    Json list = Json::array();
    for (const std::int64_t build : builds) {
        list.push_back({{"build", build}, {"engineBuild", engineBuild}});
    }
    return {{"updateList", list}};
}

void UpdateFixture::toFileLists(const std::vector<std::int64_t>& builds) {
    // On the default Windows the server list is asked for at once, without the network and
    // app-info steps of a phone.
    start();
    answerJson("serverList.json", serverListDoc(3004));
    answerJson("updateList.json", updateListDoc(builds));
}

}  // namespace updateTest
