/*
 * Checks the client's message core against a fake platform: printing, error hooks, timers, the
 * synced clock, and calls to and from the server. Each test starts from the fixture, which
 * switches the client flag on, and drives the core through its public functions. Results are read
 * from lines caught by CapturedLines, from messages kept by the fake backend, and from values
 * changed by handlers. Time moves when a test asks for frames or seconds, so delays and offsets
 * can be compared closely. Several tests call load() first, because it registers the core's own
 * handlers and the host's frame tick.
 */
#include "common/system/core.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace core = common::system::core;
using platform::engine::CapturedLines;

namespace {

class core_runtime : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        core::setIsClient(true);
        core::setRunningLogFolder(writable);
    }
    Json lastSent() const {
        // Looks at the newest message alone. With nothing sent it returns a null value, so a
        // comparison fails with a readable mismatch instead of calling back() on an empty list.
        const auto& sent = platform::host::fakeBackend().sent;
        return sent.empty() ? Json() : Json::parse(sent.back().text);
    }
    // Registers a handler that records the arguments of every call.
    std::vector<std::vector<Json>>& record(const std::string& name) {
        // operator[] creates the list on first use, and recording a name twice continues the same
        // list. The returned reference stays good while other names are added, because std::map
        // does not move its elements.
        auto& calls = recorded[name];
        // The handler keeps a reference into the fixture, so it must not be called after the
        // fixture is gone. Registration takes effect only with the client flag on.
        core::regListner(name, [&calls](const std::vector<Json>& args) { calls.push_back(args); });
        return calls;
    }
    std::map<std::string, std::vector<std::vector<Json>>> recorded;
};

// ---- Printing ----

TEST_F(core_runtime, core_printJoinsByTabsWithNilForAbsentValues) {
    struct Case {
        std::function<void()> print;
        std::string line;
    };
    // An absent value keeps its place, even the last one, and print without arguments still
    // produces one empty line. Whole doubles lose their fraction (3.0 gives 3), a JSON null reads
    // nil, a JSON string loses its quotes, and an array stays compact JSON.
    const std::vector<Case> cases = {
        {[] { core::print("text", std::nullopt, 3); }, "text\tnil\t3"},
        {[] { core::print("a", std::nullopt); }, "a\tnil"},
        {[] { core::print(); }, ""},
        {[] { core::print(2.5, -7, 1e20, true, false); }, "2.5\t-7\t1e+20\ttrue\tfalse"},
        {[] { core::print(3.0, std::optional<int>(), std::optional<int>(4)); }, "3\tnil\t4"},
        {[] {
             core::print(Json(nullptr), Json("s"), Json(1.5), Json::array({1, "x"}));
         },
         "nil\ts\t1.5\t[1,\"x\"]"},
    };
    for (const Case& c : cases) {
        CapturedLines out;
        c.print();
        ASSERT_EQ(out.lines().size(), 1u);
        EXPECT_EQ(out.lines()[0], c.line);
    }
}

