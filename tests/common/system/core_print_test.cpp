// The core's print and its error hooks: the printed line, the error hook's lines and log, xpcall
// and the host's error report.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/system/core_fixture.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/bridges.h"

namespace core = common::system::core;
using platform::engine::CapturedLines;
using core_test::core_runtime;

namespace {

// ---- Printing ----

TEST_F(core_runtime, core_printJoinsByTabsWithNilForAbsentValues) {
    // Each call is wrapped in a function because the calls differ in the number and types of their
    // arguments.
    struct Case {
        std::function<void()> print;
        std::string line;
    };
    // Unlike core::call, print keeps an absent value at the end, as "nil". Whole doubles lose
    // their fraction (3.0 gives 3), and no arguments at all still print one empty line.
    const std::vector<Case> cases = {
        {[] { core::print("text", std::nullopt, 3); }, "text\tnil\t3"},
        {[] { core::print("a", std::nullopt); }, "a\tnil"},
        {[] { core::print(); }, ""},
        {[] { core::print(2.5, -7, 1e20, true, false); }, "2.5\t-7\t1e+20\ttrue\tfalse"},
        {[] { core::print(3.0, std::optional<int>(), std::optional<int>(4)); }, "3\tnil\t4"},
        {[] {
             // A JSON null prints as nil and a JSON text without quotes, but inside a list the
             // text keeps them, as the list is printed as JSON.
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
    CapturedLines out;
    // Exactly 10,000 bytes is still printed in full; one byte more is replaced by a line that
    // tells only the length.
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

TEST_F(core_runtime, core_tracebackNamesTheRunningFramesInnermostFirst) {
    // With no frame running, the trace names the main loop.
    EXPECT_EQ(core::traceback(), "stack traceback:\n\t[main loop]");
    const std::string fighter = "fighter 7";
    // A frame can carry a subject and a function that names it instead of a fixed text. It holds
    // only a pointer, so fighter is declared outside the block and outlives the frames.
    const core::TraceFrame::Namer nameOf = [](const void* subject) {
        return *static_cast<const std::string*>(subject);
    };
    {
        const core::TraceFrame message("[message battle]");
        const core::TraceFrame outer(nameOf, &fighter);
        {
            const core::TraceFrame event("[event hit]");
            const core::TraceFrame inner(nameOf, &fighter);
            // The same subject may stand in the chain twice, and each frame gets a line of its
            // own.
            EXPECT_EQ(core::traceback(),
                      "stack traceback:\n\tfighter 7\n\t[event hit]\n\tfighter 7\n\t"
                      "[message battle]");
        }
        // The inner frames' names go with them: the outer ones keep theirs.
        EXPECT_EQ(core::traceback(), "stack traceback:\n\tfighter 7\n\t[message battle]");
    }
    EXPECT_EQ(core::traceback(), "stack traceback:\n\t[main loop]");
}

// A frame that ends while a frame inside it still runs (held by a suspended fighter's thread, say)
// leaves the chain where it is: the others keep their names and the trace never reads it again.
TEST_F(core_runtime, core_aFrameEndingOutOfTurnLeavesTheOthersNamed) {
    // Held in an optional so that the test can end the frame by hand; plain local frames would
    // always end innermost first.
    std::optional<core::TraceFrame> outer;
    outer.emplace("[message battle]");
    {
        const core::TraceFrame middle("[event hit]");
        std::optional<core::TraceFrame> inner;
        inner.emplace("[timer]");
        // The outermost frame goes while two frames inside it still run. The trace then shows
        // those two, and "[main loop]" does not appear until the last of them has ended.
        outer.reset();
        EXPECT_EQ(core::traceback(), "stack traceback:\n\t[timer]\n\t[event hit]");
        inner.reset();
        EXPECT_EQ(core::traceback(), "stack traceback:\n\t[event hit]");
    }
    // The middle frame ended with its block, and the chain is empty again even though the outer
    // frame went out of turn.
    EXPECT_EQ(core::traceback(), "stack traceback:\n\t[main loop]");
}

TEST_F(core_runtime, core_errorHookPrintsBetweenDashedLinesAndLogsOnWindowsOnly) {
    {
        CapturedLines out;
        // This part runs under the fixture's own platform name, where the hook writes to the log;
        // the phones follow at the end.
        core::__G__TRACKBACK__("boom");
        ASSERT_EQ(out.lines().size(), 4u);
        EXPECT_EQ(out.lines()[0], std::string(40, '-'));
        EXPECT_EQ(out.lines()[1], "CLIENT ERROR: boom\n");
        // rfind with position 0 looks only at the start of the line, so this means "begins with";
        // the frames after the heading are left open.
        EXPECT_EQ(out.lines()[2].rfind("stack traceback:", 0), 0u);
        EXPECT_EQ(out.lines()[3], std::string(40, '-'));
    }
    const std::string log = writable + "running.log";
    auto first = platform::engine::readFile(log);
    ASSERT_TRUE(first);
    // An entry opens with a line break and a bracket, and the trace follows right after the
    // closing bracket, so entries stay apart when more are appended.
    EXPECT_EQ(first->rfind("\n[", 0), 0u);
    EXPECT_NE(first->find("]stack traceback:"), std::string::npos);
    EXPECT_EQ(first->find("boom"), std::string::npos);  // the message stays on the console

    core::__G__TRACKBACK__("again");  // appended, never truncated
    auto second = platform::engine::readFile(log);
    ASSERT_TRUE(second);
    // The first entry must still stand unchanged at the front; the greater size below shows that a
    // second one follows it.
    EXPECT_EQ(second->substr(0, first->size()), *first);
    EXPECT_GT(second->size(), first->size());

    for (const char* phone : {"IOS", "Android"}) {
        platform::host::setPlatformName(phone);
        core::__G__TRACKBACK__("on a phone");
        // Compared with the log as it stood before the phones: any appended byte, or a missing
        // file, would make the two differ.
        EXPECT_EQ(platform::engine::readFile(log), second) << phone;
    }
}

TEST_F(core_runtime, core_errorHookNeverCallsTheStoredReporter) {
    int reported = 0;
    // Storing a reporter must not route errors to it. Both ways into the hook are tried: the
    // direct call, and xpcall without a handler of its own.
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
    // The exception stops inside xpcall, and the handler gets its what() text.
    core::xpcall([] { throw std::runtime_error("bad value"); },
                 [&](const std::string& message) {
                     seen = message;
                     failed = true;
                 });
    EXPECT_TRUE(failed);
    EXPECT_EQ(seen, "bad value");
    EXPECT_TRUE(out.lines().empty());  // a handler of its own replaces the hook

    // A thrown std::string is no std::exception, yet its text still reaches the hook, which steps
    // in because no handler is given.
    core::xpcall([] { throw std::string("thrown text"); });
    EXPECT_TRUE(out.contains("CLIENT ERROR: thrown text"));
}

TEST_F(core_runtime, core_hostErrorReportPrintsFourLinesLedByTheSeverity) {
    CapturedLines out;
    // No severity has been set yet, so the lines are led by "nil".
    core::L_onError("lost");
    ASSERT_EQ(out.lines().size(), 4u);
    EXPECT_EQ(out.lines()[0], "nil\t[Error]" + std::string(39, '+'));
    EXPECT_EQ(out.lines()[1], "nil\tlost");
    // The closing line uses dashes where the opening one uses plus signs, and carries a line break
    // of its own at its end.
    EXPECT_EQ(out.lines()[3], "nil\t[Error]" + std::string(39, '-') + "\n");
    // Emptied so that index 1 below belongs to the second report.
    out.clear();
    core::setERROR("3");
    core::L_onError("lost");
    EXPECT_EQ(out.lines()[1], "3\tlost");
}

}  // namespace
