// The fixtures and helpers the battlequest suites share.
#pragma once
#include "scene/battlequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/item.h"
#include "common/template/data/timeRecover.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "handler/all.h"
#include "hubFixture.h"
#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/battleChapter.h"
#include "scene/chat.h"
#include "scene/homepage2.h"
#include "scene/questinfo.h"
#include "scene/subScreenStub.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"
#include "support/world.h"

namespace battlequestTest {


using namespace hubTest;
namespace bq = scene::battlequest;
namespace audio = platform::engine::audio;
using platform::engine::NodePtr;

// 2026-12-27 00:00 UTC, a Sunday.
constexpr double kSunday = 1798329600;
// Both lengths are in seconds, the unit clockAt takes, so a test writes a moment as kSunday plus
// some hours or days.
constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;

// Three main-line chapters of three points each (zodiac 1, 2, 2; water, none, thunder), two
// key-item chapters (one whose item has no row) and calendar chapters of every kind of day.
inline Json chapterRows() {
    // In the calendar rows (type 2), openType decides how openDay is read: 3 is a weekday, where
    // "7" and "0" both mean Sunday, 2 is a day of the month, and 1 is a month and a day, as in
    // "3;15". The duration is in hours: 12 closes chapter 1008 at noon, and 1 keeps a bought
    // key-item chapter open for an hour.
    return Json::parse(R"([
        {"id": 1, "type": 1, "zodiac": 1, "nature": 1, "name": "第一章", "icon": "1"},
        {"id": 2, "type": 1, "zodiac": 2, "nature": 0, "name": "第二章", "icon": "2"},
        {"id": 3, "type": 1, "zodiac": 2, "nature": 4, "name": "第三章", "icon": "3"},
        {"id": 1001, "type": 3, "useItem": 1001, "duration": 1, "name": "物资关", "icon": "k1",
         "desc": "消耗物资石开启"},
        {"id": 1002, "type": 3, "useItem": 9999, "duration": 1, "name": "无名关", "icon": "k2"},
        {"id": 1003, "type": 2, "openType": 3, "openDay": "7", "duration": 24, "name": "周日", "icon": "1003"},
        {"id": 1004, "type": 2, "openType": 3, "openDay": "0", "duration": 24, "name": "周日0", "icon": "1004"},
        {"id": 1005, "type": 2, "openType": 3, "openDay": "1", "duration": 24, "name": "周一", "icon": "1005"},
        {"id": 1006, "type": 2, "openType": 1, "openDay": "3;15", "duration": 24, "name": "三月", "icon": "1006"},
        {"id": 1007, "type": 2, "openType": 2, "openDay": "15", "duration": 24, "name": "十五", "icon": "1007"},
        {"id": 1008, "type": 2, "openType": 3, "openDay": "7", "duration": 12, "name": "半天", "icon": "1008"},
        {"id": 1009, "type": 2, "openType": 4, "openDay": "7", "duration": 24, "name": "从不", "icon": "1009"}
    ])");
}

// The rows go into the shared game template, so a test that calls restart() or installTables() has
// to call this again afterwards. With keyRows false the timeRecover rows are just not added; rows
// from an earlier call are not taken out.
inline void installCampaign(bool keyRows = true) {
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    tables.add(support::tableFromObjects(support::withoutCheck(tmpl::data::battleChapter::schema()),
                                         chapterRows()));
    Json points = Json::array();
    // Integer division puts three points in each group: ids 1 to 3 give 1, 4 to 6 give 2, and 7 to
    // 9 give 3. Clearing point 3 therefore makes point 4, and with it chapter 2, the next one.
    for (int id = 1; id <= 9; ++id) points.push_back({{"id", id}, {"groupId", (id + 2) / 3}});
    // Key-item chapter 1001 gets a point of its own; chapter 1002 and the calendar chapters have
    // none.
    points.push_back({{"id", 1001}, {"groupId", 1001}});
    tables.add(support::tableFromObjects(support::withoutCheck(tmpl::data::battlePoint::schema()),
                                         points));
    if (keyRows) {
        // Item 1001 regenerates one piece every 12 hours and item 1002 one every 24 hours, each up
        // to 15. The countdowns the limited tests expect are worked out from these periods.
        tables.add(support::tableFromObjects(
            tmpl::data::timeRecover::schema(),
            Json::array({{{"id", 1}, {"second", 43200}, {"num", 1}, {"tid", 1001}, {"limit", 15}},
                         {{"id", 2}, {"second", 86400}, {"num", 1}, {"tid", 1002}, {"limit", 15}}})));
    }
    // Item 9999, which chapter 1002 asks for, is left out on purpose: that chapter stands for a
    // key item without a name.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::item::schema()),
        Json::array({{{"id", 1001}, {"name", "物资石"}}, {{"id", 1002}, {"name", "财富石"}}})));
}

// The synced clock at the time (seconds).
inline void clockAt(double seconds) { core::onSyncTime(seconds * 1000); }

