// The diamond store over a running scene: every channel's list query and payment (the fields the
// bridge gets, exactly), the list's labels and what it leaves out, the refusals and the exit
// callback that each runs once, opening and closing, the one payment in flight, and the App Store
// packs that stand ready.
#include "scene/buyDiamond.h"

#include <gtest/gtest.h>

#include "client/umeng.h"
#include "logic/event.h"
#include "logic/init.h"
#include "logic/payFlight.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "storeFixture.h"
#include "support/pictures.h"

namespace {

using namespace storeTest;
namespace ui = platform::engine::ui;

using buyDiamond_channels = StoreFixture;

// The 6-yuan pack of 60 diamonds, product 1, channel product 101, in a store opened in room 30.
TEST_F(buyDiamond_channels, eachChannelQueriesItsListAndPaysWithItsOwnFields) {
    // The tested order id is fixed up front, so the expected fields can name it before the login
    // server's answer hands it out.
    const std::string order = "o-1";
    // Both callback addresses start from the same login address as the queries. Type 401 belongs
    // to pps and lj_test, type 601 to uc and 360.
    const std::string cb401 = std::string(kLoginUrl) + "?type=401";
    const std::string cb601 = std::string(kLoginUrl) + "?type=601";
    // With orderFirst set, a type 54 query must go out and be answered before the bridge is
    // called; without it the payment must follow the tap directly. The fields are compared as
    // whole JSON values, so an extra or absent field fails the row, and so does another type: 6
    // and "6" are not equal.
    struct Case {
        std::string channel;
        std::string paratype;  // "" : the store does not open
        bool orderFirst;
        std::string bridge;    // "" : no payment
        Json fields;
    };
    // One pack price of 600, in hundredths of a yuan, reaches the channels in four shapes: 600,
    // "600", 6 and "6". The player's name is encoded once as Ann+Lee, while oppo gets that result
    // encoded again, which turns the plus into %2B. The paratype need not be the channel's own
    // name: tongbu asks as tb, kuaiyong as ky, huawei as hw, and lj_test shares both the list and
    // the fields of pps.
    const Case cases[] = {
        {"haima", "haima", true, "IOS",
         {{"orderId", order}, {"waresId", 1}, {"price", 6}, {"productName", "60钻石"}}},
        {"oppo", "3", false, "Android",
         {{"count", "1"}, {"productid", "1"}, {"serverid", "1"}, {"syskey", kOppoKey},
          {"type", "301"}, {"price", 6}, {"productname", "%E9%92%BB%E7%9F%B3"}, {"uid", 7},
          {"name", "Ann%2BLee"}, {"level", 6}, {"balance", 50}, {"bcharid", 30}}},
        {"itools", "itools", true, "IOS",
         {{"orderId", order}, {"price", 6}, {"productName", "60钻石"}}},
        {"pps", "pps", false, "Android",
         {{"price", 600}, {"count", 60}, {"uid", 7}, {"bcharid", 30}, {"callbackurl", cb401}}},
        {"lj_test", "pps", false, "Android",
         {{"price", 600}, {"count", 60}, {"uid", 7}, {"bcharid", 30}, {"callbackurl", cb401}}},
        {"ppns", "ppns", false, "", Json()},
        {"uc", "uc", true, "Android",
         {{"price", 6}, {"productid", 101}, {"uid", 7}, {"uname", "Ann+Lee"}, {"ulevel", 6},
          {"callbackurl", cb601}, {"bcharid", 30}, {"userId", "u-9"}}},
        {"360", "360", true, "Android",
         {{"price", 600}, {"productid", 101}, {"productname", "60%E9%92%BB%E7%9F%B3"},
          {"uid", 7}, {"uname", "Ann+Lee"}, {"callbackurl", cb601}, {"bcharid", 30}}},
        {"xy", "xy", true, "IOS",
         {{"orderId", order}, {"price", "6"}, {"productid", 1}, {"uid", 7}, {"userid", "u-9"},
          {"bcharid", 30}}},
        {"xx", "xx", true, "IOS",
         {{"orderId", order}, {"waresId", 1}, {"price", 6}, {"productName", "60钻石"}}},
        {"baidu", "baidu", true, "IOS",
         {{"orderId", order}, {"waresId", 1}, {"price", 600}, {"productName", "60钻石"}}},
        {"i4", "i4", true, "IOS",
         {{"serverId", "1"}, {"orderId", order}, {"waresId", 1}, {"price", 6}, {"userId", 7},
          {"productName", "60钻石"}}},
        {"pp", "pp", true, "IOS",
         {{"zoneId", "0"}, {"orderId", order}, {"waresId", 1}, {"price", 6},
          {"productName", "60钻石"}, {"userId", 7}}},
        {"tongbu", "tb", true, "IOS",
         {{"orderId", order}, {"waresId", 1}, {"price", 6}, {"productName", "60钻石"}}},
        {"kuaiyong", "ky", true, "IOS",
         {{"orderId", order}, {"waresId", 1}, {"price", 6}, {"productName", "60钻石"}}},
        {"wdj", "wdj", true, "Android",
         {{"orderId", order}, {"price", "600"}, {"desc", "60钻石"}}},
        {"mi", "mi", true, "Android",
         {{"orderId", order}, {"price", "6"}, {"roleId", 7}, {"roleName", "Ann+Lee"},
          {"roleLevel", 6}, {"roleVip", "vip0"}, {"roleDiamond", 50}, {"zoneName", "1服"}}},
        {"huawei", "hw", true, "Android",
         {{"orderId", order}, {"price", "6"}, {"productName", "60钻石"},
          {"productDesc", "60钻石"}}},
        {"baiduA", "baidug", false, "", Json()},
        {"tavo", "", false, "", Json()},
        {"unknown", "", false, "", Json()},
    };
    // Of the 21 rows, 19 have a paratype; tavo and unknown do not. A channel added to the store
    // without a row here makes this count fail, which is the reminder to write down its fields.
    EXPECT_EQ(store::channels().size(), 19u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // The checks below expect exactly one list query and at most one order, so a request or a
        // running payment left from the previous row would spoil them.
        restart();
        useChannel(c.channel);
        // Capturing starts before the store is created, so the lines printed for the list query
        // are searched as well as those for the order and the payment.
        platform::engine::CapturedLines printed;
        store::create(30);
        advance(0.25);
        // A channel without a paratype is turned away before the network: no query goes out, and
        // the box is the whole outcome.
        if (c.paratype.empty()) {
            EXPECT_TRUE(host().httpRequests.empty());
            EXPECT_EQ(messages(), std::vector<std::string>{"暂时不开放充值"});
            EXPECT_FALSE(store::isOpen());
            continue;
        }
        ASSERT_EQ(host().httpRequests.size(), 1u);
        EXPECT_EQ(host().httpRequests[0].url,
                  std::string(kLoginUrl) + "?type=50&paratype=" + c.paratype);
        ASSERT_TRUE(answer("?type=50&", listReply(Json::array({pack(1, 60, 600, 101)}))));
        ASSERT_TRUE(store::isOpen());
        ASSERT_TRUE(button(0));
        ui::testing::tap(*button(0));
        // Zero orders is checked as strictly as one. A channel that pays directly would otherwise
        // pass here while sending a query it has no use for.
        const auto orders = requestsWith("?type=54&");
        ASSERT_EQ(orders.size(), c.orderFirst ? 1u : 0u);
        if (c.orderFirst) {
            EXPECT_EQ(orders[0].url,
                      std::string(kLoginUrl) + "?type=54&charId=7&bCharId=30&productid=101");
            EXPECT_TRUE(payments().empty()) << "the payment waits for its order";
            ASSERT_TRUE(answer("?type=54&", Json{{"errCode", 0}, {"exorderno", order}}));
        }
        const auto paid = payments();
        // ppns and baiduA list their packs, but a tap on one reaches no bridge. The flight has to
        // be free again afterwards, or the next taps would be held back by a payment that never
        // began.
        if (c.bridge.empty()) {
            EXPECT_TRUE(paid.empty());
            EXPECT_FALSE(logic::payFlight::inFlight()) << "a tap that starts nothing";
            continue;
        }
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0].platform, c.bridge);
        // The class follows from the platform alone, so a row needs to name only the platform.
        EXPECT_EQ(paid[0].className,
                  c.bridge == "IOS" ? "AppController" : "com/java/platform/NdkPlatform");
        EXPECT_EQ(fieldsOf(paid[0]), c.fields);
        // Lines name the query type, the channel and the product, never a field or the key.
        for (const char* secret : {"Ann", "oppk", "type=54&", "type=50&", "u-9"})
            EXPECT_FALSE(printed.contains(secret)) << secret << "\n" << printed.joined();
    }
}

