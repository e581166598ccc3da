// The core's registry of handlers: replacing, isClient, registration at load.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/system/core_fixture.h"
#include "platform/engine/console.h"
#include "platform/host/host.h"

namespace core = common::system::core;
using platform::engine::CapturedLines;
using core_test::core_runtime;

namespace {

// ---- Registry ----

TEST_F(core_runtime, core_secondHandlerReplacesTheFirst) {
    int first = 0;
    int second = 0;
    core::regListner("onX", [&](const std::vector<Json>&) { ++first; });
    // The second registration takes the name over: both messages reach the new handler, and the
    // first one never runs.
    core::regListner("onX", [&](const std::vector<Json>&) { ++second; });
    core::L_onRPC(R"({"functionName":"onX","parameters":[]})");
    core::L_onRPC(R"({"functionName":"onX","parameters":[]})");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

TEST_F(core_runtime, core_handlerMayReplaceItselfForTheNextMessage) {
    std::vector<int> seen;
    core::regListner("onX", [&](const std::vector<Json>&) {
        seen.push_back(1);
        // Registers under its own name while it is still running. The call in progress has to
        // finish on the old handler, and only the next message reaches the new one, which gives 1,
        // then 2.
        core::regListner("onX", [&](const std::vector<Json>&) { seen.push_back(2); });
    });
    core::L_onRPC(R"({"functionName":"onX","parameters":[]})");
    core::L_onRPC(R"({"functionName":"onX","parameters":[]})");
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(core_runtime, core_withoutIsClientNothingRegistersAndNothingPrints) {
    // The fixture has switched isClient on, so it is switched off here before anything is
    // registered.
    core::setIsClient(false);
    CapturedLines out;
    core::regListner("onX", [](const std::vector<Json>&) {});
    core::load();
    EXPECT_TRUE(out.lines().empty());
    EXPECT_EQ(core::listenerCount(), 0u);
    // Receiving does not depend on isClient: the message is still looked up, and the missing
    // handler is printed.
    core::L_onRPC(R"({"functionName":"onX","parameters":[]})");
    EXPECT_TRUE(out.contains("onX not register"));

    // Switched on just long enough to store a handler, so that there is something for the refused
    // removal to leave in place.
    core::setIsClient(true);
    core::regListner("onX", [](const std::vector<Json>&) {});
    core::setIsClient(false);
    core::unRegListener("onX");  // does nothing without isClient either
    EXPECT_TRUE(core::hasListener("onX"));
}

TEST_F(core_runtime, core_regListnerPrintsAndUnRegListenerRemoves) {
    CapturedLines out;
    core::regListner("onX", [](const std::vector<Json>&) {});
    // The handler itself shows up only as the word "function".
    EXPECT_TRUE(out.contains("regListner\tonX\tfunction"));
    core::unRegListener("onX");
    EXPECT_FALSE(core::hasListener("onX"));

    out.clear();
    core::regListner("onY", nullptr);  // a programming error: printed, nothing stored
    EXPECT_TRUE(out.contains("ERROR: "));
    EXPECT_FALSE(core::hasListener("onY"));
}

TEST_F(core_runtime, core_coreHandlersRegisteredAtLoad) {
    // The fixture does not load the core, so its own handlers are present only after this call.
    core::load();
    for (const char* name : {"onRemuseFormBackground", "onTakePhoto", "onSyncTime"}) {
        EXPECT_TRUE(core::hasListener(name)) << name;
    }
    CapturedLines out;
    // Passed in as coming from the host, since host events named by the server are refused.
    core::L_onRPC(R"({"functionName":"onRemuseFormBackground","parameters":[]})", platform::host::Origin::host);
    EXPECT_TRUE(out.contains("onRemuseFormBackground"));
    core::L_onRPC(R"({"functionName":"onSyncTime","parameters":["soon"]})");  // not a number
    // A time that is no number leaves the offset as it was, here at 0.
    EXPECT_EQ(core::timeDiff(), 0);
    // A server time 5,000 ms ahead of the local clock: (local * 1000 + 5000) / 1000 - local gives
    // 5 seconds. The cast to a whole number keeps std::to_string from writing decimals into the
    // message.
    core::L_onRPC(R"({"functionName":"onSyncTime","parameters":[)" +
                  std::to_string(static_cast<std::int64_t>(core::localTime() * 1000 + 5000)) +
                  "]}");
    EXPECT_DOUBLE_EQ(core::timeDiff(), 5);
}

}  // namespace
