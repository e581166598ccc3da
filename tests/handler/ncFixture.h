// A client with a real link to the game-server stand-in and an update server stand-in, over
// loopback, for the tests of the server link and its handlers. The screens the link touches are
// recorded through the popup seam (Seen); the scene tests install the real screens instead.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "deploy.h"
#include "globals.h"
#include "handler/nc.h"
#include "logic/db.h"
#include "logic/event.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "popup.h"
#include "support/fresh_platform.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/popup_recorder.h"
#include "support/pump.h"

namespace nctest {

namespace core = common::system::core;
namespace SceneType = popup::SceneType;
using popup::Action;
using Box = support::PopupRecord::Choice;
using Notice = support::PopupRecord::Notice;

// What the recorded screens were asked to do; the running scene starts as the main scene.
struct Seen : support::PopupRecord {
    Seen() { scene = SceneType::mainScene; }
};

inline constexpr const char* kToken = "tok-Secret-9f3a";

class Connection : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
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

    static Json entry(int port) {
        return Json{{"id", 1},
                    {"name", "s1"},
                    {"ip", "127.0.0.1"},
                    {"port", port},
                    {"loginServerUrl", "http://login.test/lg?syskey=k"},
                    {"uploadURL", "http://up.test/"},
                    {"downloadURL", "http://down.test/"},
                    {"guideCharId", 7}};
    }

    static bool waitFor(const std::function<bool()>& done, double seconds = 5) {
        return support::pumpUntil(done, seconds, false);
    }
    static void settle(double seconds = 0.2) { support::pumpFor(seconds, false); }

    // The envelopes that arrived on one connection (1 = the first), in order.
    std::vector<Json> receivedOn(int connection) const {
        std::vector<Json> found;
        for (const auto& r : server.received()) {
            if (r.connection == connection) found.push_back(r.envelope);
        }
        return found;
    }
    bool receivedOn(int connection, const std::string& name) const {
        for (const Json& envelope : receivedOn(connection)) {
            if (envelope.value("functionName", "") == name) return true;
        }
        return false;
    }
    // The messages of a connection other than the heartbeat.
    std::vector<Json> loginsOn(int connection) const {
        std::vector<Json> found;
        for (const Json& envelope : receivedOn(connection)) {
            if (envelope.value("functionName", "") != "syncTime") found.push_back(envelope);
        }
        return found;
    }
    // Connects to the first server and waits until the client has handled the open connection.
    bool connectAndOpen() {
        const int before = server.connectionCount();
        logic::nc::stopTimer();
        logic::nc::connect(1);
        return waitFor([&] {
            return server.connectionCount() == before + 1 && logic::nc::state().hurtTimer;
        });
    }
    void storeToken() { ASSERT_TRUE(logic::setting::saveSetting("loginToken", kToken)); }
    bool androidCalled(const std::string& method) const {
        const auto& calls = platform::host::bridgeCalls();
        return std::any_of(calls.begin(), calls.end(), [&](const platform::host::BridgeCall& c) {
            return c.platform == "Android" && c.methodName == method;
        });
    }

    support::GameServerStandIn server;
    support::HttpStandIn http;
    Seen seen;
};

}  // namespace nctest