TEST_F(buyDiamond_channels, anOrderReportsTheChargeRequestWithTheRememberedOrder) {
    ASSERT_TRUE(openWith(Json::array({pack(1, 60, 680, 101)})));
    ui::testing::tap(*button(0));
    ASSERT_TRUE(answer("?type=54&", Json{{"errCode", 0}, {"exorderno", "o-5"}}));
    EXPECT_EQ(umeng::payOrderId(), "o-5");
    // The expectation inside the loop would pass silently if no charge request had been made at
    // all; the flag closes that gap.
    bool reported = false;
    for (const auto& call : platform::host::bridgeCalls()) {
        if (call.methodName != "umengChargeRequest") continue;
        reported = true;
        EXPECT_EQ(call.args, Json::array({"o-5", "1", "6.8", "60", "mi"}));
    }
    EXPECT_TRUE(reported);
}

// ---- The list ---------------------------------------------------------------------------------

using buyDiamond_list = StoreFixture;

// The four entries cover the label's branches: no firstnum, a firstnum of "60" as text, a firstnum
// of 0, which adds no bonus text just like a missing one, and the card. Prices lose their trailing
// zeros: 600 gives 6, 680 gives 6.8 and 6000 gives 60.
TEST_F(buyDiamond_list, labelsShowTheYuanTheFirstTopUpAndTheCard) {
    Json card = pack(4, 0, 3000);
    // The type is text here and the number 1 in theCardIsListedOnlyWhileNoneRuns; both spellings
    // must mark the entry as the card.
    card["type"] = "1";
    // For the card the same firstnum field is the daily amount in the label, not a first top-up
    // bonus.
    card["firstnum"] = 100;
    Json gift = pack(2, 300, 680);
    gift["firstnum"] = "60";
    Json none = pack(3, 600, 6000);
    none["firstnum"] = 0;
    ASSERT_TRUE(openWith(Json::array({pack(1, 60, 600), gift, none, card})));
    ASSERT_EQ(store::state().buttons.size(), 4u);
    EXPECT_EQ(labelOf(button(0), "label2"), "60");
    EXPECT_EQ(labelOf(button(0), "label3"), "价格¥6");
    EXPECT_EQ(labelOf(button(1), "label3"), "价格¥6.8 首次充值额外获赠60个魔晶石");
    EXPECT_EQ(labelOf(button(2), "label3"), "价格¥60");
    EXPECT_EQ(button(0)->childByName("image")->texture(), "text/ScBarIcon_01.png");
    EXPECT_EQ(labelOf(button(3), "label1"), "购买月卡");
    EXPECT_EQ(labelOf(button(3), "label3"), "价格¥30 三十天内，每天可领取100个魔晶石");
    // The card has no diamond count of its own (its entry says 0), so the count and the button's
    // name are hidden rather than filled. The ordinary pack is checked too, to show that the
    // hiding stays with the card's row.
    EXPECT_FALSE(button(3)->childByName("label2")->isVisible());
    EXPECT_FALSE(button(3)->childByName("btn_name")->isVisible());
    EXPECT_TRUE(button(0)->childByName("btn_name")->isVisible());
    advance(0.5);
    support::savePicture(*scene::sceneManager::runningRoot(), "end");
}

