/*
 * Checks what the statistics calls send on each platform. Android gets positional lists, iOS gets
 * named text fields, and the desktop only prints a line. The charge and payment calls also share a
 * remembered order id, which makes their order matter: a request stores it, and the next payment
 * reports it and clears it.
 */
#include "client/umeng.h"

#include <gtest/gtest.h>

#include "platform/engine/console.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using platform::engine::CapturedLines;
using platform::host::bridgeCalls;

class umeng_calls : public support::FreshPlatform {
protected:
    // Each recorded call as "method args".
    std::vector<std::string> sent() {
        std::vector<std::string> calls;
        for (const auto& call : bridgeCalls())
            calls.push_back(call.methodName + " " + call.args.dump());
        return calls;
    }
};

TEST_F(umeng_calls, valuesAreSentAsTheirText) {
    // Numbers keep up to 14 significant digits: 100.0 / 3 becomes 33.333333333333, 600.0 loses its
    // fraction, and 1e15 needs 16 digits and so switches to exponent form. Null reads "nil", while
    // an empty text stays empty.
    const std::vector<std::pair<Json, std::string>> cases = {{6, "6"},
                                                             {0.6, "0.6"},
                                                             {600.0, "600"},
                                                             {-3, "-3"},
                                                             {100.0 / 3, "33.333333333333"},
                                                             {1e15, "1e+15"},
                                                             {nullptr, "nil"},
                                                             {true, "true"},
                                                             {false, "false"},
                                                             {"ab c", "ab c"},
                                                             {"", ""}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(umeng::textOf(value), text) << value.dump();
    }
}

TEST_F(umeng_calls, aPaymentReportsTheRememberedOrderOnceAndClearsIt) {
    platform::host::setPlatformName("Android");
    umeng::umengChargeRequest("ord-1", "p6", 6, 600, "tavo");
    EXPECT_EQ(umeng::payOrderId(), "ord-1");
    // The payment is sent first and the success of the remembered order right after it, so a
    // single umengPay yields two recorded calls.
    umeng::umengPay(6, 35, 600);
    EXPECT_FALSE(umeng::payOrderId().has_value());
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"(umengChargeRequest ["ord-1","p6","6","600","tavo"])",
                          R"(umengPay ["6","35","600"])", R"(umengChargeSuccess ["ord-1"])"}));
    EXPECT_EQ(bridgeCalls()[1].className, "cc/quilmarch/tavo/umeng");

    // A payment without a request reports no order; of two requests only the later is reported.
    platform::host::resetBridges();
    umeng::umengPay(1, 35, 100);
    umeng::umengChargeRequest("ord-2", "p1", 1, 100, "tavo");
    umeng::umengChargeRequest("ord-3", "p1", 1, 100, "tavo");
    umeng::umengPay(1, 35, 100);
    // The payment just before has cleared ord-3, so this call finds no order and must send
    // nothing.
    umeng::umengChargeSuccess();
    std::vector<std::string> successes;
    for (const auto& call : bridgeCalls()) {
        if (call.methodName == "umengChargeSuccess") successes.push_back(call.args.dump());
    }
    EXPECT_EQ(successes, std::vector<std::string>{R"(["ord-3"])"});
}

TEST_F(umeng_calls, iosGetsNamedTextFieldsAndSomeCallsAreAndroidOnly) {
    platform::host::setPlatformName("IOS");
    umeng::umengPay(6, 35, 600);
    // A missing level is sent as an empty text here, not as the "nil" that textOf gives for null.
    umeng::umengFinishLevel(nullptr);
    // This call and the next two leave no record on iOS, so the expected list holds only the two
    // calls above.
    umeng::umengUserInfo2(77, "1", 2, "anything", 12, 3, "note");
    umeng::umengUserName("露露");
    umeng::umengStartTask("t", 1);
    EXPECT_EQ(sent(),
              (std::vector<std::string>{R"(umengPay {"cash":"6","source":"35","coin":"600"})",
                                        R"(umengFinishLevel {"level":""})"}));
    EXPECT_EQ(bridgeCalls()[0].className, "umeng");
}

TEST_F(umeng_calls, androidOnlyCallsTakeTheirFixedTextsAndTheNameAsGiven) {
    platform::host::setPlatformName("Android");
    // Two arguments do not get through: "anything" is replaced by a fixed text and "note" by an
    // empty one.
    umeng::umengUserInfo2(77, "1", 2, "anything", 12, 3, "note");
    // The name skips the conversion to text, so the number 5 arrives as a JSON number.
    umeng::umengUserName(5);
    umeng::umengFailLevel(nullptr);
    EXPECT_EQ(sent(),
              (std::vector<std::string>{R"(umengUserInfo2 ["77","1","2","ravud360","12","3",""])",
                                        R"(umengUserName [5])", R"(umengFailLevel [""])"}));
}

TEST_F(umeng_calls, onDesktopEveryCallOnlyLogs) {
    for (const char* platformName : {"Windows", "MAC"}) {
        SCOPED_TRACE(platformName);
        platform::host::setPlatformName(platformName);
        CapturedLines printed;
        umeng::umengPay(6, 35, 600);
        // The printed line shows a null as "nil", whereas the bridge calls above send an empty
        // text for it.
        umeng::umengEvent(nullptr);
        EXPECT_EQ(printed.lines(),
                  (std::vector<std::string>{"umengPay\t6\t35\t600", "umengEvent\tnil"}));
    }
    // Checked after the loop and without clearing in between, so it covers both desktop names.
    EXPECT_TRUE(bridgeCalls().empty());
}

}  // namespace
