// The spending confirmation on the hub: the price and its currency, the texts, its place above
// every popup, the opening effect on the host clock, the buttons and the back key, and the
// analytics report that waits for the purchase's success answer.
#include "scene/buy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "pointsFixture.h"
#include "common/template/data/consume.h"
#include "handler/badge.h"
#include "handler/battle.h"
#include "handler/change.h"
#include "handler/others.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/kit_request.h"
#include "scene/loadingMin.h"
#include "support/pictures.h"

namespace {

using namespace pointsTest;
namespace buy = scene::buy;

// The helpers read the open dialog through its widget map, so they are valid only between a create
// and the end of that dialog. Inside the tests, shown(path) asks for a widget's visibility, while
// buy::shown() is the dialog's own record of what it displays.
class BuyFixture : public PointsFixture {
protected:
    // The hub has to be open before any test body runs, because create opens nothing without a
    // running scene.
    void SetUp() override {
        PointsFixture::SetUp();
        openHub();
    }
    static std::string label(const char* path) { return buy::state().widget.at(path)->obj->text(); }
    static bool shown(const char* path) { return buy::state().widget.at(path)->obj->isVisible(); }
    // The bridge log grows until clearBridgeCalls empties it, so a test that compares exact counts
    // over several rounds clears it at the start of each.
    static int analyticsBuys() {
        int count = 0;
        for (const auto& call : platform::host::bridgeCalls())
            count += call.methodName == "umengBuy";
        return count;
    }
    // Without any report the result is a null value, which equals none of the expected arrays.
    static Json lastAnalyticsBuy() {
        Json last;
        for (const auto& call : platform::host::bridgeCalls())
            if (call.methodName == "umengBuy") last = call.args;
        return last;
    }
};

// ---- The price ---------------------------------------------------------------------------------

class buy_price : public BuyFixture {};

// Coupons are chosen only when the row has a coupon price above zero and the player holds at least
// that many. In all other cases the price is in diamonds, and the dialog opens even if the balance
// is too small.
TEST_F(buy_price, couponsWhenPricedAndHeldElseDiamondsBesideTheBalance) {
    struct Case {
        const char* what;
        std::int64_t useId;
        std::int64_t coupons;
        std::int64_t moreUserCnt;
        std::int64_t mult;
        bool inCoupons;
        std::int64_t price;
        std::int64_t balance;
    };
    // Use 6 costs 3 coupons or 30 diamonds: holding 3 pays in coupons, holding 2 shows 30 diamonds
    // against a balance of 7. A coupon price of 0 or below counts as none, however many are held.
    // Use 4 costs 20 diamonds while fewer than 50 places are bought and 40 from 50 on. Use 10
    // multiplies its 40 by the last argument, so 3 gives 120 and 0 gives 0; use 6 ignores that
    // argument.
    const std::vector<Case> cases = {
        {"coupons equal to the price", 6, 3, 0, 0, true, 3, 3},
        {"one coupon less: diamonds, though short", 6, 2, 0, 0, false, 30, 7},
        {"no coupon price", 2, 500, 0, 0, false, 50, 7},
        {"a negative coupon price", 10, 500, 0, 1, false, 40, 7},
        {"friend places below 50 bought", 4, 0, 45, 0, false, 20, 7},
        {"friend places from 50 bought", 4, 0, 50, 0, false, 40, 7},
        {"friend places from 50, in coupons", 4, 4, 50, 0, true, 4, 4},
        {"quick exploration times three", 10, 0, 0, 3, false, 120, 7},
        {"quick exploration times nothing", 10, 0, 0, 0, false, 0, 7},
        {"a multiplier elsewhere is ignored", 6, 0, 0, 3, false, 30, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The holdings are set before create, since the dialog picks its currency and prices while
        // it opens.
        info().setCoupons(c.coupons);
        info().setDiamonds(7);
        info().setMoreUserCnt(c.moreUserCnt);
        buy::create("标题", "当前", "1/5", "效果", c.useId, {}, {}, c.mult);
        ASSERT_TRUE(buy::isOpen());
        EXPECT_EQ(buy::state().shown.inCoupons, c.inCoupons);
        EXPECT_EQ(label("bg/need/num"), std::to_string(c.price));
        EXPECT_EQ(label("bg/has/num"), std::to_string(c.balance));
        // The price and the balance must always show the same currency, so both groups are checked
        // for having exactly one of the two icons visible.
        for (const char* group : {"bg/need", "bg/has"}) {
            const std::string path = group;
            EXPECT_EQ(shown((path + "/coupons").c_str()), c.inCoupons);
            EXPECT_EQ(shown((path + "/diamond").c_str()), !c.inCoupons);
        }
        EXPECT_EQ(buy::state().itemId, c.useId);
        // The stored price counts diamonds only and is 0 for a coupon purchase. This is the number
        // the analytics report sends later, which is why coupons appear there as "0".
        EXPECT_EQ(buy::state().itemPrice, c.inCoupons ? 0 : c.price);
    }
}

TEST_F(buy_price, theTextsGoToTheirLabels) {
    buy::create("恢复活力", "当前活力", "7/100", "此次操作将回复全部活力", 2);
    EXPECT_EQ(label("bg/title"), "恢复活力");
    EXPECT_EQ(label("bg/info/desc"), "当前活力");
    EXPECT_EQ(label("bg/info/desc2"), "7/100");
    EXPECT_EQ(label("bg/get"), "此次操作将回复全部活力");
    ASSERT_TRUE(buy::shown());
    // The record keeps the use id as its price row, here 2.
    EXPECT_EQ(buy::shown()->priceRow, 2);
}

// ---- Opening -----------------------------------------------------------------------------------

class buy_open : public BuyFixture {};

TEST_F(buy_open, itStandsAboveEveryPopupAndPopsWithItsBackdropFading) {
    // The sounds played so far are counted first, so that only those made by this dialog are
    // searched.
    const std::size_t sounds = platform::engine::audio::player().calls.size();
    buy::create("标题", "当前", "1/5", "效果", 2);
    const NodePtr root = buy::state().this_;
    EXPECT_EQ(root->parent(), scene::sceneManager::runningRoot().get());
    EXPECT_EQ(root->localZOrder(), 9999);
    bool popped = false;
    for (std::size_t i = sounds; i < platform::engine::audio::player().calls.size(); ++i)
        popped = popped || platform::engine::audio::player().calls[i].find("system_13") !=
                               std::string::npos;
    EXPECT_TRUE(popped);
    const ui::WidgetPtr backdrop = buy::state().widget.at("layout")->obj;
    const ui::WidgetPtr panel = buy::state().widget.at("bg")->obj;
    EXPECT_TRUE(backdrop->isTouchEnabled());
    // The panel starts at a tenth of its height, grows beyond full size by 0.1 s and comes to rest
    // at 1. The check above 1 is what tells the pop from a plain growth.
    EXPECT_DOUBLE_EQ(panel->scaleY(), 0.1);
    advance(0.1);
    EXPECT_DOUBLE_EQ(backdrop->opacity(), 0) << "waits 0.2 s";
    EXPECT_GT(panel->scaleY(), 1);
    // The clock now stands at 0.35 s, so the fade, which waits 0.2 s, is 0.15 s under way and its
    // opacity lies between 0 and 200. At 0.65 s it has reached 200 and stopped.
    advance(0.25);
    EXPECT_GT(backdrop->opacity(), 0);
    EXPECT_LT(backdrop->opacity(), 200);
    advance(0.3);
    EXPECT_DOUBLE_EQ(backdrop->opacity(), 200);
    EXPECT_DOUBLE_EQ(panel->scaleY(), 1);
    EXPECT_FALSE(buy::state().fade) << "the fade has stopped";
    // A tap on the backdrop does nothing.
    ui::testing::tap(*backdrop);
    EXPECT_TRUE(buy::isOpen());
    support::savePicture(*scene::sceneManager::scene(), "spending");
}

TEST_F(buy_open, closedWithinHalfASecondLeavesNoFadeAndANewDialogReplacesTheOld) {
    buy::create("标题", "当前", "1/5", "效果", 2);
    // The old root is held here because the state points to the new dialog after the second
    // create; only this pointer can show that the first one has left the scene.
    const NodePtr first = buy::state().this_;
    advance(0.1);
    buy::create("标题2", "当前", "1/5", "效果", 6);
    EXPECT_FALSE(first->parent());
    const auto backdrop = buy::state().widget.at("layout")->obj;
    advance(0.1);
    // The dialog closes 0.1 s after it opened, while the fade is still in its 0.2 s wait. The 0.5
    // s that follow would carry a leftover fade well past its start, and the backdrop held above
    // would then no longer be at 0.
    buy::exit();
    EXPECT_FALSE(buy::isOpen());
    EXPECT_FALSE(buy::state().fade);
    advance(0.5);
    EXPECT_DOUBLE_EQ(backdrop->opacity(), 0) << "nothing drives it any more";
}

TEST_F(buy_open, withoutARunningSceneNothingOpensAndNoActionRuns) {
    scene::sceneManager::reset();
    int runs = 0;
    // Both actions raise the same counter, so zero at the end covers confirm and cancel together.
    // Pressing either button without a dialog has to be harmless.
    buy::create("标题", "当前", "1/5", "效果", 2, [&] { ++runs; }, [&] { ++runs; });
    EXPECT_FALSE(buy::isOpen());
    buy::pressConfirm();
    buy::pressCancel();
    EXPECT_EQ(runs, 0);
}

// ---- The buttons -------------------------------------------------------------------------------

class buy_buttons : public BuyFixture {};

TEST_F(buy_buttons, okRunsTheConfirmCancelAndTheBackKeyTheCancelOnce) {
    // The hub's own back entries are the baseline; each open adds one and each way of closing
    // takes it off again.
    const std::size_t held = scene::backList::_list().size();
    int confirmed = 0, cancelled = 0;
    const auto open = [&] {
        buy::create("标题", "当前", "1/5", "效果", 2, [&] { ++confirmed; }, [&] { ++cancelled; });
        EXPECT_EQ(scene::backList::_list().size(), held + 1);
    };
    open();
    ASSERT_TRUE(ui::testing::tap(*buy::state().widget.at("bg/ok")->obj));
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(buy::isOpen());
    EXPECT_EQ(scene::backList::_list().size(), held);
    // Only the first round presses OK. From then on a confirmed purchase is waiting, which would
    // hold back another OK but leaves cancel and the back key working.
    open();
    ASSERT_TRUE(ui::testing::tap(*buy::state().widget.at("bg/cancel")->obj));
    EXPECT_EQ(cancelled, 1);
    open();
    scene::backList::goBackScene();
    EXPECT_EQ(cancelled, 2);
    EXPECT_FALSE(buy::isOpen());
    EXPECT_EQ(scene::backList::_list().size(), held);
    scene::backList::goBackScene();  // the stack no longer holds it
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(confirmed, 1);
}

// The dialog is one of the scene's popups: leaving the scene closes it, runs no action and takes
// its cancel off the back-key stack, so a later back key does not reach it.
TEST_F(buy_buttons, theScenesEndClosesTheDialogAndItsBackEntry) {
    // Both actions share one counter again: the end of the scene is neither a confirm nor a
    // cancel, so it must stay at 0.
    const std::size_t held = scene::backList::_list().size();
    int runs = 0;
    buy::create("标题", "当前", "1/5", "效果", 2, [&] { ++runs; }, [&] { ++runs; });
    ASSERT_EQ(scene::backList::_list().size(), held + 1);
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(0.6);
    EXPECT_FALSE(buy::isOpen());
    EXPECT_EQ(runs, 0);
    // An upper bound is enough, since entries of the scene being left may go along with the
    // dialog's own.
    EXPECT_LE(scene::backList::_list().size(), held);
    scene::backList::goBackScene();
    EXPECT_EQ(runs, 0);
}

// One purchase at a time: while a confirmed one waits behind the spinner, OK of another dialog
// sends nothing (the dialog stays for its cancel); the answer, the refusal or the limit lets the
// next one go. The limit shows no box: some refusals come as no message at all.
TEST_F(buy_buttons, oneConfirmedPurchaseWaitsAtATime) {
    int confirmed = 0;
    // Create and OK are joined here, so each call is one attempt to buy; the counter tells whether
    // it got through.
    const auto confirm = [&] {
        buy::create("标题", "当前", "1/5", "效果", 2, [&] { ++confirmed; });
        buy::pressConfirm();
    };
    confirm();
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(buy::purchaseWaits());
    EXPECT_TRUE(scene::loadingMin::shown());
    confirm();
    EXPECT_EQ(confirmed, 1) << "one purchase at a time";
    EXPECT_TRUE(buy::isOpen());
    // The held-back dialog is still open and has to be closed by its cancel. That does not end the
    // first purchase; the refusal in the next step does, and it takes the spinner down with it.
    buy::pressCancel();
    buy::purchaseRefused();
    EXPECT_FALSE(scene::loadingMin::shown());
    confirm();
    EXPECT_EQ(confirmed, 2) << "after the refusal";
    // The extra 0.1 s puts the clock just past the request limit. The wait ends by itself there,
    // so a purchase that never gets an answer cannot block the following ones.
    advance(scene::kit::kRequestLimit + 0.1);
    EXPECT_FALSE(scene::loadingMin::shown());
    EXPECT_FALSE(scene::alert::this_()) << "no box at the limit";
    confirm();
    EXPECT_EQ(confirmed, 3) << "after the limit";
    // The answer is the third way to end the wait, beside the refusal and the limit.
    buy::purchaseAnswered();
    EXPECT_FALSE(buy::purchaseWaits());
}

// ---- The analytics report ----------------------------------------------------------------------

class buy_report : public BuyFixture {};

TEST_F(buy_report, aPurchaseIsReportedOnItsSuccessAnswerOnlyWithThePriceShown) {
    // With 5 coupons held, use 6 at 3 coupons is paid in coupons, while use 2 has no coupon price
    // and takes 50 of the 100 diamonds. The reports expected below follow from this: "0" for the
    // coupons and "50" for the diamonds.
    info().setDiamonds(100);
    info().setCoupons(5);
    struct Case {
        const char* what;
        std::int64_t useId;
        bool answered;  // the success answer arrives
        Json report;    // null: nothing reported
    };
    const std::vector<Case> cases = {
        {"diamonds, accepted", 2, true, Json::array({"2", "1", "50"})},
        {"coupons, accepted", 6, true, Json::array({"6", "1", "0"})},
        {"refused or unanswered", 2, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::host::clearBridgeCalls();
        buy::create("标题", "当前", "1/5", "效果", c.useId);
        buy::pressConfirm();
        // OK alone reports nothing, because the server may still refuse the purchase.
        EXPECT_EQ(analyticsBuys(), 0) << "not at OK";
        if (c.answered) buy::purchaseSucceeded(c.useId);
        // In the first two rows this foreign answer comes after the right one. In the last row it
        // comes while use 2 is still pending, which shows that a success is matched by its use id
        // and not simply taken as the next one.
        buy::purchaseSucceeded(c.useId == 2 ? 6 : 2);  // another purchase's answer
        EXPECT_EQ(analyticsBuys(), c.report.is_null() ? 0 : 1);
        if (!c.report.is_null()) { EXPECT_EQ(lastAnalyticsBuy(), c.report); }
        if (c.answered) {
            buy::purchaseSucceeded(c.useId);  // a second answer reports nothing more
            EXPECT_EQ(analyticsBuys(), 1);
        }
        // The refusal ends the wait behind the spinner; without it the OK of the next row could be
        // held back. It also drops the purchase that the last row leaves pending.
        buy::purchaseRefused();
    }
    // A cancelled dialog reports nothing; a refusal drops the pending purchase.
    platform::host::clearBridgeCalls();
    // A success that arrives after a cancel, or after a refusal, finds nothing pending. Both
    // sequences end in a success call on purpose, to show that it has no effect.
    buy::create("标题", "当前", "1/5", "效果", 2);
    buy::pressCancel();
    buy::purchaseSucceeded(2);
    buy::create("标题", "当前", "1/5", "效果", 6);
    buy::pressConfirm();
    buy::purchaseRefused();
    buy::purchaseSucceeded(6);
    EXPECT_EQ(analyticsBuys(), 0);
}

// Each purchase's own success answer reports it once and leaves nothing waiting behind it.
TEST_F(buy_report, everyPurchaseIsReportedOnceByItsOwnAnswer) {
    namespace consume = common::template_::data::consume;
    // The test brings its own price rows, among them 12 for item places, so that each use id in
    // the cases below has a price.
    common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(consume::schema()), Json::parse(R"([
            {"id": 2, "desc": "购买活力", "diamond": 50, "coupons": 0},
            {"id": 3, "desc": "购买包裹", "diamond": 20, "coupons": 0},
            {"id": 6, "desc": "竞技点恢复", "diamond": 30, "coupons": 3},
            {"id": 10, "desc": "探索快速完成", "diamond": 40, "coupons": -1},
            {"id": 12, "desc": "购买道具包裹数量", "diamond": 25, "coupons": 0}
        ])")));
    info().setDiamonds(1000);
    struct Case {
        const char* what;
        std::int64_t useId;
        const common::system::core::HandlerTable* module;
        const char* answer;
        Json args;
    };
    // The same answer, onBuyMaxItemCntSucceed, appears twice: item places can be bought under the
    // badge row or under their own. The handler has to report whichever of the two ids is pending,
    // not a fixed one.
    const std::vector<Case> cases = {
        {"stamina", consume::stamina, &handler::change::exports(), "onBuyActiveSucceed",
         Json::array()},
        {"arena points", consume::arenaPoints, &handler::battle::exports(), "onBuyPvpCntSucceed",
         Json::array()},
        {"badge places", consume::bagPlaces, &handler::badge::exports(),
         "onBuyMaxBadgeCntSucceed", Json::array({45})},
        {"item places from the badge row", consume::bagPlaces, &handler::badge::exports(),
         "onBuyMaxItemCntSucceed", Json::array({45})},
        {"item places from their own row", consume::itemBagPlaces, &handler::badge::exports(),
         "onBuyMaxItemCntSucceed", Json::array({50})},
        {"quick exploration", consume::quickExploration, &handler::others::exports(),
         "onQuickExploreSucceed", Json::array()},
    };
    // The answer goes through the module's exported handler table under its message name, as a
    // list of arguments. A name that is not in the table calls nothing, and the count of 1 below
    // then fails.
    const auto answer = [](const Case& c) {
        for (const auto& entry : *c.module) {
            if (entry.name == c.answer) entry.function(c.args.get<std::vector<Json>>());
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::host::clearBridgeCalls();
        // The multiplier 1 matters for quick exploration alone, where the default of 0 would bring
        // the price down to 0.
        buy::create("标题", "当前", "1/5", "效果", c.useId, {}, {}, 1);
        // The price is read before OK, because the dialog closes on it. It is turned into text to
        // match the report, and an unset price would show up as "-1".
        const Json price = std::to_string(buy::state().itemPrice.value_or(-1));
        buy::pressConfirm();
        answer(c);
        EXPECT_EQ(analyticsBuys(), 1);
        EXPECT_EQ(lastAnalyticsBuy(), Json::array({std::to_string(c.useId), "1", price}));
        // Reporting and ending the wait are checked apart: the pending purchase must be gone, and
        // the next dialog's OK must be free to send.
        EXPECT_FALSE(buy::state().pending.has_value()) << "nothing left waiting";
        EXPECT_FALSE(buy::purchaseWaits());
        answer(c);
        EXPECT_EQ(analyticsBuys(), 1) << "a second answer reports nothing more";
        // An answer's handler may put up a message box; closing it here keeps it from standing
        // over the next case.
        scene::alert::exit();
    }
}

}  // namespace
