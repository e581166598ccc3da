/*
 * Checks the timers by stepping the Director's clock by hand, so no real time passes. Entries are
 * added to its scheduler, frames are run, and the recorded calls are compared. Entries may add or
 * remove others while a frame is running, and one that throws must not stop the rest.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/engine/director.h"
#include "platform/engine/errorhook.h"
#include "support/fresh_platform.h"

namespace {

using platform::engine::Director;
using platform::engine::TimerHandle;

class scheduler_entries : public support::FreshPlatform {
protected:
    platform::engine::Scheduler& timers() { return Director::instance().scheduler(); }
};

TEST_F(scheduler_entries, repeatingEntryFiresAtItsIntervalWithTheElapsedTime) {
    std::vector<double> calls;
    timers().schedule([&](double elapsed) { calls.push_back(elapsed); }, 0.5);
    // Ten steps of 0.125 make 1.25 seconds, so the entry fires at 0.5 and 1.0 and the last 0.25 is
    // not enough for a third call. Since 0.125 is exact in binary, the sums hit the interval
    // exactly.
    for (int i = 0; i < 10; ++i) Director::instance().step(0.125);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(calls[0], 0.5);
    EXPECT_DOUBLE_EQ(calls[1], 0.5);
}

TEST_F(scheduler_entries, intervalZeroFiresEveryFrame) {
    std::vector<double> calls;
    timers().schedule([&](double elapsed) { calls.push_back(elapsed); }, 0);
    Director::instance().step(0.02);
    Director::instance().step(0.03);
    Director::instance().step(0.01);
    // With no interval, the elapsed time passed on is the length of the frame itself.
    EXPECT_EQ(calls, (std::vector<double>{0.02, 0.03, 0.01}));
}

TEST_F(scheduler_entries, cancelledOneShotNeverFires) {
    int fired = 0;
    const TimerHandle handle = timers().scheduleOnce([&] { ++fired; }, 0.2);
    advance(0.1);
    // Cancelled halfway to its 0.2 seconds; the long advance after it would have fired it.
    timers().unschedule(handle);
    advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timers().isScheduled(handle));
}

TEST_F(scheduler_entries, oneShotIsGoneBeforeItRunsAndMayScheduleAnother) {
    std::vector<int> order;
    // Declared ahead so that the callback can capture it by reference and read the handle when it
    // runs, after the assignment.
    TimerHandle first = 0;
    first = timers().scheduleOnce(
        [&] {
            EXPECT_FALSE(timers().isScheduled(first));
            order.push_back(1);
            // A delay of 0 means the next frame, not the present one, so an entry that keeps
            // rescheduling itself cannot trap a frame in a loop.
            timers().scheduleOnce([&] { order.push_back(2); }, 0);
        },
        0);
    frames(1);
    EXPECT_EQ(order, std::vector<int>{1});
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    frames(5);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(scheduler_entries, errorInRepeatingEntryReachesTheHookAndTheEntryKeepsFiring) {
    std::vector<std::string> errors;
    platform::engine::setErrorHook([&](const std::string& message) { errors.push_back(message); });
    int calls = 0;
    timers().schedule(
        [&](double) {
            ++calls;
            // The running count in the message shows that each call reported its own error.
            throw std::runtime_error("boom " + std::to_string(calls));
        },
        0);
    int other = 0;
    timers().schedule([&](double) { ++other; }, 0);
    frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(other, 3);
    EXPECT_EQ(errors, (std::vector<std::string>{"boom 1", "boom 2", "boom 3"}));
}

TEST_F(scheduler_entries, entryMayRemoveItselfAndTheNextOne) {
    std::vector<char> order;
    TimerHandle a = 0, b = 0;
    a = timers().schedule(
        [&](double) {
            order.push_back('a');
            timers().unschedule(a);
            // Removes an entry that is due later in the same frame. It must be skipped in that
            // frame already, while "c" behind it still gets its turn in both.
            timers().unschedule(b);
        },
        0);
    b = timers().schedule([&](double) { order.push_back('b'); }, 0);
    timers().schedule([&](double) { order.push_back('c'); }, 0);
    frames(2);
    EXPECT_EQ(order, (std::vector<char>{'a', 'c', 'c'}));
}

TEST_F(scheduler_entries, virtualClockMovesWithTheFrames) {
    const double start = Director::instance().now();
    advance(2.5);
    // Compared with a tolerance because the clock adds up many small frame times.
    EXPECT_NEAR(Director::instance().now() - start, 2.5, 1e-9);
}

}  // namespace
