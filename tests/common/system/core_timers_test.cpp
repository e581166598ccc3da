// The core's timers: repeating and one-shot timers, a timer that throws, the host's frame tick.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "common/system/core.h"
#include "common/system/core_fixture.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"

namespace core = common::system::core;
using platform::engine::CapturedLines;
using core_test::core_runtime;

namespace {

// ---- Timers ----

TEST_F(core_runtime, core_throwingTimerKeepsFiringAndOthersRun) {
    core::load();
    int throwing = 0;
    int quiet = 0;
    // Registered before the quiet timer. If the exception broke off the frame or removed a timer,
    // one of the counts would stay below 5.
    core::schedule(
        [&](double) {
            ++throwing;
            throw std::runtime_error("timer failed");
        },
        0);
    core::schedule([&](double) { ++quiet; }, 0);
    // The capture opens after load() and the registrations, so it holds just what the five frames
    // print.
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
    // The handle is what removes the timer: three frames before unSchedule are counted, three
    // after it are not, and 3 * 1/60 s gives 0.05.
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
    EXPECT_NEAR(sum, 3.0 / 60.0, 1e-9);
}

TEST_F(core_runtime, core_performWithDelayFiresOnceAndCanBeCancelled) {
    int fired = 0;
    int cancelled = 0;
    int rescheduled = 0;
    auto handle = core::performWithDelay([&] { ++fired; }, 0.5);
    auto cancel = core::performWithDelay([&] { ++cancelled; }, 0.5);
    ASSERT_TRUE(handle && cancel);
    // This timer has the same 0.5 delay as the first, so advance(2) would fire both; its counter
    // stays 0 because it is removed in time.
    core::unSchedule(*cancel);
    // One that fires is gone before its function runs, so it may schedule a new one.
    std::optional<core::TimerHandle> self;
    self = core::performWithDelay(
        [&] {
            // *self may be read here because the function runs in advance(), after the assignment.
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
    // Refusal means an empty optional and nothing left in the scheduler.
    EXPECT_FALSE(core::performWithDelay(nullptr, 1));
    EXPECT_TRUE(out.contains("stack traceback:"));
    EXPECT_EQ(platform::engine::Director::instance().scheduler().size(), 0u);
}

TEST_F(core_runtime, core_loadTicksTheHostEveryFrameOnlyForTheClient) {
    core::setIsClient(false);
    core::load();
    frames(2);
    EXPECT_EQ(host().ticks, 0);
    // The second load follows a reset(), with the flag set again before it; three ticks of 1/60 s
    // give 0.05.
    core::reset();
    core::setIsClient(true);
    core::load();
    frames(3);
    EXPECT_EQ(host().ticks, 3);
    EXPECT_NEAR(host().tickedSeconds, 3.0 / 60.0, 1e-9);
}

}  // namespace