// Base of the suites below. It fixes the time zone, installs the campaign, and gives the tests
// short ways to open the list and to read its state, its entries and the messages it sent.
class ChapterFixture : public HubCounters {
protected:
    void SetUp() override {
        // The expected days and hours are written in UTC, so the zone is fixed before the base
        // fixture starts anything. tzset makes the C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        HubCounters::SetUp();
        installCampaign();
        info().setActiveExp(0);
    }
    // The base is torn down while the zone is still UTC; the second tzset then makes the library
    // let go of the fixed zone.
    void TearDown() override {
        HubCounters::TearDown();
        unsetenv("TZ");
        tzset();
    }
    // The hub (its home page's live request answered by nobody), the clock at `now`, then the
    // list in the view.
    void openList(bool mainLine = true) {
        openHub();
        // The clock has to be right before the list is built, because the build decides which
        // calendar chapters are drawn.
        clockAt(now);
        showList(mainLine);
    }
    // Opens the list without touching the hub or the clock, for tests that opened the hub
    // themselves or closed the list and want it built again.
    void showList(bool mainLine = true) {
        if (fakeHost) host().httpRequests.clear();
        // The view is chosen before the widget is created, so that the build already draws the
        // wanted one.
        bq::setZhuxian(mainLine);
        hub::createSubWidget(hub::widgetModule("battleQuest"));
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(bq::isOpen());
    }
    // The list entered, its entries touchable and its timers run once.
    void openAndSettle(bool mainLine = true) {
        openList(mainLine);
        // 1.1 s covers the entry step and one tick of the one-second timers. Remaining times read
        // after this call are therefore a second shorter than at the build.
        advance(1.1);
    }
    void settle(bool mainLine = true) {
        showList(mainLine);
        advance(1.1);
    }
    // A test that needs another moment changes this before it calls openList. At the default,
    // Sunday noon, chapters 1003 and 1004 are open, while 1008 has just closed.
    double now = kSunday + 12 * kHour;  // where openList sets the clock
    bool fakeHost = true;  // false: the link is a real socket, the fake backend is not touched
    static bq::State& s() { return bq::state(); }
    static ui::WidgetPtr at(const std::string& path) { return s().widget.at(path)->obj; }
    static ui::WidgetPtr child(const NodePtr& entry, const char* name) {
        return scene::tool::findChild(entry, name);
    }
    // Keeps the list's own order, which runs from the newest chapter at the top to the oldest.
    static std::vector<std::int64_t> mainIds() {
        std::vector<std::int64_t> ids;
        for (const bq::MainEntry& e : s().mainList) ids.push_back(e.data.id());
        return ids;
    }
    static std::vector<std::int64_t> drawnLimited() {
        std::vector<std::int64_t> ids;
        // The list holds every limited chapter, open or not; only those with a node are on the
        // screen.
        for (const bq::LimitedEntry& e : s().limitedList)
            if (e.obj) ids.push_back(e.data.id());
        return ids;
    }
    // The pointer leads into the list's own state, so look the entry up again after a rebuild
    // instead of keeping it. An unknown id gives null.
    static bq::LimitedEntry* limited(std::int64_t id) {
        for (bq::LimitedEntry& e : s().limitedList)
            if (e.data.id() == id) return &e;
        return nullptr;
    }
    // An unknown id and an entry without a label both give the placeholder, so a wrong expectation
    // fails with readable text instead of a null access.
    static std::string statusOf(std::int64_t id) {
        const bq::LimitedEntry* e = limited(id);
        return e && e->label ? e->label->text() : "<not drawn>";
    }
    // False also stands for an entry that is missing or not drawn; statusOf tells those cases from
    // a dimmed one.
    static bool bright(std::int64_t id) {
        const bq::LimitedEntry* e = limited(id);
        return e && e->obj && std::static_pointer_cast<ui::Widget>(e->obj)->isBright();
    }
    // Reads the fake host's record, oldest message first, so back() is the latest one sent.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) out.push_back(message.text);
        return out;
    }
    static std::string alertText() {
        const auto box = scene::alert::box();
        return box ? box->text : "<none>";
    }
    // World coordinates make entries comparable even when they hang under different parents. A
    // greater y is higher on the screen.
    static double worldY(const NodePtr& node) { return support::worldCentre(*node).y; }
};

// ---- The main-line view ------------------------------------------------------------------------

class battlequest_mainLine : public ChapterFixture {};

// ---- The limited view --------------------------------------------------------------------------

class battlequest_limited : public ChapterFixture {};

// ---- The purchase answers ----------------------------------------------------------------------

class battlequest_answers : public ChapterFixture {};

// ---- Special marks -----------------------------------------------------------------------------

class battlequest_special : public ChapterFixture {};

// ---- A new chapter's arrival -------------------------------------------------------------------

class battlequest_arrival : public ChapterFixture {};

// ---- The slot ----------------------------------------------------------------------------------

class battlequest_slot : public ChapterFixture {};

// ---- Unlock checks and the back key ------------------------------------------------------------

class battlequest_steps : public ChapterFixture {};

// ---- Inside the room's pane --------------------------------------------------------------------

class battlequest_pane : public ChapterFixture {};

// ---- Over loopback -----------------------------------------------------------------------------

class battlequest_endToEnd : public ChapterFixture {
protected:
    void SetUp() override {
        ChapterFixture::SetUp();
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        // Set before the Linux backend goes in, so that showList no longer reaches for the fake
        // host.
        fakeHost = false;
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        // The connect call does not wait for the link, so frames are pumped until the server side
        // reports it.
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    // As a member it exists before SetUp asks for its port, and it is destroyed only after
    // TearDown has run.
    support::GameServerStandIn server;
};

}  // namespace battlequestTest