TEST_F(core_runtime, core_printReplacesLinesOverTenThousandBytes) {
    // The limit applies to the joined line in bytes: 10,000 passes unchanged, 10,001 is replaced
    // whole by a note with its length. Separators count, and so does each byte of a multi-byte
    // character.
    CapturedLines out;
    core::print(std::string(10'000, 'x'));
    core::print(std::string(10'001, 'x'));
    core::print(std::string(5'000, 'x'), std::string(5'000, 'y'));  // 10,001 with the tab
    core::print("中" + std::string(9'998, 'x'));                    // 10,001 bytes, 9,999 chars
    ASSERT_EQ(out.lines().size(), 4u);
    EXPECT_EQ(out.lines()[0], std::string(10'000, 'x'));
    EXPECT_EQ(out.lines()[1], "string too long length:10001");
    EXPECT_EQ(out.lines()[2], "string too long length:10001");
    EXPECT_EQ(out.lines()[3], "string too long length:10001");
}

// ---- Error hooks ----

TEST_F(core_runtime, core_errorHookPrintsBetweenDashedLinesAndLogsOnWindowsOnly) {
    {
        CapturedLines out;
        core::__G__TRACKBACK__("boom");
        ASSERT_EQ(out.lines().size(), 4u);
        EXPECT_EQ(out.lines()[0], std::string(40, '-'));
        // The message line carries its own newline yet counts as one entry, so a captured line is
        // one print, not one row of text.
        EXPECT_EQ(out.lines()[1], "CLIENT ERROR: boom\n");
        EXPECT_EQ(out.lines()[2].rfind("stack traceback:", 0), 0u);
        EXPECT_EQ(out.lines()[3], std::string(40, '-'));
    }
    const std::string log = writable + "running.log";
    // No platform name has been set at this point, so the fixture's starting platform has to be
    // one that writes the log.
    auto first = platform::engine::readFile(log);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rfind("\n[", 0), 0u);
    EXPECT_NE(first->find("]stack traceback:"), std::string::npos);
    EXPECT_EQ(first->find("boom"), std::string::npos);  // the message stays on the console

    core::__G__TRACKBACK__("again");  // appended, never truncated
    auto second = platform::engine::readFile(log);
    ASSERT_TRUE(second);
    // The old content must be the exact front of the new content, which shows that the second
    // entry was added behind the first.
    EXPECT_EQ(second->substr(0, first->size()), *first);
    EXPECT_GT(second->size(), first->size());

    for (const char* phone : {"IOS", "Android"}) {
        platform::host::setPlatformName(phone);
        core::__G__TRACKBACK__("on a phone");
        EXPECT_EQ(platform::engine::readFile(log), second) << phone;
    }
}

TEST_F(core_runtime, core_errorHookNeverCallsTheStoredReporter) {
    int reported = 0;
    core::onErrorCall([&](const std::string&) { ++reported; });
    CapturedLines out;
    core::__G__TRACKBACK__("x");
    core::xpcall([] { throw std::runtime_error("y"); });
    EXPECT_EQ(reported, 0);
}

TEST_F(core_runtime, core_xpcallHandsTheErrorToItsHandlerAndReturnsNothing) {
    std::string seen;
    bool failed = false;
    CapturedLines out;
    core::xpcall([] { throw std::runtime_error("bad value"); },
                 [&](const std::string& message) {
                     seen = message;
                     failed = true;
                 });
    EXPECT_TRUE(failed);
    EXPECT_EQ(seen, "bad value");
    EXPECT_TRUE(out.lines().empty());  // a handler of its own replaces the hook

    // Without a handler the error goes to the hook. A thrown std::string works like an exception:
    // its text becomes the message.
    core::xpcall([] { throw std::string("thrown text"); });
    EXPECT_TRUE(out.contains("CLIENT ERROR: thrown text"));
}

TEST_F(core_runtime, core_hostErrorReportPrintsFourLinesLedByTheSeverity) {
    CapturedLines out;
    // The first column is the severity, nil until setERROR stores one; after "3" is stored, the
    // same report leads with 3.
    core::L_onError("lost");
    ASSERT_EQ(out.lines().size(), 4u);
    EXPECT_EQ(out.lines()[0], "nil\t[Error]" + std::string(39, '+'));
    EXPECT_EQ(out.lines()[1], "nil\tlost");
    EXPECT_EQ(out.lines()[3], "nil\t[Error]" + std::string(39, '-') + "\n");
    out.clear();
    core::setERROR("3");
    core::L_onError("lost");
    EXPECT_EQ(out.lines()[1], "3\tlost");
}

// ---- Timers ----

TEST_F(core_runtime, core_throwingTimerKeepsFiringAndOthersRun) {
    core::load();
    int throwing = 0;
    int quiet = 0;
    // An interval of 0 means once per frame, so five frames give five calls for each timer; an
    // exception neither removes its timer nor ends the frame for the other.
    core::schedule(
        [&](double) {
            ++throwing;
            throw std::runtime_error("timer failed");
        },
        0);
    core::schedule([&](double) { ++quiet; }, 0);
    CapturedLines out;
    frames(5);
    EXPECT_EQ(throwing, 5);
    EXPECT_EQ(quiet, 5);
    EXPECT_TRUE(out.contains("CLIENT ERROR: timer failed"));
    EXPECT_TRUE(out.contains("[timer]"));
}

TEST_F(core_runtime, core_scheduleReceivesElapsedSecondsUntilUnscheduled) {
    double sum = 0;
    int calls = 0;
    const core::TimerHandle handle = core::schedule(
        [&](double elapsed) {
            sum += elapsed;
            ++calls;
        },
        0);
    frames(3);
    core::unSchedule(handle);
    frames(3);
    EXPECT_EQ(calls, 3);
    // Each frame passes 1/60 s, so three add up to 0.05. The tolerance covers floating-point
    // adding; the frames after unSchedule must add nothing.
    EXPECT_NEAR(sum, 3.0 / 60.0, 1e-9);
}

TEST_F(core_runtime, core_performWithDelayFiresOnceAndCanBeCancelled) {
    int fired = 0;
    int cancelled = 0;
    int rescheduled = 0;
    auto handle = core::performWithDelay([&] { ++fired; }, 0.5);
    auto cancel = core::performWithDelay([&] { ++cancelled; }, 0.5);
    ASSERT_TRUE(handle && cancel);
    core::unSchedule(*cancel);
    // One that fires is gone before its function runs, so it may schedule a new one.
    std::optional<core::TimerHandle> self;
    // The variable is declared before the call so the function can capture it by reference; it is
    // filled by the time advance() runs the function.
    self = core::performWithDelay(
        [&] {
            EXPECT_FALSE(platform::engine::Director::instance().scheduler().isScheduled(*self));
            core::performWithDelay([&] { ++rescheduled; }, 0);
        },
        0.2);
    advance(2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(rescheduled, 1);
}

TEST_F(core_runtime, core_performWithDelayOfZeroFiresNextFrameAndRefusesNoFunction) {
    int fired = 0;
    core::performWithDelay([&] { ++fired; }, 0);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);

    CapturedLines out;
    // A null function yields an empty optional and a printed trace. The count of 0 below also
    // shows that the timer fired above has left the scheduler; load() was not called, so no frame
    // tick is counted.
    EXPECT_FALSE(core::performWithDelay(nullptr, 1));
    EXPECT_TRUE(out.contains("stack traceback:"));
    EXPECT_EQ(platform::engine::Director::instance().scheduler().size(), 0u);
}

TEST_F(core_runtime, core_loadTicksTheHostEveryFrameOnlyForTheClient) {
    core::setIsClient(false);
    core::load();
    frames(2);
    EXPECT_EQ(host().ticks, 0);
    // reset() comes between the two loads, and the flag is set before the second one, since load()
    // decides by it whether the host is ticked.
    core::reset();
    core::setIsClient(true);
    core::load();
    frames(3);
    EXPECT_EQ(host().ticks, 3);
    EXPECT_NEAR(host().tickedSeconds, 3.0 / 60.0, 1e-9);
}

// ---- Synced clock ----

TEST_F(core_runtime, core_syncTimeKeepsTheServerOffsetWithItsFraction) {
    EXPECT_EQ(core::timeDiff(), 0);
    const double local = core::localTime();
    // The server's time arrives in milliseconds. (local + 100) * 1000 + 250 is local + 100.25 in
    // seconds, so the kept offset is 100.25 and the quarter second is not cut off.
    core::onSyncTime((local + 100) * 1000 + 250);
    EXPECT_DOUBLE_EQ(core::timeDiff(), 100.25);
    // Comparable this closely only because the clock stands still until advance() moves it.
    EXPECT_DOUBLE_EQ(core::getSyncedTime(), local + 100.25);
    advance(2);  // between heartbeats it follows the local clock
    EXPECT_DOUBLE_EQ(core::getSyncedTime(), core::localTime() + 100.25);
}

TEST_F(core_runtime, core_getDiffTimeGivesTheLargestWholeUnit) {
    struct Case {
        double distance;
        std::string text;
    };
    // Limits are 86,400, 3,600 and 60 seconds, and the count is cut, not rounded: 86,399 / 3,600
    // is 23.99 and gives 23 hours, 3,599 / 60 is 59.98 and gives 59 minutes.
    const std::vector<Case> cases = {
        {90'000, "1天"}, {86'400, "1天"}, {86'399, "23小时"}, {3'600, "1小时"}, {3'599, "59分"},
        {60, "1分"},     {59, "59秒"},    {0, "0秒"},         {59.9, "59秒"},
    };
    const double now = core::getSyncedTime();
    for (const Case& c : cases) {
        // The sign of the distance is ignored: past and future give the same text. With a second
        // argument, that time replaces the synced now.
        EXPECT_EQ(core::getDiffTime(now - c.distance), c.text) << c.distance << " in the past";
        EXPECT_EQ(core::getDiffTime(now + c.distance), c.text) << c.distance << " ahead";
        EXPECT_EQ(core::getDiffTime(1000 + c.distance, 1000), c.text) << c.distance;
    }
}

TEST_F(core_runtime, core_dayFunctionsFollowTheLocalCalendar) {
    // Zero is returned as it is, whatever the time zone, not moved to a local midnight.
    EXPECT_EQ(core::timeToDayStart(0), 0);
    const double now = core::getSyncedTime();
    const double start = core::timeToDayStart(now);
    const std::time_t startTime = static_cast<std::time_t>(start);
    std::tm parts{};
    localtime_r(&startTime, &parts);
    EXPECT_EQ(parts.tm_hour, 0);
    EXPECT_EQ(parts.tm_min, 0);
    EXPECT_EQ(parts.tm_sec, 0);
    EXPECT_LE(start, now);
    // A day on which clocks are set back lasts 25 hours, so the upper bound allows 3,600 seconds
    // more than a usual day.
    EXPECT_GT(start + 86'400 + 3'600, now);

    EXPECT_TRUE(core::isToday(now));
    EXPECT_TRUE(core::isToday(start));
    EXPECT_FALSE(core::isToday(start - 1));
    EXPECT_FALSE(core::isToday(now - 366 * 86'400.0));  // same day of another year
}

// ---- Photo receiver, background, restart ----

TEST_F(core_runtime, core_photoGoesOnceToTheLastReceiver) {
    core::load();
    int first = 0;
    std::vector<Json> second;
    // One slot holds the receiver: the second registration pushes out the first, and the first
    // photo empties the slot, so the photo numbered 8 reaches nobody.
    core::setTakePhotoFuncCallBack([&](const Json&) { ++first; });
    core::setTakePhotoFuncCallBack([&](const Json& record) { second.push_back(record); });
    CapturedLines out;
    core::L_onRPC(R"({"functionName":"onTakePhoto","parameters":[7,"/tmp/p.jpg"]})", platform::host::Origin::host);
    core::L_onRPC(R"({"functionName":"onTakePhoto","parameters":[8,"/tmp/q.jpg"]})", platform::host::Origin::host);
    EXPECT_EQ(first, 0);
    ASSERT_EQ(second.size(), 1u);
    // The receiver gets the path alone in a record; the leading 7 is printed but not passed on.
    EXPECT_EQ(second[0], (Json{{"fullPath", "/tmp/p.jpg"}}));
    EXPECT_TRUE(out.contains("onTakePhoto\t7\t/tmp/p.jpg"));
    EXPECT_TRUE(out.contains("callBack"));
}

TEST_F(core_runtime, core_restartAsksThePlatform) {
    platform::host::setPlatformName("Android");
    core::__RESTART();
    ASSERT_EQ(platform::host::bridgeCalls().size(), 1u);
    EXPECT_EQ(platform::host::bridgeCalls()[0].methodName, "restartGame");
    EXPECT_EQ(platform::host::bridgeCalls()[0].className, "cc/quilmarch/tavo/mainActivity");

    // iOS: the URL scheme comes back through the bridge's callback, then the restart page opens.
    platform::host::resetBridges();
    platform::host::setPlatformName("IOS");
    core::setRestartUrl("https://restart.example/page");
    core::__RESTART();
    ASSERT_EQ(platform::host::bridgeCalls().size(), 1u);
    EXPECT_EQ(platform::host::bridgeCalls()[0].methodName, "getURLSchemes");
    // Copied out of the list because answering it adds another call to that list.
    const platform::host::BridgeCallback answer = platform::host::bridgeCalls()[0].callback;
    ASSERT_TRUE(answer);
    answer(Json{{"appUrl", "tavo"}});
    ASSERT_EQ(platform::host::bridgeCalls().size(), 2u);
    EXPECT_EQ(platform::host::bridgeCalls()[1].methodName, "openUrlWithSafari");
    EXPECT_EQ(platform::host::bridgeCalls()[1].args,
              (Json{{"url", "https://restart.example/page?appUrl=tavo://"}}));
    EXPECT_EQ(core::appUrl(), "tavo");
    EXPECT_EQ(host().exits, 1);

    platform::host::resetBridges();
    platform::host::setPlatformName("Windows");
    core::__RESTART();
    EXPECT_TRUE(platform::host::bridgeCalls().empty());
    // The count has not moved since the iOS part, so a Windows restart neither calls a bridge nor
    // exits.
    EXPECT_EQ(host().exits, 1);
}

// ---- Remote calls: sending ----

TEST_F(core_runtime, core_callLeavesOutParametersWhenNoArgumentHasAValue) {
    CapturedLines out;
    core::call("syncTime");
    EXPECT_EQ(lastSent(), (Json{{"functionName", "syncTime"}}));
    core::call("syncTime", std::nullopt);
    EXPECT_EQ(lastSent(), (Json{{"functionName", "syncTime"}}));
    core::call("syncTime", std::optional<int>(), std::nullopt);
    EXPECT_EQ(lastSent(), (Json{{"functionName", "syncTime"}}));
    EXPECT_EQ(host().sent.back().mode, 0);
    EXPECT_TRUE(out.contains("Client : syncTime"));
}

TEST_F(core_runtime, core_callSendsArgumentsInOrderWithInnerAbsentValuesAsNull) {
    // Six arguments become five: the absent one between two values turns into null to hold its
    // place, while the absent one at the end is dropped.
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
    EXPECT_EQ(Json::parse(host().sent[0].text),
              Json::parse(R"({"functionName":"endPveBattle","parameters":[{"win":1}]})"));
}

// ---- Remote calls: receiving ----

TEST_F(core_runtime, core_emptyParametersCallTheHandlerWithNoArguments) {
    auto& calls = record("onPing");
    CapturedLines out;
    // An empty list is a valid call with no arguments, unlike a missing "parameters" key, which is
    // refused.
    core::L_onRPC(R"({"functionName":"onPing","parameters":[]})");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].empty());
    EXPECT_TRUE(out.contains("Server : onPing\tparametersNum:0"));
}

TEST_F(core_runtime, core_nullArgumentsKeepTheirPlaces) {
    auto& calls = record("onData");
    // Trailing nulls are kept here, unlike on the sending side, and "parameters" may stand before
    // "functionName".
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
    // Without an origin argument the message counts as coming from the server.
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
    // Deep nesting is refused wherever it stands: the first message has it under an unrelated key,
    // the second in the parameters. The third holds 2^64 - 1, above the largest signed 64-bit
    // number, and the fourth breaks off inside its parameters.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const std::vector<std::string> bad = {
        R"({"x":)" + deep + R"(,"functionName":"onSyncTime","parameters":[1]})",
        R"({"functionName":"onSyncTime","parameters":[)" + deep + "]}",
        R"({"functionName":"onSyncTime","parameters":[18446744073709551615]})",
        R"({"functionName":"onSyncTime","parameters":["SECRET-TOKEN")",
    };
    for (const std::string& text : bad) {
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
        CapturedLines out;
        core::L_onRPC(text);
        EXPECT_TRUE(out.contains("ERROR: ")) << text;
        EXPECT_TRUE(out.contains(std::string(40, '-'))) << text;
        // A good message follows each bad one, so seven bad ones leave exactly seven calls. Two of
        // the bad ones also name onNext; if its handler ran for them, the count would be higher.
        core::L_onRPC(R"({"functionName":"onNext","parameters":[1]})");
    }
    EXPECT_EQ(calls.size(), bad.size());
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

// ---- Registry ----

TEST_F(core_runtime, core_secondHandlerReplacesTheFirst) {
    int first = 0;
    int second = 0;
    core::regListner("onX", [&](const std::vector<Json>&) { ++first; });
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
        // The entry is overwritten while its own function is still running, so the running call
        // must finish on the old function and the new one starts with the next message.
        core::regListner("onX", [&](const std::vector<Json>&) { seen.push_back(2); });
    });
    core::L_onRPC(R"({"functionName":"onX","parameters":[]})");
    core::L_onRPC(R"({"functionName":"onX","parameters":[]})");
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(core_runtime, core_withoutIsClientNothingRegistersAndNothingPrints) {
    core::setIsClient(false);
    CapturedLines out;
    core::regListner("onX", [](const std::vector<Json>&) {});
    core::load();
    EXPECT_TRUE(out.lines().empty());
    EXPECT_EQ(core::listenerCount(), 0u);
    core::L_onRPC(R"({"functionName":"onX","parameters":[]})");
    // Receiving still works with the flag off; the message finds no handler because the earlier
    // registration was ignored.
    EXPECT_TRUE(out.contains("onX not register"));

    core::setIsClient(true);
    core::regListner("onX", [](const std::vector<Json>&) {});
    core::setIsClient(false);
    core::unRegListener("onX");  // does nothing without isClient either
    EXPECT_TRUE(core::hasListener("onX"));
}

TEST_F(core_runtime, core_regListnerPrintsAndUnRegListenerRemoves) {
    CapturedLines out;
    core::regListner("onX", [](const std::vector<Json>&) {});
    EXPECT_TRUE(out.contains("regListner\tonX\tfunction"));
    core::unRegListener("onX");
    EXPECT_FALSE(core::hasListener("onX"));

    out.clear();
    core::regListner("onY", nullptr);  // a programming error: printed, nothing stored
    EXPECT_TRUE(out.contains("ERROR: "));
    EXPECT_FALSE(core::hasListener("onY"));
}

TEST_F(core_runtime, core_coreHandlersRegisteredAtLoad) {
    core::load();
    for (const char* name : {"onRemuseFormBackground", "onTakePhoto", "onSyncTime"}) {
        EXPECT_TRUE(core::hasListener(name)) << name;
    }
    CapturedLines out;
    core::L_onRPC(R"({"functionName":"onRemuseFormBackground","parameters":[]})", platform::host::Origin::host);
    EXPECT_TRUE(out.contains("onRemuseFormBackground"));
    // A text in place of the time leaves the offset at its starting 0.
    core::L_onRPC(R"({"functionName":"onSyncTime","parameters":["soon"]})");  // not a number
    EXPECT_EQ(core::timeDiff(), 0);
    // The cast drops any part of a millisecond, and the check below is nearly exact: a local time
    // of 1000.0004 would send 1005000 and give 4.9996. The test therefore needs a clock without
    // such a remainder.
    core::L_onRPC(R"({"functionName":"onSyncTime","parameters":[)" +
                  std::to_string(static_cast<std::int64_t>(core::localTime() * 1000 + 5000)) +
                  "]}");
    EXPECT_DOUBLE_EQ(core::timeDiff(), 5);
}

}  // namespace
