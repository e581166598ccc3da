// The growth fund's popup over a running scene: its rows by the fund state and the level, the
// claims and the redraw on the server's answers, opening and closing, and the purchase through the
// store's product list, order and channel payment.
#include "scene/financing.h"

#include <gtest/gtest.h>

#include "client/umeng.h"
#include "logic/event.h"
#include "logic/eventCounts.h"
#include "logic/payFlight.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "storeFixture.h"
#include "support/pictures.h"

namespace {

using namespace storeTest;
namespace ui = platform::engine::ui;
namespace fund = scene::financing;

// Fixture for the growth fund popup. Tests write the fund value and level into the user's data,
// open the popup or push a server event, and read the result back from the rows and widgets in the
// popup's state. The purchase tests reuse it and follow the store fixture's recorded requests and
// payments.
class FundFixture : public StoreFixture {
protected:
    static ui::WidgetPtr at(const std::string& path) {
        auto* node = fund::state().widget.at(path);
        return node ? node->obj : nullptr;
    }
    // Null when the row index is past the rows drawn, or the row has no such child.
    static platform::engine::NodePtr claimButton(std::size_t row) {
        const auto& rows = fund::state().rows;
        return row < rows.size() ? rows[row]->childByName("btn") : nullptr;
    }
    // Each row's button: "" none, "claim" shown and enabled, else its caption while disabled.
    static std::vector<std::string> buttons() {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < fund::state().rows.size(); ++i) {
            const auto button = claimButton(i);
            // The child comes back as a plain node, and the enabled flag is only on widgets.
            const auto widget = std::dynamic_pointer_cast<ui::Widget>(button);
            // Visibility is tested first, so a hidden button reads as "" whatever its enabled
            // state or caption.
            if (!button || !button->isVisible()) {
                out.push_back("");
            } else if (widget && widget->isEnabled()) {
                out.push_back("claim");
            } else {
                out.push_back(labelOf(button, "text"));
            }
        }
        return out;
    }
    // Counts claims among everything sent. A message without a functionName falls back to "" and
    // isn't counted.
    std::size_t claimsSent() {
        std::size_t n = 0;
        for (const auto& message : host().sent)
            n += Json::parse(message.text).value("functionName", "") == "getFinancingReward";
        return n;
    }
    // The first rows' buttons as given, the rest of the eight without one.
    static std::vector<std::string> firstRows(std::vector<std::string> first) {
        // Pads with empty strings: {"claim"} becomes "claim" followed by seven "".
        first.resize(8);
        return first;
    }
    // 0 means not bought. From 1 up, the value is the number of the next row to claim, so 2 means
    // the first row is taken.
    static void setFund(int value) { data().UserInfo.record["financing"] = value; }
    // Uses 100 experience per level, counted from level 1: level 6 sets 500.
    static void setLevel(int level) { data().UserInfo.setActiveExp((level - 1) * 100); }
};

using financing_rows = FundFixture;

TEST_F(financing_rows, buttonsFollowTheFundAndPassedLevels) {
    // Rows before the fund value are claimed; from there on, a row has a button only if the level
    // is above the one it needs. With value 2 at level 6, row one is claimed, row two needs 5 and
    // can be claimed, and row three needs 10 and shows nothing. Value 9 leaves all eight claimed.
    const struct {
        int financing;
        int level;
        bool buyShown;
        std::vector<std::string> buttons;
    } cases[] = {
        {0, 60, true, firstRows({})},                  // not bought: no row buttons
        {1, 6, false, firstRows({"claim", "claim"})},  // rows needing 1 and 5 passed
        {1, 5, false, firstRows({"claim"})},           // exactly at 5: not yet
        {2, 6, false, firstRows({"已领取", "claim"})},
        {9, 60, false, std::vector<std::string>(8, "已领取")},  // one past the last row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.financing << " at level " << c.level);
        // Fund and level are set after the restart and before create(), since the rows are read
        // right after opening.
        restart();
        setFund(c.financing);
        setLevel(c.level);
        ASSERT_TRUE(fund::create());
        EXPECT_EQ(at("bg/buy")->isVisible(), c.buyShown);
        EXPECT_EQ(buttons(), c.buttons);
    }
    ASSERT_EQ(fund::state().rows.size(), 8u);
    // The popup of the last case is still open here; index 2 is the third row, the one for level
    // 10.
    const auto row = fund::state().rows[2];
    EXPECT_EQ(labelOf(row, "name"), "玩家达到10级");
    EXPECT_EQ(labelOf(row, "zuanshi_num"), "×1000");
    EXPECT_EQ(labelOf(row, "mojinshi_num"), "×8");
}

