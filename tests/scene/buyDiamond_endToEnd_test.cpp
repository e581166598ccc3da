// The store and the growth fund end to end over loopback, on an Android build of channel "mi":
// the test account at the hub opens the store from the top bar's diamond button, the login server's
// stand-in lists two packs and the card, a tap pays through the channel's bridge after an order id,
// the host's payment result only shows its toast, and the diamonds come with the game server's
// balance message, which reports the payment with the remembered order; then the fund is bought
// the same way and a row claimed through the game server.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/globals.h"
#include "logic/http.h"
#include "logic/init.h"
#include "platform/host/bridges.h"
#include "scene/buyDiamond.h"
#include "scene/financing.h"
#include "loopbackHubFixture.h"

namespace {

using namespace loopbackHub;
namespace store = scene::buyDiamond;
namespace fund = scene::financing;

// Level 6 of the packaged player levels.
constexpr std::int64_t kLevelSixExp = 2800;

class buyDiamond_endToEnd : public LoopbackHub {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        startClient();
        platform::host::setPlatformName("Android");
        data().sdkplatform = "mi";
        ASSERT_TRUE(book.setFigure(testAccount(), "activeExp", kLevelSixExp));
        logInToHub();
        if (HasFatalFailure()) return;
        globals::state().loginServerUrl = login.base() + "login/";
        // What the game start loads besides the client units: the HTTP entry and the platform
        // callbacks (the payment result among them).
        logic::http::load();
        handler::init::load();
    }
    std::vector<support::HttpStandIn::Request> loginQueries(const std::string& type) const {
        std::vector<support::HttpStandIn::Request> out;
        for (const auto& request : login.requests())
            if (request.params.count("type") && request.params.at("type") == type) out.push_back(request);
        return out;
    }
    static std::vector<platform::host::BridgeCall> callsOf(const std::string& method) {
        std::vector<platform::host::BridgeCall> out;
        for (const auto& call : platform::host::bridgeCalls())
            if (call.methodName == method) out.push_back(call);
        return out;
    }
    static Json payFields(std::size_t index) {
        const auto paid = callsOf("platformPay");
        if (index >= paid.size()) return Json();
        return Json::parse(paid[index].args[0].get<std::string>());
    }
    // A node of the running scene that shows the text.
    static bool showing(const std::string& text) {
        std::function<bool(const platform::engine::Node&)> find = [&](const platform::engine::Node& node) {
            if (node.isVisible() && node.text() == text) return true;
            for (const auto& child : node.children())
                if (find(*child)) return true;
            return false;
        };
        const auto scene = platform::engine::Director::instance().runningScene();
        return scene && find(*scene);
    }
    static NodePtr topBar(const std::string& path) {
        auto* node = hub::state().topWidget.at(path);
        return node ? node->obj : nullptr;
    }
    static NodePtr fundAt(const std::string& path) {
        auto* node = fund::state().widget.at(path);
        return node ? node->obj : nullptr;
    }
};

TEST_F(buyDiamond_endToEnd, aPackIsPaidThroughTheChannelAndCreditedByTheGameServer) {
    const std::int64_t before = data().UserInfo.diamonds();
    ASSERT_TRUE(touch([] { return topBar("top_panel/diamonds_bar_bg/buy_btn"); }));
    ASSERT_TRUE(run([] { return store::isOpen(); }, 5));
    const auto lists = loginQueries("50");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].params.at("paratype"), "mi");
    ASSERT_EQ(store::state().buttons.size(), 3u) << "two packs and the card, not the fund";
    settle(1);
    picture("store");

    ASSERT_TRUE(touch([] { return store::state().buttons[0]; }));
    ASSERT_TRUE(run([] { return !callsOf("platformPay").empty(); }, 5));
    const auto orders = loginQueries("54");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].params.at("productid"), "101");
    EXPECT_EQ(orders[0].params.at("bCharId"), "0");
    EXPECT_EQ(orders[0].params.at("charId"), std::to_string(data().UserInfo.id()));
    const auto paid = callsOf("platformPay");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].platform, "Android");
    EXPECT_EQ(paid[0].className, "com/java/platform/NdkPlatform");
    EXPECT_EQ(payFields(0),
              (Json{{"orderId", "order-1"}, {"price", "6"}, {"roleId", data().UserInfo.id()},
                    {"roleName", logic::http::urlencode("测试员")}, {"roleLevel", 6},
                    {"roleVip", "vip0"}, {"roleDiamond", before}, {"zoneName", "1服"}}));

    // The host's result: a toast, nothing credited.
    platform::host::postEvent("onPayResult", Json::array({1}));
    ASSERT_TRUE(run([] { return showing("充值成功，请等待充值结果"); }, 2));
    EXPECT_EQ(data().UserInfo.diamonds(), before);
    EXPECT_TRUE(callsOf("umengChargeSuccess").empty());

    // The game server's balance, from the channel's payment.
    server.send(Json{{"functionName", "onChangeDiamonds"},
                     {"parameters", Json::array({before + 60, 600, 35, 600})}});
    ASSERT_TRUE(run([&] { return data().UserInfo.diamonds() == before + 60; }, 5));
    settle(0.5);
    EXPECT_EQ(topBar("top_panel/diamonds_bar_bg/diamonds_atlas")->text(), std::to_string(before + 60));
    const auto charged = callsOf("umengChargeSuccess");
    ASSERT_EQ(charged.size(), 1u) << "the remembered order, once";
    EXPECT_EQ(charged[0].args, Json::array({"order-1"}));
    EXPECT_TRUE(store::isOpen()) << "the store stays as it was";
}

TEST_F(buyDiamond_endToEnd, theFundIsBoughtTheSameWayAndARowClaimedThroughTheGameServer) {
    server.answer("getFinancingReward",
                  {Json{{"functionName", "onGetFinancingSucceed"}, {"parameters", Json::array({2})}}});
    ASSERT_TRUE(fund::create());
    ASSERT_TRUE(touch([] { return fundAt("bg/buy"); }));
    ASSERT_TRUE(run([] { return !callsOf("platformPay").empty(); }, 5));
    ASSERT_EQ(loginQueries("54").size(), 1u);
    EXPECT_EQ(loginQueries("54")[0].params.at("productid"), "99");
    const Json fields = payFields(0);
    EXPECT_EQ(fields["orderId"], "order-1");
    EXPECT_EQ(fields["price"], "100") << "entry 99's price";

    server.send(Json{{"functionName", "onBuyFinancing"}, {"parameters", Json::array()}});
    ASSERT_TRUE(run([] { return !fundAt("bg/buy")->isVisible(); }, 5));
    const auto claim = [] {
        const auto& rows = fund::state().rows;
        return rows.empty() ? NodePtr() : rows[0]->childByName("btn");
    };
    ASSERT_TRUE(touch(claim));
    ASSERT_TRUE(run([&] { return server.hasReceived("getFinancingReward"); }, 5));
    ASSERT_TRUE(run([&] { return claim() && claim()->childByName("text")->text() == "已领取"; }, 5));
    settle(1);
    picture("fundBought");
}

}  // namespace
