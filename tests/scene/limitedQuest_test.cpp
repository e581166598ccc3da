// The limited chapter list over the shipped chapter rows, in the chapter list's slot: which
// chapters it lists on which day and the timer that drops a closed one, the status texts, the
// presses and the purchase, the slot's four cases, the entrance and the leaving, the back.
#include "scene/limitedQuest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/template/data/battleChapter.h"
#include "common/template/data/item.h"
#include "hubFixture.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/subScreenStub.h"
#include "support/pictures.h"
#include "support/world.h"

namespace {

using namespace hubTest;
namespace lq = scene::limitedQuest;
namespace bq = scene::battlequest;
using platform::engine::NodePtr;

// 2026-12-27 00:00 UTC, a Sunday.
constexpr double kSunday = 1798329600;
constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;

// The shipped chapter rows, as objects.
Json shippedChapters() {
    const Json file = Json::parse(
        platform::engine::readFile(TAVO_SOURCE_DIR "/res/data/battleChapter.json").value_or("{}"));
    Json rows = Json::array();
    for (const Json& values : file.value("rows", Json::array())) {
        Json row = Json::object();
        for (std::size_t i = 0; i < file["fields"].size() && i < values.size(); ++i)
            row[file["fields"][i].get<std::string>()] = values[i];
        rows.push_back(row);
    }
    return rows;
}

void clockAt(double seconds) { core::onSyncTime(seconds * 1000); }

class LimitedList : public HubCounters {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        HubCounters::SetUp();
        auto& tables = tmpl::data::gametemplate::gameTemplate();
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::battleChapter::schema()), shippedChapters()));
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::item::schema()),
            Json::array({{{"id", 1001}, {"name", "物资石"}}, {{"id", 1002}, {"name", "财富石"}}})));
    }
    void TearDown() override {
        HubCounters::TearDown();
        unsetenv("TZ");
        tzset();
    }
    // The hub, its chapter list, and this list in the chapter list's slot, entered.
    void openAt(double now) {
        if (!hub::isLive()) openHub();
        clockAt(now);
        if (!bq::isOpen()) {
            bq::setZhuxian(true);
            hub::createSubWidget(hub::widgetModule("battleQuest"));
            advance(1.1);
        }
        bq::createSubWidget(&lq::subWidget());
        advance(1);
        ASSERT_TRUE(lq::isOpen());
    }
    static lq::State& s() { return lq::state(); }
    static std::vector<std::int64_t> drawn() {
        std::vector<std::int64_t> ids;
        for (const lq::Entry& e : s().btnList)
            if (e.obj) ids.push_back(e.data.id());
        return ids;
    }
    static lq::Entry* entry(std::int64_t id) {
        for (lq::Entry& e : s().btnList)
            if (e.data.id() == id) return &e;
        return nullptr;
    }
    static std::string statusOf(std::int64_t id) {
        const lq::Entry* e = entry(id);
        return e && e->label ? e->label->text() : "<not drawn>";
    }
    static bool bright(std::int64_t id) {
        const lq::Entry* e = entry(id);
        return e && e->obj && std::static_pointer_cast<ui::Widget>(e->obj)->isBright();
    }
    static std::string alertText() {
        const auto box = scene::alert::box();
        return box ? box->text : "<none>";
    }
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) out.push_back(message.text);
        return out;
    }
    static double worldX(const NodePtr& node) { return support::worldCentre(*node).x; }
};

// ---- The list ------------------------------------------------------------------------------------

class limitedQuest_list : public LimitedList {};

TEST_F(limitedQuest_list, theKeyChaptersAlwaysAndAWeekdayChapterOnItsDayOnly) {
    const std::vector<std::int64_t> keys = {1006, 1005, 1004, 1003, 1002, 1001};
    struct Case {
        const char* when;
        double now;
        std::vector<std::int64_t> weekday;  // listed before the key chapters
    };
    const Case cases[] = {
        {"Sunday", kSunday + 12 * kHour, {1015}},
        {"Monday", kSunday + kDay + 12 * kHour, {1007}},
        {"Tuesday", kSunday + 2 * kDay + 12 * kHour, {}},
        {"Friday", kSunday + 5 * kDay + 12 * kHour, {}},
        {"Saturday", kSunday + 6 * kDay + 12 * kHour, {}},
    };
    for (const Case& c : cases) {
        openAt(c.now);
        std::vector<std::int64_t> expected = c.weekday;
        expected.insert(expected.end(), keys.begin(), keys.end());
        EXPECT_EQ(drawn(), expected) << c.when;
        EXPECT_EQ(s().btnList.size(), 8u) << c.when << ": every limited row, drawn or not";
        lq::exit();
    }
}