TEST_F(financing_rows, aLaterRowAsksForTheEarlierOneAndTheRowToClaimSendsTheClaim) {
    setFund(1);
    setLevel(6);
    ASSERT_TRUE(fund::create());
    // Row two has passed its level and shows an enabled button, yet row one is still unclaimed.
    // The press is answered with a message and nothing goes to the server.
    ui::testing::fire(*std::dynamic_pointer_cast<ui::Widget>(claimButton(1)), ui::TouchEvent::releaseUp);
    EXPECT_EQ(messages(), std::vector<std::string>{"请先领取之前的奖励"});
    EXPECT_EQ(claimsSent(), 0u);
    ui::testing::fire(*std::dynamic_pointer_cast<ui::Widget>(claimButton(0)), ui::TouchEvent::releaseUp);
    EXPECT_EQ(claimsSent(), 1u);
    EXPECT_TRUE(popups.spinners.empty());

    // The server's answers redraw at once.
    setFund(2);
    // The record is changed before the event, because the redraw takes the new state from it.
    logic::event::pushEvent("ON_GET_FINANCING_SUCCEED");
    EXPECT_EQ(buttons(), firstRows({"已领取", "claim"}));
}

TEST_F(financing_rows, aPurchaseAnswerHidesTheBuyButton) {
    setLevel(6);
    ASSERT_TRUE(fund::create());
    EXPECT_TRUE(at("bg/buy")->isVisible());
    setFund(1);
    logic::event::pushEvent("ON_BUY_FINANCING");
    EXPECT_FALSE(at("bg/buy")->isVisible());
    EXPECT_EQ(buttons(), firstRows({"claim", "claim"}));
    // Lets the opening slide finish, so the picture shows the panel at rest.
    advance(0.5);
    support::savePicture(*scene::sceneManager::runningRoot(), "end");
}

using financing_popup = FundFixture;

TEST_F(financing_popup, opensAtZ30SlidingInAndClosesByItsButtonOrATouchOutside) {
    // Both counts are taken before the first opening, so either round leaving something behind
    // would show.
    const std::size_t backs = scene::backList::_list().size();
    const auto listeners = logic::event::listenerCounts();
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside);
        const auto root = fund::create();
        ASSERT_TRUE(root);
        EXPECT_EQ(root->localZOrder(), 30);
        EXPECT_EQ(scene::backList::_list().size(), backs) << "no back action of its own";
        // Straight after create() the panel stands 800 to the left of its resting place, and 0.4 s
        // later it must be exactly there.
        const double rest = at("bg")->position().x + 800;
        advance(0.4);
        EXPECT_DOUBLE_EQ(at("bg")->position().x, rest);
        if (outside) {
            // A touch beside the panel.
            const ui::WidgetPtr layout = fund::state().widget.obj;
            ASSERT_TRUE(layout);
            ui::testing::press({8, 600});
            // The release reports which widget took the touch. It has to be the popup's root
            // layout, which proves the point lies outside the panel and its buttons.
            EXPECT_EQ(ui::testing::release(), layout.get());
        } else {
            ui::testing::tap(*at("bg/back_btn"));
        }
        EXPECT_TRUE(fund::isOpen()) << "the panel slides out first";
        // Closing takes as long as opening; the popup counts as open until the slide is over.
        advance(0.4);
        EXPECT_FALSE(fund::isOpen());
        EXPECT_EQ(logic::event::listenerCounts(), listeners) << "both listeners go";
    }
    fund::exit();  // closed: nothing
}

using financing_buy = FundFixture;

