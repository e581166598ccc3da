// The core's incoming remote calls: server messages and host events handed to their handlers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/system/core_fixture.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"

namespace core = common::system::core;
using platform::engine::CapturedLines;
using core_test::core_runtime;

namespace {

// ---- Remote calls: receiving ----

TEST_F(core_runtime, core_emptyParametersCallTheHandlerWithNoArguments) {
    auto& calls = record("onPing");
    CapturedLines out;
    core::L_onRPC(R"({"functionName":"onPing","parameters":[]})");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].empty());
    EXPECT_TRUE(out.contains("Server : onPing\tparametersNum:0"));
}

TEST_F(core_runtime, core_nullArgumentsKeepTheirPlaces) {
    auto& calls = record("onData");
    core::L_onRPC(R"({"parameters":[null,2,null],"functionName":"onData"})");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 3u);
    EXPECT_TRUE(calls[0][0].is_null());
    EXPECT_EQ(calls[0][1], 2);
    EXPECT_TRUE(calls[0][2].is_null());
}

// The host's events come from the host: the server naming one is refused and printed, the handler
// is not run, and what comes next is served.
TEST_F(core_runtime, core_serverMessageNamingAHostEventIsRefused) {
    auto& closes = record("onClose");
    auto& calls = record("onNext");
    CapturedLines out;
    core::L_onRPC(R"({"functionName":"onClose","parameters":[]})");
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(out.contains("L_onRPC: refused onClose from the server: only the host sends it"));
    core::L_onRPC(R"({"functionName":"onClose","parameters":[]})", platform::host::Origin::host);
    EXPECT_EQ(closes.size(), 1u);
    core::L_onRPC(R"({"functionName":"onNext","parameters":[1]})");
    EXPECT_EQ(calls.size(), 1u);
}

// Deep values, out-of-range whole numbers and broken text are refused with their size and the
// reason, quoting no byte of the message.
TEST_F(core_runtime, core_outsideValuesBeyondTheLimitsAreRefusedWithoutQuotingThem) {
    auto& calls = record("onSyncTime");
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const std::vector<std::string> bad = {
        R"({"x":)" + deep + R"(,"functionName":"onSyncTime","parameters":[1]})",
        R"({"functionName":"onSyncTime","parameters":[)" + deep + "]}",
        R"({"functionName":"onSyncTime","parameters":[18446744073709551615]})",
        R"({"functionName":"onSyncTime","parameters":["SECRET-TOKEN")",
    };
    for (const std::string& text : bad) {
        advance(1.5);  // a second of its own: repeats of a kind within one are only counted
        CapturedLines out;
        core::L_onRPC(text);
        EXPECT_TRUE(out.contains("L_onRPC: message of " + std::to_string(text.size()) +
                                 " bytes refused: "))
            << text.substr(0, 60);
        EXPECT_FALSE(out.contains("SECRET")) << text.substr(0, 60);
    }
    EXPECT_TRUE(calls.empty());
    core::L_onRPC(R"({"functionName":"onSyncTime","parameters":[1]})");
    EXPECT_EQ(calls.size(), 1u);
}

