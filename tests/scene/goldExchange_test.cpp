// The gold exchange on the live hub: the exchanges left today by the VIP level and the day of the
// last exchange, the three rates on their buttons, the entrance, and that every button closes it
// at once (a rate button after sending its exchange, whatever the count shows).
#include "scene/goldExchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/template/data/goldexchange.h"
#include "platform/engine/touch.h"
#include "pointsFixture.h"
#include "scene/backList.h"
#include "scene/loadingMin.h"
#include "support/pictures.h"

namespace {

using namespace pointsTest;
namespace exchange = scene::goldExchange;

// Kept as a double to match the offset in the count cases, where NaN has a meaning of its own.
constexpr double kDayMs = 24 * kHourMs;

// VIP levels 0 (two exchanges a day) and 1 (five, from 100 experience); the three rates.
void installExchangeTables() {
    // Adds to the tables already in use. A table added later for the same schema takes the place
    // of the earlier one, which the test of the missing VIP row relies on.
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    tables.add(support::tableFromObjects(
        tmpl::data::vip::schema(),
        Json::array({{{"id", 1}, {"lv", 0}, {"exp", 0}, {"goldBuyCnt", 2}, {"title", "见习"}},
                     {{"id", 2}, {"lv", 1}, {"exp", 100}, {"goldBuyCnt", 5}, {"title", "骑士"}}})));
    tables.add(support::tableFromObjects(
        tmpl::data::goldexchange::schema(),
        Json::array({{{"id", 1}, {"diamond", 100}, {"gold", 30000}},
                     {{"id", 2}, {"diamond", 500}, {"gold", 160000}},
                     {{"id", 3}, {"diamond", 1000}, {"gold", 350000}}})));
}

class ExchangeFixture : public PointsFixture {
protected:
    // The tables must be in place before the hub opens and before the exchange reads its rates and
    // daily counts.
    void SetUp() override {
        PointsFixture::SetUp();
        installExchangeTables();
        openHub();
    }
    // Null means either an unknown path or a binding released when the panel closed. The text
    // helper below dereferences it, so it needs an open panel.
    static ui::WidgetPtr node(const std::string& path) {
        const scene::tool::WidgetDesc* desc = exchange::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    static std::string text(const std::string& path) { return node(path)->text(); }
    // The shadow is held weakly. If it has gone, the marker text makes the comparison fail
    // readably instead of crashing.
    static std::string shadowText(const std::string& path) {
        const auto shadow = exchange::state().widget.at(path)->shadow.lock();
        return shadow ? shadow->text() : "<no shadow>";
    }
};

// ---- Opening --------------------------------------------------------------------------------------

class goldExchange_open : public ExchangeFixture {};

TEST_F(goldExchange_open, standsOnTheRunningRootWithTheRatesAndGrowsFromALine) {
    // Taken before opening, so the later check shows that the panel adds no handler of its own.
    const std::size_t backHandlers = scene::backList::_list().size();
    exchange::create();
    ASSERT_TRUE(exchange::isOpen());
    const NodePtr root = exchange::state().this_;
    EXPECT_EQ(root->parent(), scene::sceneManager::runningRoot().get());
    EXPECT_EQ(exchange::state().parent, scene::sceneManager::runningRoot());
    EXPECT_EQ(root->localZOrder(), 20);
    const std::vector<std::string> rates = {"100钻石=30000金币", "500钻石=160000金币",
                                            "1000钻石=350000金币"};
    // Buttons are numbered from 1 and the rates from 0, hence k + 1.
    for (std::size_t k = 0; k < rates.size(); ++k) {
        const std::string label = "layout/btn" + std::to_string(k + 1) + "/label";
        EXPECT_EQ(text(label), rates[k]);
        EXPECT_EQ(shadowText(label), rates[k]) << "the caption's shadow";
    }
    EXPECT_EQ(text("layout/title"), "金币兑换") << "the layout's title";
    EXPECT_EQ(scene::backList::_list().size(), backHandlers) << "no back-key handler";

    const ui::WidgetPtr panel = node("layout");
    // The panel starts flat, is stretched past its full height after 0.1 s, and rests at exactly 1
    // by 0.16 s. Only the height is animated to that end; the width finishes at 1 as well.
    EXPECT_DOUBLE_EQ(panel->scaleY(), 0);
    advance(0.1);
    EXPECT_GT(panel->scaleY(), 1);
    advance(0.06);
    EXPECT_DOUBLE_EQ(panel->scaleY(), 1);
    EXPECT_DOUBLE_EQ(panel->scaleX(), 1);
    support::savePicture(*scene::sceneManager::scene(), "exchange");
}

TEST_F(goldExchange_open, openingWhileOpenRebuildsItAndTheBackKeyActsBelow) {
    exchange::create();
    // Holding the first root keeps it alive, so its missing parent can be checked and the second
    // panel can't reuse its address.
    const NodePtr first = exchange::state().this_;
    // One exchange today out of the two of level 0 leaves one, which only a panel built anew can
    // show.
    info().setGoldExchangeTime(nowMs());
    info().setGoldExchangeCnt(1);
    exchange::create();
    EXPECT_FALSE(first->parent()) << "the old one is gone";
    ASSERT_TRUE(exchange::isOpen());
    EXPECT_NE(exchange::state().this_, first);
    EXPECT_EQ(text("layout/desc"), "今天剩余兑换次数：1次") << "counted afresh";
    int below = 0;
    const scene::backList::backHandler screenBelow =
        scene::kit::onRelease([&below] { ++below; });
    // Registered after the panel opened, as a screen's own handler. The back key reaches it once
    // and leaves the panel open.
    scene::backList::setBackScene(screenBelow);
    scene::backList::goBackScene();
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(exchange::isOpen());
    // The handler refers to a local variable, so it must leave the shared list before the test
    // ends.
    scene::backList::removeList(screenBelow);
}

// ---- The count left today -----------------------------------------------------------------------------

class goldExchange_count : public ExchangeFixture {};

TEST_F(goldExchange_count, theDailyCountLessTodaysExchangesNeverBelowZero) {
    struct Case {
        const char* what;
        std::int64_t vipExp;
        double lastMsFromNow;  // NaN: never (0)
        std::int64_t used;
        const char* shown;
    };
    // NaN is needed as the mark for "never", since an offset of 0 already means an exchange made
    // just now.
    const double never = std::numeric_limits<double>::quiet_NaN();
    // The used count matters only if the last exchange was today: 7 used with no exchange time
    // still leaves 2. Today, 4 used out of 2 gives 0 and not -2, and 150 experience is level 1, so
    // 5 less 1 leaves 4.
    const std::vector<Case> cases = {
        {"never exchanged, whatever the count holds", 0, never, 7, "今天剩余兑换次数：2次"},
        {"last exchange yesterday", 0, -kDayMs, 2, "今天剩余兑换次数：2次"},
        {"one today", 0, 0, 1, "今天剩余兑换次数：1次"},
        {"used up today", 0, 0, 2, "今天剩余兑换次数：0次"},
        {"more than the count today", 0, 0, 4, "今天剩余兑换次数：0次"},
        {"level 1's count", 150, 0, 1, "今天剩余兑换次数：4次"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        info().setVipExp(c.vipExp);
        info().setGoldExchangeTime(std::isnan(c.lastMsFromNow)
                                       ? 0
                                       : nowMs() + static_cast<std::int64_t>(c.lastMsFromNow));
        info().setGoldExchangeCnt(c.used);
        // No exit is needed between cases, because creating the panel while it is open rebuilds it
        // with a fresh count.
        exchange::create();
        EXPECT_EQ(text("layout/desc"), c.shown);
    }
}

TEST_F(goldExchange_count, aVipRiseShowsTheHigherCountAtTheNextOpening) {
    info().setGoldExchangeTime(nowMs());
    info().setGoldExchangeCnt(2);
    exchange::create();
    EXPECT_EQ(text("layout/desc"), "今天剩余兑换次数：0次");
    // Exactly 100 experience already reaches level 1. The open panel keeps its text, and the next
    // opening shows 5 less the 2 used, which is 3.
    info().setVipExp(100);
    EXPECT_EQ(text("layout/desc"), "今天剩余兑换次数：0次") << "counted once, when it opened";
    exchange::exit();
    exchange::create();
    EXPECT_EQ(text("layout/desc"), "今天剩余兑换次数：3次");
}

TEST_F(goldExchange_count, aLevelWithoutAVipRowHasNoExchanges) {
    info().setVipExp(150);
    // Replaces the VIP table with an empty one, so no daily count can be found for the player. The
    // result has to be 0, both on the label and from the function.
    tmpl::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::vip::schema()), Json::array()));
    exchange::create();
    EXPECT_EQ(text("layout/desc"), "今天剩余兑换次数：0次");
    EXPECT_EQ(exchange::exchangesLeftToday(), 0);
}