TEST_F(financing_buy, theFundIsSoldByItsListEntryThroughTheOrderAndTheChannelPayment) {
    ASSERT_TRUE(fund::create());
    ui::testing::tap(*at("bg/buy"));
    // The fund's entry is second in the list, so the order for product 99 shows it is found by its
    // id and not by position.
    ASSERT_TRUE(answer("?type=50&paratype=mi",
                       listReply(Json::array({pack(1, 60, 600, 101), pack(99, "成长基金", 10000, 199)}))));
    const auto orders = requestsWith("?type=54&");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].url, std::string(kLoginUrl) + "?type=54&charId=7&bCharId=0&productid=99");
    // The order is still unanswered, so this press must not ask for the list again.
    ui::testing::tap(*at("bg/buy"));
    EXPECT_EQ(requestsWith("?type=50&").size(), 1u) << "a press while the fund's payment is in flight";
    ASSERT_TRUE(answer("?type=54&", Json{{"errCode", 0}, {"exorderno", "f-1"}}));
    ASSERT_EQ(payments().size(), 1u);
    // The entry's 10000 reaches the channel as price 100, a hundredth of it, and the order id is
    // the one from the order's answer.
    EXPECT_EQ(fieldsOf(payments()[0]),
              (Json{{"orderId", "f-1"}, {"price", "100"}, {"roleId", 7}, {"roleName", "Ann+Lee"},
                    {"roleLevel", 6}, {"roleVip", "vip0"}, {"roleDiamond", 50}, {"zoneName", "1服"}}));
    EXPECT_EQ(umeng::payOrderId(), "f-1");
    // The loop checks arguments only on a matching call. Without this flag it would pass if the
    // report were never made.
    bool reported = false;
    for (const auto& call : platform::host::bridgeCalls()) {
        if (call.methodName != "umengChargeRequest") continue;
        reported = true;
        EXPECT_EQ(call.args, Json::array({"f-1", "99", "100", "成长基金", "mi"}));
    }
    EXPECT_TRUE(reported);
    // Paying doesn't mark the fund as bought; the button goes only when the purchase event
    // arrives.
    EXPECT_TRUE(at("bg/buy")->isVisible()) << "until the server's answer";
}

TEST_F(financing_buy, withoutTheFundsEntryOrOnAChannelThatPaysAtOnceNothingIsPaid) {
    const struct {
        std::string channel;
        // A null list marks a channel for which the test answers no list request; the refusal box
        // has to come without one.
        Json list;
        // An order needs the fund's entry in the list. The oppo case gets that far and receives
        // its order number, but still makes no payment and shows no box.
        bool ordered;
        std::vector<std::string> boxes;
    } cases[] = {
        {"mi", Json::array({pack(1, 60, 600, 101)}), false, {"暂时不开放充值"}},
        {"oppo", Json::array({pack(99, "成长基金", 10000, 199)}), true, {}},
        {"tavo", Json(), false, {"暂时不开放充值"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        restart();
        useChannel(c.channel);
        ASSERT_TRUE(fund::create());
        ui::testing::tap(*at("bg/buy"));
        if (!c.list.is_null()) {
            ASSERT_TRUE(answer("?type=50&", listReply(c.list)));
        }
        EXPECT_EQ(requestsWith("?type=54&").size(), c.ordered ? 1u : 0u);
        if (c.ordered) {
            ASSERT_TRUE(answer("?type=54&", Json{{"errCode", 0}, {"exorderno", "f-2"}}));
        }
        EXPECT_TRUE(payments().empty());
        EXPECT_EQ(messages(), c.boxes);
        // Every way out must clear the in-flight mark, or later presses on buy would be ignored.
        EXPECT_FALSE(logic::payFlight::inFlight());
    }
}

TEST_F(financing_buy, theButtonIsIgnoredWhileAPacksPaymentIsInFlight) {
    useChannel("oppo");  // pays from the tap
    ASSERT_TRUE(openWith(Json::array({pack(1, 60, 600)})));
    ui::testing::tap(*button(0));
    ASSERT_EQ(payments().size(), 1u);
    // Closing the store doesn't end the pack's payment, and the mark is shared, so it still blocks
    // the fund.
    store::exit();
    // Drops the store's own requests, so any list request found below could only come from the
    // fund's button.
    host().httpRequests.clear();
    ASSERT_TRUE(fund::create());
    ui::testing::tap(*at("bg/buy"));
    EXPECT_TRUE(requestsWith("?type=50&").empty());
}

}  // namespace