// A huge server message reaches its handler whole: a list of a million empty records (the shape
// that once cost the client n² and would now take hours) and a record of 100,000 members, in order.
// Their reading time is figured in bench/json_bench.
TEST_F(core_runtime, core_hugeMessagesOfManyRecordsOrMembersAreDeliveredWhole) {
    auto& calls = record("onServerList");
    std::string list = R"({"functionName":"onServerList","parameters":[[{})";
    for (int i = 1; i < 1'000'000; ++i) list += ",{}";
    list += "]]}";
    core::L_onRPC(list);
    std::string members = R"({"functionName":"onServerList","parameters":[{"m0":0)";
    for (int i = 1; i < 100'000; ++i)
        members += ",\"m" + std::to_string(i) + "\":" + std::to_string(i);
    members += ",\"m7\":\"again\"}]}";
    core::L_onRPC(members);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].size(), 1u);
    EXPECT_EQ(calls[0][0].size(), 1'000'000u);
    EXPECT_EQ(calls[0][0][999'999], Json::object());
    const Json& record = calls[1][0];
    ASSERT_EQ(record.size(), 100'000u);
    EXPECT_EQ(record.begin().key(), "m0");
    EXPECT_EQ(std::prev(record.end()).key(), "m99999");
    EXPECT_EQ(record["m7"], "again");  // named twice: its first place, its last value
    EXPECT_EQ(record["m99998"], 99'998);
}

TEST_F(core_runtime, core_badMessagesArePrintedAndTheNextOneIsHandled) {
    auto& calls = record("onNext");
    core::regListner("onThrow",
                     [](const std::vector<Json>&) { throw std::runtime_error("handler broke"); });
    const std::vector<std::string> bad = {
        "not json {",
        R"({"parameters":[]})",
        R"({"functionName":"onNext"})",
        R"({"functionName":3,"parameters":[]})",
        R"({"functionName":"onNext","parameters":{"a":1}})",
        R"([1,2])",
        R"({"functionName":"onThrow","parameters":[]})",
    };
    for (const std::string& text : bad) {
        advance(1.5);  // a second of its own: repeats of a kind within one are only counted
        CapturedLines out;
        core::L_onRPC(text);
        EXPECT_TRUE(out.contains("ERROR: ")) << text;
        EXPECT_TRUE(out.contains(std::string(40, '-'))) << text;
        core::L_onRPC(R"({"functionName":"onNext","parameters":[1]})");
    }
    EXPECT_EQ(calls.size(), bad.size());
}

// A flood of refused messages: the first of a kind in a second is reported in full (console and
// running.log), the others of that second are counted and told in one line after it; another kind
// is reported on its own, and after the second the next one is reported in full again.
TEST_F(core_runtime, core_refusalsOfOneKindAreCountedAndToldOncePerSecond) {
    const std::string log = writable + "running.log";
    CapturedLines out;
    for (int i = 0; i < 1000; ++i) core::L_onRPC("[]");
    core::L_onRPC(std::string("[") + std::string(10, ' ') + "]");  // the same kind, other size
    core::L_onRPC(R"({"functionName":"onClose","parameters":[]})");
    const auto count = [&](const std::string& fragment) {
        std::size_t found = 0;
        for (const std::string& line : out.lines()) found += line.find(fragment) != line.npos;
        return found;
    };
    EXPECT_EQ(count("ERROR: "), 2u) << out.joined();
    EXPECT_EQ(count("lacks a text functionName"), 1u);
    EXPECT_EQ(count("more messages refused"), 0u);
    const std::size_t logged = platform::engine::readFile(log).value_or("").size();

    advance(1.1);
    EXPECT_EQ(count("1000 more messages refused in the last second like: L_onRPC: message of 2 "
                    "bytes lacks a text functionName or a parameters list"),
              1u)
        << out.joined();
    EXPECT_EQ(count("more messages refused"), 1u) << "none for a kind that came once";
    const std::string after = platform::engine::readFile(log).value_or("");
    EXPECT_NE(after.find("]1000 more messages refused", logged), std::string::npos);

    core::L_onRPC("[]");
    EXPECT_EQ(count("ERROR: "), 3u) << "a new second reports in full";
    advance(2.0);
    EXPECT_EQ(count("more messages refused"), 1u) << "nothing counted, nothing told";
}

// The running log moves to running.log.1 once the next entry would take it past its cap.
TEST_F(core_runtime, core_runningLogRotatesPastItsCap) {
    const std::string log = writable + "running.log";
    const std::string old(core::kRunningLogCap - 10, 'o');
    ASSERT_TRUE(platform::engine::writeFile(log, old));
    ASSERT_TRUE(platform::engine::writeFile(log + ".1", "older"));
    core::__G__TRACKBACK__("boom");
    EXPECT_EQ(platform::engine::readFile(log + ".1"), old);
    const std::string fresh = platform::engine::readFile(log).value_or("");
    EXPECT_EQ(fresh.rfind("\n[", 0), 0u);
    EXPECT_LT(fresh.size(), 200u);
    core::__G__TRACKBACK__("again");
    EXPECT_EQ(platform::engine::readFile(log + ".1"), old) << "appended below the cap";
}

TEST_F(core_runtime, core_unregisteredNamePrintsNotRegister) {
    CapturedLines out;
    core::L_onRPC(R"({"functionName":"onNobody","parameters":[1]})");
    EXPECT_TRUE(out.contains("onNobody not register"));
    EXPECT_TRUE(host().sent.empty());
}

TEST_F(core_runtime, core_hostEventsArriveThroughTheEntryBetweenFrames) {
    core::load();
    auto& calls = record("onConnect");
    platform::host::postEvent("onConnect", Json::array({0}));
    EXPECT_TRUE(calls.empty());
    frames(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<Json>{0});
}

}  // namespace
