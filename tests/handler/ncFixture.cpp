// The members of the server link's fixture, compiled once for every program that uses it.
#include "handler/ncFixture.h"

#include <algorithm>

#include "common/db.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"

namespace nctest {

void Connection::SetUp() {
    ScreenPlatform::SetUp();
    // Android records the platform calls (the channel login, the restart).
    platform::host::setPlatformName("Android");
    platform::host::installLinuxBackend();
    core::setIsClient(true);
    core::setRunningLogFolder(writable);
    core::load();
    logic::http::load();
    ASSERT_TRUE(logic::db::startDatabases());
    ASSERT_TRUE(logic::setting::initSetting());
    logic::guideUpload::state().deviceId = "device-7";
    deploy::state().updateDownLoadURL = http.base();
    for (const core::NamedHandler& handler : handler::nc::exports()) {
        core::regListner(handler.name, handler.function);
    }
    http.reply("/update/channel.json", 200, "{}");
    http.reply("/update/serverList.json", 200, R"({"maxBuild":3001})");
    globals::state().serverList = {entry(server.port())};
    support::recordPopups(seen);
}

Json Connection::entry(int port) {
    return Json{{"id", 1},
                {"name", "s1"},
                {"ip", "127.0.0.1"},
                {"port", port},
                {"loginServerUrl", "http://login.test/lg?syskey=k"},
                {"uploadURL", "http://up.test/"},
                {"downloadURL", "http://down.test/"},
                {"guideCharId", 7}};
}

bool Connection::waitFor(const std::function<bool()>& done, double seconds) {
    return support::pumpUntil(done, seconds, false);
}

void Connection::settle(double seconds) { support::pumpFor(seconds, false); }

std::vector<Json> Connection::receivedOn(int connection) const {
    std::vector<Json> found;
    for (const auto& r : server.received()) {
        if (r.connection == connection) found.push_back(r.envelope);
    }
    return found;
}

bool Connection::receivedOn(int connection, const std::string& name) const {
    for (const Json& envelope : receivedOn(connection)) {
        // A missing functionName reads as an empty string, so such an envelope matches no real
        // message name.
        if (envelope.value("functionName", "") == name) return true;
    }
    return false;
}

std::vector<Json> Connection::loginsOn(int connection) const {
    std::vector<Json> found;
    for (const Json& envelope : receivedOn(connection)) {
        // Everything but the heartbeat is kept, so an unexpected extra message also raises the
        // count a test checks.
        if (envelope.value("functionName", "") != "syncTime") found.push_back(envelope);
    }
    return found;
}

bool Connection::connectAndOpen() {
    // The count grows over the whole test, so the wait is for one more than now: with two
    // connections made so far, it waits for the third.
    const int before = server.connectionCount();
    // The wait below takes hurtTimer as the sign that the client has handled the open. A timer
    // left from an earlier connection would meet that condition too early.
    logic::nc::stopTimer();
    logic::nc::connect(1);
    return waitFor([&] {
        return server.connectionCount() == before + 1 && logic::nc::state().hurtTimer;
    });
}

// A failed save marks the test as failed but returns only from this helper; the caller carries on.
void Connection::storeToken() { ASSERT_TRUE(logic::setting::saveSetting("loginToken", kToken)); }

bool Connection::androidCalled(const std::string& method) const {
    const auto& calls = platform::host::bridgeCalls();
    return std::any_of(calls.begin(), calls.end(), [&](const platform::host::BridgeCall& c) {
        return c.platform == "Android" && c.methodName == method;
    });
}

}  // namespace nctest