TEST_F(limitedQuest_list, aWeekdayChapterGoesAtTheFirstTickAfterMidnight) {
    const double tuesday = kSunday + 2 * kDay;
    openAt(tuesday - kHour);  // Monday 23:00
    ASSERT_EQ(drawn().front(), 1007);
    EXPECT_EQ(statusOf(1007), "剩余时间 59分");
    support::savePicture(*scene::sceneManager::scene(), "limitedList");
    const NodePtr obj = entry(1007)->obj;
    clockAt(tuesday - 1.5);
    advance(1);
    EXPECT_EQ(drawn().front(), 1007) << "still Monday at this tick";
    clockAt(tuesday + 0.1);
    advance(1);
    EXPECT_EQ(drawn().front(), 1006);
    EXPECT_FALSE(obj->parent());
    EXPECT_EQ(drawn().size(), 6u);
}

TEST_F(limitedQuest_list, aKeyChapterIsDimmedUntilBoughtThenBrightWithItsTimeLeft) {
    const double now = kSunday + 12 * kHour;
    openAt(now);
    EXPECT_FALSE(bright(1001));
    EXPECT_EQ(statusOf(1001), "未开启");
    // Bought: the player state holds the opening; the next tick shows it, nothing opens.
    data().pveChapterInfo[1001] = static_cast<std::int64_t>(now * 1000);
    clockAt(now + 600);
    advance(1);
    EXPECT_TRUE(bright(1001));
    EXPECT_EQ(statusOf(1001), "剩余时间 49分");  // 2999 s left: whole minutes
    EXPECT_FALSE(s().slot.child);
    EXPECT_FALSE(scene::battleChapter::isOpen());
    // A purchase answered here refreshes the entry at once.
    data().pveChapterInfo[1002] = static_cast<std::int64_t>((now + 600) * 1000);
    lq::onBuyPvpCntSucceed(1002);
    EXPECT_TRUE(bright(1002));
    EXPECT_FALSE(s().slot.child) << "not opened";
    // Its time over: dimmed again.
    clockAt(now + 3601);
    advance(1);
    EXPECT_FALSE(bright(1001));
    EXPECT_EQ(statusOf(1001), "未开启");
}

// ---- Presses -------------------------------------------------------------------------------------

class limitedQuest_press : public LimitedList {};

TEST_F(limitedQuest_press, aDimmedChapterAlwaysAsksAndTheConfirmationBuysIt) {
    data().itemList.clear();  // no key item at hand: the server decides
    openAt(kSunday + 12 * kHour);
    host().sent.clear();
    ASSERT_TRUE(ui::testing::tap(*entry(1003)->obj));
    EXPECT_EQ(alertText(), "需要消耗1个财富石,是否确认开启？");
    EXPECT_TRUE(sent().empty());
    scene::alert::onOk();
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"({"functionName":"buyPveChapter","parameters":[1003]})"}));
    EXPECT_FALSE(s().slot.child);
}

TEST_F(limitedQuest_press, aBrightChapterOpensItsPointListInTheSlot) {
    const double now = kSunday + 12 * kHour;
    data().pveChapterInfo[1002] = static_cast<std::int64_t>(now * 1000);
    openAt(now);
    ASSERT_TRUE(bright(1002));
    ASSERT_TRUE(ui::testing::tap(*entry(1002)->obj));
    EXPECT_EQ(s().slot.child, &scene::battleChapter::subWidget());
    EXPECT_EQ(scene::battleChapter::fields().groupId, 1002);
    EXPECT_EQ(scene::battleChapter::fields().chapterId, 1002);
    advance(0.5);  // the list's leaving, a frame, then the point list
    EXPECT_FALSE(s().this_->isVisible());
    ASSERT_TRUE(scene::battleChapter::isOpen());
    EXPECT_EQ(scene::battleChapter::state().parent, s().parent);
    // The weekday chapter the same.
    lq::exit();
    EXPECT_FALSE(scene::battleChapter::isOpen()) << "closed with the list";
    openAt(now);
    ASSERT_TRUE(ui::testing::tap(*entry(1015)->obj));
    EXPECT_EQ(scene::battleChapter::fields().groupId, 1015);
}

// ---- The slot, the entrance, the leaving and the back ------------------------------------------

class limitedQuest_slot : public LimitedList {
protected:
    void SetUp() override {
        LimitedList::SetUp();
        openAt(kSunday + 12 * kHour);
    }
    static lq::SubWidgetModule* stub() { return &scene::subScreenStub::module("scene/giftList"); }
    static std::vector<std::string>& stubCalls() {
        return scene::subScreenStub::log("scene/giftList").calls;
    }
};