// This channel's price goes to the label untouched: "600" is neither divided by 100 nor given the
// currency prefix, unlike the 6 yuan the same number means in the other lists.
TEST_F(buyDiamond_list, baiduAShowsThePriceAsReceived) {
    useChannel("baiduA");
    ASSERT_TRUE(openWith(Json::array({pack(1, 60, "600")})));
    EXPECT_EQ(labelOf(button(0), "label3"), "600");
}

TEST_F(buyDiamond_list, theFundAndUnreadableEntriesAreLeftOut) {
    platform::engine::CapturedLines printed;
    // Entry 99 is the fund, which has a scene of its own. Leaving it out must not count as a
    // failed list, so the store still opens, with no buttons.
    ASSERT_TRUE(openWith(Json::array({pack(99, "成长基金", 10000)})));
    EXPECT_TRUE(store::state().buttons.empty()) << "a list of only the fund: an empty store";
    store::exit();
    // A price that is not a number and a diamond count that is not whole each cost only their own
    // entry. Product 3 behind them must still be listed, and the log names the two that were
    // dropped.
    ASSERT_TRUE(openWith(Json::array({pack(1, 60, "6元"), pack(2, 6.5, 600), pack(3, 300, 3000)})));
    ASSERT_EQ(store::state().btnList.size(), 1u);
    EXPECT_EQ(store::state().btnList[0].id, 3);
    EXPECT_TRUE(printed.contains("buyDiamond: product 1 skipped"));
    EXPECT_TRUE(printed.contains("buyDiamond: product 2 skipped"));
}

