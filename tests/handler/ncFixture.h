// A client with a real link to the game-server stand-in and an update server stand-in, over
// loopback, for the tests of the server link and its handlers. The screens the link touches are
// recorded through the popup seam (Seen); the scene tests install the real screens instead.
// The members are defined once in ncFixture.cpp.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "handler/nc.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/host/bridges.h"
#include "client/popup.h"
#include "support/screen.h"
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

class Connection : public support::ScreenPlatform {
protected:
    void SetUp() override;

    static Json entry(int port);

    static bool waitFor(const std::function<bool()>& done, double seconds = 5);
    static void settle(double seconds = 0.2);

    // The envelopes that arrived on one connection (1 = the first), in order.
    std::vector<Json> receivedOn(int connection) const;
    bool receivedOn(int connection, const std::string& name) const;
    // The messages of a connection other than the heartbeat.
    std::vector<Json> loginsOn(int connection) const;
    // Connects to the first server and waits until the client has handled the open connection.
    bool connectAndOpen();
    void storeToken();
    bool androidCalled(const std::string& method) const;

    support::GameServerStandIn server;
    support::HttpStandIn http;
    Seen seen;
};

// The suite of the link's own tests, whose files split it by aspect.
class nc_handler : public Connection {};

}  // namespace nctest
