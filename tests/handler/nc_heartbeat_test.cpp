// The server link over loopback: the heartbeat of an open connection and the clock it syncs.
#include "handler/nc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "handler/ncFixture.h"
#include "platform/engine/director.h"

namespace {

using namespace nctest;

// ---- heartbeat ---------------------------------------------------------------------------------

TEST_F(nc_handler, openSendsSyncTimeAtOnceAndEveryMinuteAndTheAnswerSyncsTheClock) {
    const double serverSeconds = platform::engine::Director::instance().now() + 3600;
    // The answer is set before connecting, because the first syncTime leaves as soon as the link
    // opens.
    server.answer("syncTime", {{{"functionName", "onSyncTime"},
                                {"parameters", {serverSeconds * 1000}}}});
    storeToken();
    ASSERT_TRUE(connectAndOpen());
    auto heartbeats = [&] {
        int count = 0;
        for (const Json& e : receivedOn(1)) count += e.value("functionName", "") == "syncTime";
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return heartbeats() == 1; }));
    EXPECT_EQ(receivedOn(1).front().value("functionName", ""), "syncTime");
    EXPECT_FALSE(receivedOn(1).front().contains("parameters"));
    // The answer arrives some time after the request was recorded, so the clock difference needs a
    // wait of its own.
    ASSERT_TRUE(waitFor([&] { return std::abs(core::timeDiff() - 3600) < 2; }));
    EXPECT_NEAR(core::getSyncedTime() - core::localTime(), 3600, 2);

    // The count is checked on both sides of the minute: 1 at 58 seconds, 2 at 60 and 3 at 120.
    advance(58);
    settle();
    EXPECT_EQ(heartbeats(), 1);
    advance(2);
    EXPECT_TRUE(waitFor([&] { return heartbeats() == 2; }));
    advance(60);
    EXPECT_TRUE(waitFor([&] { return heartbeats() == 3; }));
}

}  // namespace