// A bought card blocks its own sale while it runs. The plain pack beside it is there to show that
// nothing else leaves the list: two entries with the card, one without.
TEST_F(buyDiamond_list, theCardIsListedOnlyWhileNoneRuns) {
    const double day = 86400;
    const struct {
        double boughtDaysAgo;  // -1: never bought
        bool listed;
    } cases[] = {{-1, true}, {0, false}, {30, false}, {31, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boughtDaysAgo);
        const double now = core::getSyncedTime();
        // The synced time is in seconds and the purchase time in milliseconds, hence the factor
        // 1000. The extra 60 seconds put the purchase a minute beyond the whole days: the 30 row
        // means 30 days and one minute ago, still running, and the 31 row 31 days and one minute
        // ago, free to buy again. Zero stands for never bought.
        data().UserInfo.setCardBuyTime(
            c.boughtDaysAgo < 0 ? 0 : static_cast<std::int64_t>((now - c.boughtDaysAgo * day - 60) * 1000));
        Json card = pack(4, 0, 3000);
        card["type"] = 1;
        ASSERT_TRUE(openWith(Json::array({pack(1, 60, 600), card})));
        EXPECT_EQ(store::state().btnList.size(), c.listed ? 2u : 1u);
        store::exit();
    }
}

// ---- Refusals -----------------------------------------------------------------------------------

using buyDiamond_refusals = StoreFixture;

