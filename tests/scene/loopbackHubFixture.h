// The whole client over loopback against the stand-in game server and its account book, logged in
// as the test account by the client's own login and brought to the hub's home page, with the
// packaged tables: what the end-to-end suites of the campaign and the arena share. Frames run on
// the virtual clock with the host ticking the real socket between them; touches go through the
// dispatcher at the controls' places. Also the hub's leftovers, counted when the home page first
// showed, for the check that closed screens gave back their timers, listeners and back handlers.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "battle/core.h"
#include "scene/battle/scene.h"
#include "battle/swapLogic.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "common/db.h"
#include "logic/event.h"
#include "logic/eventCounts.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/campaignHooks.h"
#include "scene/homepage2.h"
#include "scene/kit.h"
#include "scene/main.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "scene/tool_remote.h"
#include "sceneManagerFixture.h"
#include "support/account_book.h"
#include "support/client_units.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/pictures.h"

namespace loopbackHub {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace SceneType = scene::sceneManager::SceneType;
namespace hub = scene::main;
using logic::userdata::data;
using platform::engine::NodePtr;

inline const std::string kKey =
    "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// What the hub holds while only its home page is open.
struct Leftovers {
    std::size_t timers = 0;
    std::vector<std::pair<std::string, std::size_t>> listeners;
    std::size_t backHandlers = 0;
    bool imageBatch = false;  // the head images' batch timer, which runs for the run once started
};

inline Leftovers leftoversNow() {
    Leftovers now;
    now.timers = platform::engine::Director::instance().scheduler().size();
    now.listeners = logic::event::listenerCounts();
    now.backHandlers = scene::backList::_list().size();
    now.imageBatch = scene::tool::remoteBatchRunning();
    return now;
}

// The names whose listener count grew since `before`, with the growth.
inline std::map<std::string, long> listenersGained(const Leftovers& before, const Leftovers& now) {
    std::map<std::string, long> gained;
    for (const auto& [name, count] : now.listeners) gained[name] += static_cast<long>(count);
    for (const auto& [name, count] : before.listeners) gained[name] -= static_cast<long>(count);
    for (auto it = gained.begin(); it != gained.end();) it = it->second > 0 ? std::next(it)
                                                                           : gained.erase(it);
    return gained;
}

class LoopbackHub : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        startClient();
        if (!HasFatalFailure()) logInToHub();
    }
    // The client's units on the packaged tables, as the program starts them.
    void startClient() { support::startClientUnits(writable); }
    // The client on the real socket to the stand-in game server, logged in as the test account
    // and at the hub's settled home page.
    void logInToHub() {
        ASSERT_TRUE(platform::host::setCipherKey(kKey));
        book.serve(server, login);
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(run([&] { return server.connected(); }, 5));
        core::call("loginWithToken", support::kTestToken);
        ASSERT_TRUE(run([] { return scene::homepage2::isOpen(); }, 20))
            << "the hub never showed: scene "
            << scene::sceneManager::currentScene().value_or(-1) << ", hub "
            << (hub::isLive() ? "live" : "not live");
        // The lists the login asked for have come (the star list is the last asked for), and the
        // home page has settled.
        ASSERT_TRUE(run([] { return !data().pveJudge.empty(); }, 30));
        settle(2);
        atHub = leftoversNow();
    }

    // Frames of 1/30 s on the virtual clock, each after a tick of the host that polls the socket,
    // until done() holds or the game seconds have passed.
    bool run(const std::function<bool()>& done, double gameSeconds) {
        constexpr double dt = 1.0 / 30;
        for (double t = 0; t <= gameSeconds; t += dt) {
            if (done()) return true;
            platform::host::C_doTick(dt);
            platform::engine::Director::instance().step(dt);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    void settle(double gameSeconds) {
        run([] { return false; }, gameSeconds);
    }
    // A touch at the control's place, once it takes touches (a control still sliding in is
    // waited for); false when it never did.
    bool touch(const std::function<platform::engine::NodePtr()>& control,
               double gameSeconds = 5) {
        ui::Widget* taker = nullptr;
        const bool ready = run(
            [&] {
                const platform::engine::NodePtr node = control();
                if (!node) return false;
                const platform::engine::Vec2 at = ui::testing::centreOf(*node);
                taker = ui::hitTest(at);
                return taker == node.get();
            },
            gameSeconds);
        if (!ready) return false;
        ui::testing::tap(*control());
        return true;
    }
    std::vector<Json> receivedOf(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& r : server.received())
            if (r.envelope.value("functionName", "") == name) out.push_back(r.envelope);
        return out;
    }
    std::int64_t testAccount() const {
        for (const auto& account : book.accounts())
            if (account.token == support::kTestToken) return account.accId;
        return 0;
    }
    Json character() const { return *book.byAccId(testAccount())->character; }
    // A picture of the running scene, named for the moment (with TAVO_PICTURES set).
    static void picture(const std::string& name) {
        if (const platform::engine::NodePtr root = scene::sceneManager::runningRoot())
            support::savePicture(*root, name);
    }
    // Only the home page shows in the hub, with no box over it.
    static bool atHome() {
        return scene::homepage2::isOpen() && hub::state().subWidget ==
                                                 hub::widgetModule("homepage") &&
               !scene::alert::this_();
    }
    // The back key, pressed as a player would, until the home page shows again.
    void backHome() {
        for (int i = 0; i < 6 && !atHome() && !scene::backList::_list().empty(); ++i) {
            scene::backList::goBackScene();
            settle(1.5);
        }
        // The city has no back action (it empties the stack as it opens): the bottom bar's next
        // tab area goes round the campaign's two lists to the home page.
        for (int i = 0; i < 3 && !atHome(); ++i) {
            touch([] {
                const auto* next = hub::state().bottomWidget.at("bottom_panel/touch_layout");
                return next ? next->obj : nullptr;
            }, 3);
            settle(1.5);
        }
        ASSERT_TRUE(atHome()) << "not home again";
        settle(2);
    }
    // The hub gave back what the closed screens held: the timers and listeners it had when the
    // home page first showed, and the back handlers it had plus the ones `kept` allows.
    void expectNothingLeftBehind(std::size_t kept) {
        const Leftovers now = leftoversNow();
        const std::size_t serviceTimers = now.imageBatch && !atHub.imageBatch ? 1 : 0;
        EXPECT_EQ(now.timers, atHub.timers + serviceTimers) << "timers left running";
        const std::map<std::string, long> gained = listenersGained(atHub, now);
        for (const auto& [name, count] : gained)
            ADD_FAILURE() << count << " listener(s) of " << name << " left on the bus";
        EXPECT_EQ(now.backHandlers, atHub.backHandlers + kept) << "back handlers left behind";
    }

    // Auto play draws among equal links with the system's random generator; a fixed shuffle
    // makes a battle the same in every run (at point 3 one the demo team wins, earning a star).
    static void fixTheLinks(battle::core::battleField& bf) {
        auto state = std::make_shared<std::uint32_t>(1);
        bf.cpuShuffle = [state](std::vector<battle::swapLogic::Pos>& tiles) {
            for (std::size_t i = tiles.size(); i > 1; --i) {
                *state = *state * 1103515245u + 12345u;
                std::swap(tiles[i - 1], tiles[(*state >> 16) % i]);
            }
        };
    }
    // Where a battle stands, for a failure's message.
    static std::string battleSummary() {
        const auto& st = battle::scene::state();
        if (!st.bf) return "no battle";
        return "status " + st.bf->status + ", round status " + st.bf->roundStatus + ", round " +
               std::to_string(st.bf->play.roundNum) + (st.waitFlag ? ", waiting" : "") +
               (st.autoFlag ? ", auto" : "");
    }
    static NodePtr battleControl(const char* path) {
        const auto* node = battle::scene::state().widget.at(path);
        return node ? node->obj : nullptr;
    }

    support::GameServerStandIn server{kKey};
    support::HttpStandIn login;
    support::AccountBook book;
    Leftovers atHub;
};

}  // namespace loopbackHub
