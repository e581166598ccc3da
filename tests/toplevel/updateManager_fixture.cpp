/*
 * Drives the update manager without a network, a device or real downloads. SetUp replaces its
 * services with hooks that record into the fixture's lists, and start applies a test deployment
 * and runs load. From then on the test plays the outside world: answer completes a waiting
 * request, arrive delivers a downloaded file, and the stored retries can be called. TearDown
 * resets the same global state, because the hooks point into the fixture.
 */
#include "updateManager_fixture.h"

#include <algorithm>

#include "common/system/core.h"
#include "config.h"
#include "deploy.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"

namespace updateTest {

// The base comes first, as the log folder below uses its writable directory. The hooks are set
// after updateManager::reset, so they are put on a fresh manager.
void StartFixture::SetUp() {
    FreshPlatform::SetUp();
    updateManager::reset();
    common::system::core::reset();
    common::system::core::setRunningLogFolder(writable);
    config::reset();
    deploy::reset();
    platform::host::resetBridges();
    deployment = {{"updateHost", "http://update.test/"},
                  {"selfServer", "http://files.test/"},
                  {"queryService", "http://query.test:81"},
                  {"scriptsVersion", 3001}};

    updateManager::Services& hooks = updateManager::services();
    hooks.request = [this](const std::string& url, updateManager::HttpCallback callback) {
        // Ids rise with each request and are not reused within a test, so cancelling one cannot
        // hit another.
        const std::int64_t id = nextId_++;
        requests.push_back({id, url, std::move(callback)});
        return id;
    };
    // A cancelled request also leaves the waiting list, so a later answer cannot run its callback.
    // The id is recorded even when nothing with it is waiting.
    hooks.cancelRequest = [this](std::int64_t id) {
        cancelled.push_back(id);
        requests.erase(std::remove_if(requests.begin(), requests.end(),
                                      [id](const Request& r) { return r.id == id; }),
                       requests.end());
    };
    hooks.uploadGuide = [this](int step) { guideSteps.push_back(step); };
    hooks.setServerUrl = [this](const std::string& url) { serverUrls.push_back(url); };
    hooks.createProgress = [this](int) {
        // A new overlay is made for each call, but all of them write to the same lists and the
        // same exit counter.
        updateManager::ProgressOverlay overlay;
        overlay.setTips = [this](const std::string& text) { tips.push_back(text); };
        overlay.update = [this](double delta) { overlayUpdates.push_back(delta); };
        overlay.exit = [this] { ++overlayExits; };
        return overlay;
    };
    hooks.loadGameStart = [this] { ++gameStarts; };
    hooks.loadUnits = [this] { ++unitsLoaded; };
    updateManager::globals().alertFunc = [this](const std::string& text,
                                                std::function<void()> retry) {
        alerts.push_back(text);
        // Only callable retries are kept, so after an alert without one, retries is shorter than
        // alerts and the two indexes no longer match.
        if (retry) retries.push_back(std::move(retry));
    };
}

void StartFixture::TearDown() {
    updateManager::reset();
    common::system::core::reset();
    config::reset();
    deploy::reset();
    platform::host::resetBridges();
    FreshPlatform::TearDown();
}

// The platform name and the deployment are set before load so that it runs with both in place. The
// environment variable is removed straight after, so it does not reach later tests in the same
// process.
void StartFixture::start(const std::string& platformName) {
    platform::host::setPlatformName(platformName);
    deploy::apply(deployment);
    // load() reads the deployment file; the fixture's document stands in for it.
    const std::string file = writable + "deploy-test.json";
    platform::engine::writeFile(file, deployment.dump());
    ::setenv("TAVO_DEPLOY", file.c_str(), 1);
    updateManager::load();
    ::unsetenv("TAVO_DEPLOY");
}

// Takes the oldest waiting request whose address ends with the text. A failed reply passes an
// empty header and body, whatever body was given. When nothing matches, the test fails but goes
// on.
void StartFixture::answer(const std::string& urlEnd, const std::string& body, bool ok) {
    for (auto it = requests.begin(); it != requests.end(); ++it) {
        // The length is compared first because the subtraction is unsigned: an address shorter
        // than the ending would wrap to a huge position.
        if (it->url.size() >= urlEnd.size() &&
            it->url.compare(it->url.size() - urlEnd.size(), urlEnd.size(), urlEnd) == 0) {
            // Copied and removed before the callback runs. The callback may send or cancel
            // requests, which changes the vector and would leave the iterator invalid.
            const Request request = *it;
            requests.erase(it);
            if (request.callback) request.callback(ok ? "header" : "", ok ? body : "", ok);
            return;
        }
    }
    ADD_FAILURE() << "no outstanding request ends with " << urlEnd;
}

// Looks at waiting requests only; one that was answered or cancelled no longer counts as asked.
bool StartFixture::asked(const std::string& urlEnd) const {
    return std::any_of(requests.begin(), requests.end(), [&](const Request& r) {
        return r.url.size() >= urlEnd.size() &&
               r.url.compare(r.url.size() - urlEnd.size(), urlEnd.size(), urlEnd) == 0;
    });
}

void StartFixture::arrive(int type, const std::string& name, const std::string& content) {
    // The file is written before the notice, so the handler finds it in place, with a size in
    // bytes that agrees with the one reported.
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
    // The marker separates a missing file from an empty one, which reads as an empty text.
    return platform::engine::readFile(writable + relative).value_or("<absent>");
}

void StartFixture::writeWritable(const std::string& relative, const std::string& content) const {
    platform::engine::writeFile(writable + relative, content);
}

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

Json StartFixture::updateListDoc(const std::vector<std::int64_t>& builds, int engineBuild) {
    // Starts as an array, so an empty list of builds gives [] and not null. Builds keep the
    // caller's order, and all share the one engineBuild.
    Json list = Json::array();
    for (const std::int64_t build : builds) {
        list.push_back({{"build", build}, {"engineBuild", engineBuild}});
    }
    return {{"updateList", list}};
}

}  // namespace updateTest