TEST_F(buyDiamond_refusals, aStoreThatDoesNotOpenShowsWhyAndRunsTheExitCallbackOnce) {
    // The first four replies are readable objects that carry no list: their errMsg is shown, or
    // 维护中 when it is empty or absent, and even an errCode of 0 does not open the store. The last
    // three, a failed request, text that is no JSON and an array instead of an object, share the
    // general refusal, which comes at once.
    const struct {
        std::string body;
        bool ok;
        std::string box;
        bool delayed;  // the box comes 0.2 s after the reply
    } cases[] = {
        {Json{{"errCode", 1}, {"errMsg", "停服"}}.dump(), true, "停服", true},
        {Json{{"errCode", 1}, {"errMsg", ""}}.dump(), true, "维护中", true},
        {Json{{"errCode", 1}}.dump(), true, "维护中", true},
        {Json{{"errCode", 0}, {"errMsg", "false"}}.dump(), true, "false", true},
        {"", false, "暂时不开放充值", false},
        {"not json", true, "暂时不开放充值", false},
        {"[1,2]", true, "暂时不开放充值", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        restart();
        int ran = 0;
        store::state().onExitCallBack = [&] { ++ran; };
        std::size_t spinnerDone = 0;
        // The event with true as its first argument marks the end of the spinner. Counting it
        // shows that a failed reply also takes the spinner down, and does so once; a spinner left
        // up would stay over the scene behind it.
        logic::event::listen("LOADINGMIN_CHANGE", [&](const std::vector<Json>& args) {
            if (!args.empty() && args[0] == true) ++spinnerDone;
        });
        store::create();
        advance(0.25);
        EXPECT_EQ(popups.spinners.size(), 1u);
        ASSERT_TRUE(answer("?type=50&", c.body, c.ok));
        EXPECT_EQ(spinnerDone, 1u);
        // Right after the reply the delayed rows must show nothing yet and the others must already
        // have their box. The next 0.25 s carries the clock past the 0.2 s delay.
        EXPECT_EQ(messages().empty(), c.delayed);
        advance(0.25);
        EXPECT_EQ(messages(), std::vector<std::string>{c.box});
        EXPECT_EQ(ran, 1);
        EXPECT_FALSE(store::isOpen());
        // The callback is dropped after its run, so a later exit cannot call it a second time.
        EXPECT_FALSE(store::state().onExitCallBack);
    }
}

// The refusal is complete when create returns: the clock is not moved here, yet the callback has
// run and the box is up. The four App Store packs are prepared all the same, and onProduct can buy
// them without an open store.
TEST_F(buyDiamond_refusals, anUnservedChannelRunsTheCallbackAndPreparesTheAppStorePacks) {
    useChannel("tavo");
    int ran = 0;
    store::state().onExitCallBack = [&] { ++ran; };
    store::create();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"暂时不开放充值"});
    const auto& packs = store::state().btnList;
    ASSERT_EQ(packs.size(), 4u);
    const std::vector<std::string> labels = {"价格$9.9", "价格$29.9", "价格$64.99", "价格$99.99"};
    // The product ids count from 1 while the list counts from 0, so packs[0] ends in 1.
    for (std::size_t i = 0; i < packs.size(); ++i) {
        EXPECT_EQ(store::priceLabel(packs[i], false), labels[i]);
        EXPECT_EQ(packs[i].appStoreId, "cc.test.tavo.gameProductId" + std::to_string(i + 1));
    }
    EXPECT_EQ(packs[2].diamond, 6800);
    platform::host::setPlatformName("IOS");
    // The argument is the position in the list, not a product id: 3 picks the fourth pack, whose
    // id ends in 4.
    store::onProduct(3);
    std::vector<platform::host::BridgeCall> buys;
    for (const auto& call : platform::host::bridgeCalls())
        if (call.methodName == "appstoreBuy") buys.push_back(call);
    ASSERT_EQ(buys.size(), 1u);
    const auto& call = buys[0];
    EXPECT_EQ(call.className, "AppController");
    // This call passes its arguments as an object with names, unlike the analytics calls, which
    // pass an array. The time changes from run to run, so only its being text is checked.
    EXPECT_EQ(call.args["productId"], "cc.test.tavo.gameProductId4");
    EXPECT_TRUE(call.args["time"].is_string());
}

