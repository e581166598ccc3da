// The core's outgoing remote calls: the envelopes handed to the host and their modes.
#include <gtest/gtest.h>

#include <optional>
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

// ---- Remote calls: sending ----

TEST_F(core_runtime, core_callLeavesOutParametersWhenNoArgumentHasAValue) {
    CapturedLines out;
    core::call("syncTime");
    // The comparison covers the whole envelope, so an empty "parameters" list would fail too: the
    // key itself has to be missing. The two calls below must give the same result, because an
    // absent value at the end counts as no argument.
    EXPECT_EQ(lastSent(), (Json{{"functionName", "syncTime"}}));
    core::call("syncTime", std::nullopt);
    EXPECT_EQ(lastSent(), (Json{{"functionName", "syncTime"}}));
    core::call("syncTime", std::optional<int>(), std::nullopt);
    EXPECT_EQ(lastSent(), (Json{{"functionName", "syncTime"}}));
    // A plain call goes out with mode 0, an encryptCall with mode 1.
    EXPECT_EQ(host().sent.back().mode, 0);
    EXPECT_TRUE(out.contains("Client : syncTime"));
}

TEST_F(core_runtime, core_callSendsArgumentsInOrderWithInnerAbsentValuesAsNull) {
    // Six arguments become five parameters: the nullopt in the middle turns into null so that
    // those after it keep their places, while the last one is dropped.
    core::call("roomAction", 12, "onGameAction", std::nullopt, Json::array({1, 2}), true,
               std::nullopt);
    EXPECT_EQ(lastSent()["parameters"], Json::parse(R"([12,"onGameAction",null,[1,2],true])"));
    core::call("setSign", std::string("hello"));
    EXPECT_EQ(lastSent(), Json::parse(R"({"functionName":"setSign","parameters":["hello"]})"));
}

TEST_F(core_runtime, core_encryptCallHandsModeOneToTheHost) {
    core::encryptCall("endPveBattle", Json{{"win", 1}});
    ASSERT_EQ(host().sent.size(), 1u);
    EXPECT_EQ(host().sent[0].mode, 1);
    // Both sides are parsed before comparing, so spacing in the sent text does not matter.
    EXPECT_EQ(Json::parse(host().sent[0].text),
              Json::parse(R"({"functionName":"endPveBattle","parameters":[{"win":1}]})"));
}

}  // namespace