// ---- The buttons -------------------------------------------------------------------------------------

class goldExchange_buttons : public ExchangeFixture {};

TEST_F(goldExchange_buttons, aRateSendsItsIndexAndClosesAtOnceEvenWithNoneLeft) {
    info().setGoldExchangeTime(nowMs());
    info().setGoldExchangeCnt(2);  // none left: the server judges
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Emptied for each button, so the list compared below holds this press alone.
        host().sent.clear();
        exchange::create();
        // Long enough for the entrance to finish; before that the panel is squashed or stretched
        // and a tap could miss the button.
        advance(0.2);
        const ui::WidgetPtr button = node("layout/btn" + std::to_string(k));
        // The tap returns the widget it reached, so the comparison also shows that nothing lies
        // over the button.
        EXPECT_EQ(ui::testing::tap(*button), button.get());
        // Only the number of the rate is sent, not its diamonds or gold.
        EXPECT_EQ(sentOf("goldExchange"), std::vector<Json>{Json::array({k})});
        EXPECT_FALSE(exchange::isOpen());
        EXPECT_FALSE(scene::loadingMin::shown()) << "no spinner";
    }
}

TEST_F(goldExchange_buttons, cancelAndExitCloseWithoutSending) {
    exchange::create();
    advance(0.2);
    // Kept so that its removal from the scene can be checked after the state has let go of it.
    const NodePtr root = exchange::state().this_;
    const ui::WidgetPtr cancel = node("layout/cancel_btn");
    EXPECT_EQ(ui::testing::tap(*cancel), cancel.get());
    EXPECT_FALSE(exchange::isOpen());
    EXPECT_FALSE(root->parent());
    EXPECT_FALSE(exchange::state().parent);
    // The path is still known after closing, but its widget is null.
    EXPECT_EQ(exchange::state().widget.at("layout/cancel_btn")->obj, nullptr)
        << "the bindings are released";
    EXPECT_TRUE(sentOf("goldExchange").empty());
    exchange::exit();  // not open: nothing
    EXPECT_FALSE(exchange::isOpen());
}

// Without a running scene nothing is built.
class goldExchange_noScene : public support::SceneFixture {};

// Built on the plain scene fixture, because the exchange fixture would open the hub. The tables
// are installed all the same, which leaves the absent scene as the only reason for nothing to
// open.
TEST_F(goldExchange_noScene, nothingOpens) {
    installExchangeTables();
    exchange::create();
    EXPECT_FALSE(exchange::isOpen());
}

}  // namespace