TEST_F(buyDiamond_refusals, aRefusedOrderOrAStoreClosedBeforeTheReplyPaysNothing) {
    // An order id alone is not enough, and neither is an errCode of 0: the first two rows each
    // have one without the other. The last row has both, and is stopped only because its store is
    // gone.
    const struct {
        std::string name;
        std::string body;
        bool closeFirst;
    } cases[] = {
        {"refused", Json{{"errCode", 3}, {"exorderno", "o-1"}}.dump(), false},
        {"no order id", Json{{"errCode", 0}, {"exorderno", ""}}.dump(), false},
        {"unreadable", "<html>", false},
        {"closed first", Json{{"errCode", 0}, {"exorderno", "o-1"}}.dump(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        ASSERT_TRUE(openWith(Json::array({pack(1, 60, 600, 101)})));
        ui::testing::tap(*button(0));
        // The exit falls between the tap and the answer, while the order query is still open. The
        // late answer then has to find no store to pay from.
        if (c.closeFirst) store::exit();
        ASSERT_TRUE(answer("?type=54&", c.body));
        EXPECT_TRUE(payments().empty());
        // These failures are silent: neither a box nor a toast tells the player that the order was
        // refused.
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(popups.toasts.empty());
        EXPECT_FALSE(logic::payFlight::inFlight()) << "the next tap may pay";
    }
}

// ---- Opening and closing ----------------------------------------------------------------------

using buyDiamond_opening = StoreFixture;

TEST_F(buyDiamond_opening, opensFromBelowOverTheSceneWithItsGuideOffAndItsBackAction) {
    // The entries already on the back stack belong to the scene below, so the test measures the
    // difference of one, not the total.
    const std::size_t backs = scene::backList::_list().size();
    store::create(30);
    advance(0.25);
    ASSERT_TRUE(answer("?type=50&", listReply(Json::array({pack(1, 60, 600)}))));
    const auto root = store::this_();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parent(), scene::sceneManager::runningRoot().get());
    EXPECT_EQ(root->localZOrder(), 20);
    // The root's height is read right after the reply, before the slide has moved it. It then
    // travels exactly one screen height in 0.25 s, checked once on the way at 0.1 s.
    const double start = root->position().y;
    advance(0.1);
    EXPECT_GT(root->position().y, start) << "on its way up";
    advance(0.15);
    EXPECT_DOUBLE_EQ(root->position().y - start, globals::state().Screen.height);
    // Hiding the guide is not enough for the test: it must also be disabled, so it is out of use
    // as well as out of sight.
    const auto guide = store::state().widget.at("top_bar/guide")->obj;
    EXPECT_FALSE(guide->isVisible());
    EXPECT_FALSE(guide->isEnabled());
    // The room given to create is kept for as long as the store is open, because each order or
    // payment sends it as bCharId. Exit sets it back to 0.
    EXPECT_EQ(store::state().bCharId, 30);
    EXPECT_EQ(scene::backList::_list().size(), backs + 1);
    // The list grows with the screen: 176 taller than the layout's 830 on a 1136 screen.
    EXPECT_DOUBLE_EQ(store::state().widget.at("scroll")->obj->contentSize().height, 830 + 176);
}

// The back key takes the entry off the stack at once, but the store lives on until the slide and a
// pause of 0.3 s are over. The callback belongs to the end of that wait, not to the key press.
TEST_F(buyDiamond_opening, theBackSlidesDownThenExitRunsTheCallbackOnce) {
    ASSERT_TRUE(openWith(Json::array({pack(1, 60, 600)}), 30));
    int ran = 0;
    store::state().onExitCallBack = [&] { ++ran; };
    const std::size_t backs = scene::backList::_list().size();
    scene::backList::goBackScene();
    EXPECT_EQ(scene::backList::_list().size(), backs - 1);
    advance(0.25);
    EXPECT_TRUE(store::isOpen()) << "down first, then 0.3 s";
    EXPECT_EQ(ran, 0);
    // Together with the 0.25 s above this makes 0.6 s, past the slide and the pause.
    advance(0.35);
    EXPECT_FALSE(store::isOpen());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(store::state().bCharId, 0);
    EXPECT_FALSE(store::state().buyItem);
    // Exit on a closed store must be harmless: the callback has run and is not run again.
    store::exit();
    EXPECT_EQ(ran, 1);
}

TEST_F(buyDiamond_opening, openingWhileOpenClosesTheOldStoreFirstWithTheCallbackSetThen) {
    ASSERT_TRUE(openWith(Json::array({pack(1, 60, 600)})));
    std::vector<std::string> order;
    // The callback notes how many list queries exist when it runs. One means that the old store
    // was closed before the new one asked for its list; two would mean the order was turned round.
    store::state().onExitCallBack = [&] {
        order.push_back("callback, list queries " +
                        std::to_string(requestsWith("?type=50&").size()));
    };
    store::create();
    // The old store closes inside create, and the new one stands only after its own reply, so in
    // between no store is open.
    EXPECT_FALSE(store::isOpen());
    EXPECT_EQ(order, std::vector<std::string>{"callback, list queries 1"});
    advance(0.25);
    EXPECT_EQ(requestsWith("?type=50&").size(), 2u);
    ASSERT_TRUE(answer("?type=50&", listReply(Json::array({pack(1, 60, 600)}))));
    // The scene's children are counted by name because the store's state knows just the current
    // root; an old root left in the scene would not show there.
    int stores = 0;
    for (const auto& child : scene::sceneManager::runningRoot()->children())
        stores += child->name() == "buyDiamond" ? 1 : 0;
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(order.size(), 1u);
}

// ---- One payment in flight --------------------------------------------------------------------

using buyDiamond_flight = StoreFixture;

TEST_F(buyDiamond_flight, aSecondTapWaitsForTheFirstPaymentsEnd) {
    ASSERT_TRUE(openWith(Json::array({pack(1, 60, 600, 101), pack(2, 300, 3000, 102)})));
    ui::testing::tap(*button(0));
    // The second tap is on another pack, which shows that the flight is shared by the whole store
    // and not kept per product.
    ui::testing::tap(*button(1));
    EXPECT_EQ(requestsWith("?type=54&").size(), 1u) << "two quick taps, one order";
    ASSERT_TRUE(answer("?type=54&", Json{{"errCode", 0}, {"exorderno", "o-1"}}));
    ASSERT_EQ(payments().size(), 1u);

    handler::init::onPayResult(3);  // pending: still in flight
    ui::testing::tap(*button(1));
    EXPECT_EQ(requestsWith("?type=54&").size(), 1u);
    handler::init::onPayResult(0);
    ui::testing::tap(*button(1));
    EXPECT_EQ(requestsWith("?type=54&").size(), 2u) << "after a result a tap queries again";
    EXPECT_EQ(popups.toasts, (std::vector<std::pair<std::string, int>>{
                                 {"支付中", popups.toasts[0].second},
                                 {"充值失败", popups.toasts[0].second}}));
    EXPECT_TRUE(store::isOpen()) << "the store stays open";
    EXPECT_EQ(data().UserInfo.diamonds(), 50) << "nothing credited on the bridge's word";
}

// The results 0, 1 and 2 are final and free the flight. A 3, which means still pending, and a
// value that is no number both leave it running, since neither says that the payment is over.
TEST_F(buyDiamond_flight, eachFinalResultEndsTheFlight) {
    for (const double result : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(result);
        ASSERT_TRUE(logic::payFlight::begin("1"));
        // A refused begin must not disturb the running flight, and the product asked for makes no
        // difference.
        EXPECT_FALSE(logic::payFlight::begin("2"));
        handler::init::onPayResult(result);
        EXPECT_FALSE(logic::payFlight::inFlight());
    }
    ASSERT_TRUE(logic::payFlight::begin("1"));
    handler::init::onPayResult(3);
    handler::init::onPayResult("x");
    EXPECT_TRUE(logic::payFlight::inFlight());
}

TEST_F(buyDiamond_flight, aFlightWithoutAResultEndsAfterFiveMinutes) {
    // oppo pays without an order query, so a tap that gets through shows up directly as one more
    // payment.
    useChannel("oppo");
    ASSERT_TRUE(openWith(Json::array({pack(1, 60, 600)})));
    ui::testing::tap(*button(0));
    ui::testing::tap(*button(0));
    EXPECT_EQ(payments().size(), 1u);
    // At 299 s the flight still holds; 2 s more make 301 s, past the limit of 300, and the tap
    // pays again. Without the limit, a host that never reports a result would block paying for
    // good.
    advance(299);
    ui::testing::tap(*button(0));
    EXPECT_EQ(payments().size(), 1u);
    advance(2);
    ui::testing::tap(*button(0));
    EXPECT_EQ(payments().size(), 2u);
}

TEST_F(buyDiamond_flight, closingTheStoreDoesNotEndTheFlight) {
    useChannel("oppo");
    ASSERT_TRUE(openWith(Json::array({pack(1, 60, 600)})));
    ui::testing::tap(*button(0));
    // Here the payment is already with the host, so closing the store must not free the flight, or
    // a reopened store could start a second payment beside the first. This differs from a store
    // closed before its order is answered, where nothing has been paid and the flight does end.
    store::exit();
    EXPECT_TRUE(logic::payFlight::inFlight());
}

}  // namespace
