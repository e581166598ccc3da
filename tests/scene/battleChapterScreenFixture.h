// The fixtures and helpers the battleChapter_screen suites share.
#pragma once
#include "scene/battleChapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/globals.h"
#include "scene/guide/core.h"
#include "handler/all.h"
#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "pointsFixture.h"
#include "scene/backList.h"
#include "scene/battlequest.h"
#include "scene/buy.h"
#include "scene/chat.h"
#include "scene/coupePveConfirm.h"
#include "scene/friendChoose.h"
#include "scene/judgeAlert.h"
#include "scene/loadingMin.h"
#include "scene/popupScreens.h"
#include "scene/teamConfirm.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"
#include "support/room_state.h"

namespace battleChapterScreenTest {


using namespace pointsTest;
namespace bc = scene::battleChapter;
namespace bq = scene::battlequest;
namespace team = scene::teamConfirm;

constexpr double kNow = 1798329600;  // the synced clock of the tests (s)

class PointList : public PointsFixture {
protected:
    void SetUp() override {
        PointsFixture::SetUp();
        core::onSyncTime(kNow * 1000);
    }
    // The hub, the chapter list, then the point list of the chapter entered.
    // With newQuestStart it stops as soon as the list has entered (its arrival is to come).
    void openChapter(std::int64_t chapter, bool newQuestStart = false) {
        if (!hub::isLive()) openHub();
        if (!bq::isOpen()) {
            bq::setZhuxian(true);
            hub::createSubWidget(hub::widgetModule("battleQuest"));
            advance(1.1);
        }
        bc::fields().newQuestStart = newQuestStart;
        bq::onChapter(chapter);
        if (newQuestStart) {
            for (int i = 0; i < 120 && !bc::isOpen(); ++i) frames(1);
        } else {
            advance(1.5);  // the chapter list's leaving, a frame, then the entries' slide
        }
        ASSERT_TRUE(bc::isOpen());
    }
    static bc::State& s() { return bc::state(); }
    static std::vector<std::int64_t> ids() {
        std::vector<std::int64_t> out;
        for (const bc::Entry& e : s().btnList) out.push_back(e.data.id());
        return out;
    }
    static bc::Entry* entry(std::int64_t id) {
        for (bc::Entry& e : s().btnList)
            if (e.data.id() == id) return &e;
        return nullptr;
    }
    static ui::WidgetPtr child(const NodePtr& parent, const std::string& name) {
        return scene::tool::findChild(parent, name);
    }
    static bool shown(std::int64_t id, const char* mark) {
        const ui::WidgetPtr w = child(entry(id)->obj, mark);
        return w && w->isVisible();
    }
    static std::string text(std::int64_t id, const char* label) {
        return child(entry(id)->obj, label)->text();
    }
    // The stars of an entry's row: lit or not, left to right, and their x in the row.
    static std::vector<bool> stars(std::int64_t id) {
        std::vector<bool> out;
        const ui::WidgetPtr row = child(entry(id)->obj, "star_layout");
        for (const NodePtr& star : row->children())
            out.push_back(scene::tool::findChild(star, "img")->isVisible());
        return out;
    }
    void press(std::int64_t id) { ASSERT_TRUE(ui::testing::tap(*entry(id)->obj)); }
    // Whether a sub-screen of the slot is built, shown and playing its entrance: its part at path
    // is still moving in.
    static bool entering(const NodePtr& root, const scene::tool::WidgetDesc& tree,
                         const char* path) {
        if (!root || !root->parent() || !root->isVisible()) return false;
        const ui::WidgetPtr part = scene::kit::need(tree, path);
        return part && part->runningActionCount() > 0;
    }
    // The frames until the held entry's arrival image is up (null after two seconds).
    ui::WidgetPtr arrivalOf(std::int64_t id) {
        for (int i = 0; i < 120; ++i) {
            if (const ui::WidgetPtr image = child(entry(id)->obj, "arrival")) return image;
            frames(1);
        }
        return nullptr;
    }
    // A room whose special record gives the points their bonus kinds until expireMs.
    static void enterRoom(const Json& kinds, double expireMs) {
        logic::userdata::PveSpecialInfo info;
        info.expireTime = static_cast<std::int64_t>(expireMs);
        for (const auto& [point, kind] : kinds.items())
            info.point[std::stoll(point)] = kind.get<std::int64_t>();
        data().currentRoom = support::roomWithId(77);
        data().currentRoom->pveInfo = info;
    }
};

// ---- What is listed --------------------------------------------------------------------------

class battleChapter_list : public PointList {};

// ---- The star row ------------------------------------------------------------------------------

class battleChapter_stars : public PointList {};

// ---- A press -----------------------------------------------------------------------------------

class battleChapter_press : public PointList {};

// ---- The slot ----------------------------------------------------------------------------------

class battleChapter_slot : public PointList {};

// ---- The arrival of a new point ----------------------------------------------------------------

class battleChapter_arrival : public PointList {};

// ---- Team confirmation's stand-in ------------------------------------------------------------

class battleChapter_teamConfirm : public PointList {};

// ---- Over loopback -----------------------------------------------------------------------------

class battleChapter_endToEnd : public PointList {
protected:
    void SetUp() override {
        PointList::SetUp();
        scene::popupScreens::install();
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    std::vector<Json> receivedOf(const std::string& name) {
        std::vector<Json> out;
        for (const auto& r : server.received())
            if (r.envelope.value("functionName", "") == name)
                out.push_back(r.envelope.value("parameters", Json::array()));
        return out;
    }
    static int analyticsBuys(const Json& args) {
        int count = 0;
        for (const auto& call : platform::host::bridgeCalls())
            count += call.methodName == "umengBuy" && call.args == args;
        return count;
    }
    support::GameServerStandIn server;
};

}  // namespace battleChapterScreenTest