TEST_F(limitedQuest_slot, aModuleTakesTheSlotAfterTheLeavingOrAtOnceWithoutEffect) {
    lq::createSubWidget(stub());
    EXPECT_EQ(s().slot.child, stub());
    EXPECT_TRUE(stubCalls().empty()) << "the list leaves first";
    EXPECT_TRUE(s().this_->isVisible());
    advance(0.35);
    EXPECT_FALSE(s().this_->isVisible());
    EXPECT_EQ(stubCalls(), (std::vector<std::string>{"create", "onEnter"}));

    // Emptied: the sub-screen leaves, the list enters, and then the sub-screen closes.
    stubCalls().clear();
    lq::createSubWidget(nullptr);
    EXPECT_EQ(stubCalls(), (std::vector<std::string>{"onExit"}));
    advance(0.1);
    EXPECT_TRUE(s().this_->isVisible());
    EXPECT_EQ(s().slot.child, stub()) << "until the entry is over";
    advance(0.6);
    EXPECT_EQ(stubCalls(), (std::vector<std::string>{"onExit", "exit"}));
    EXPECT_FALSE(s().slot.child);

    // An empty slot emptied: nothing.
    lq::createSubWidget(nullptr);
    advance(0.5);
    EXPECT_EQ(stubCalls(), (std::vector<std::string>{"onExit", "exit"}));

    // Without effect: at once.
    stubCalls().clear();
    lq::createSubWidget(stub(), true);
    EXPECT_FALSE(s().this_->isVisible());
    EXPECT_EQ(stubCalls(), (std::vector<std::string>{"create", "onEnter"}));
}

TEST_F(limitedQuest_slot, entriesSlideInStaggeredAndLeaveToTheLeftThenStandBack) {
    const std::vector<std::int64_t> ids = drawn();
    ASSERT_GE(ids.size(), 2u);
    std::vector<double> rest;
    for (std::int64_t id : ids) rest.push_back(entry(id)->obj->position().x);
    // The j-th entry (from 0 here) comes from 640 + 50 j to the right.
    lq::onEnter({});
    for (std::size_t j = 0; j < ids.size(); ++j)
        EXPECT_DOUBLE_EQ(entry(ids[j])->obj->position().x - rest[j], 640 + 50.0 * j) << j;
    advance(0.35);
    for (std::size_t j = 0; j < ids.size(); ++j)
        EXPECT_DOUBLE_EQ(entry(ids[j])->obj->position().x, rest[j]) << j;

    // The leaving: the top bar to the left, the first entries furthest; then all stand back and
    // the list hides before the continuation.
    const NodePtr bar = lq::state().widget.at("top_bar")->obj;
    const double barX = bar->position().x;
    bool hidden = false;
    lq::onExit([&hidden] { hidden = !lq::state().this_->isVisible(); });
    advance(0.15);
    EXPECT_LT(bar->position().x, barX);
    for (std::size_t j = 0; j + 1 < ids.size(); ++j) {
        EXPECT_LT(entry(ids[j])->obj->position().x - rest[j],
                  entry(ids[j + 1])->obj->position().x - rest[j + 1])
            << j;
    }
    EXPECT_FALSE(hidden);
    advance(0.2);
    EXPECT_TRUE(hidden);
    EXPECT_DOUBLE_EQ(bar->position().x, barX);
    for (std::size_t j = 0; j < ids.size(); ++j)
        EXPECT_DOUBLE_EQ(entry(ids[j])->obj->position().x, rest[j]) << j;
}

TEST_F(limitedQuest_slot, theBackReturnsToTheHostAndTheCloseStopsEverything) {
    // The top bar is the back button: the host's slot empties.
    EXPECT_EQ(bq::state().slot.child, &lq::subWidget());
    const auto bar = std::dynamic_pointer_cast<ui::Widget>(lq::state().widget.at("top_bar")->obj);
    ASSERT_TRUE(ui::testing::tap(*bar));
    advance(1.5);
    EXPECT_FALSE(bq::state().slot.child);
    EXPECT_FALSE(lq::isOpen());

    // Closed with a point list in its slot: the point list goes too, the timer stops, and the back
    // handler stays on the stack until it runs.
    openAt(kSunday + 12 * kHour);
    lq::onChapter(1015);
    advance(0.5);
    ASSERT_TRUE(scene::battleChapter::isOpen());
    const std::size_t stack = scene::backList::_list().size();
    const NodePtr root = lq::state().this_;
    lq::exit();
    EXPECT_FALSE(lq::isOpen());
    EXPECT_FALSE(root->parent());
    EXPECT_TRUE(lq::state().btnList.empty());
    EXPECT_FALSE(scene::battleChapter::isOpen());
    EXPECT_EQ(scene::backList::_list().size(), stack) << "the back handlers stay until they run";
    clockAt(kSunday + kDay + 12 * kHour);
    advance(2);
    EXPECT_TRUE(lq::state().btnList.empty());
}

TEST_F(limitedQuest_slot, thePointListsBackReturnsToThisList) {
    lq::onChapter(1015);
    advance(0.5);
    ASSERT_TRUE(scene::battleChapter::isOpen());
    scene::battleChapter::onBack("releaseUp");
    advance(1);
    EXPECT_TRUE(lq::state().this_->isVisible());
    EXPECT_FALSE(s().slot.child);
    EXPECT_FALSE(scene::battleChapter::isOpen());
    EXPECT_EQ(bq::state().slot.child, &lq::subWidget()) << "the chapter list's slot is untouched";
}

}  // namespace
