/*
 * Drives asynchronous armature loads and the host's clock on the fake backend by stepping frames
 * by hand. A load is asked for through the armature registry or directly with C_LoadAnimAsync, its
 * callback writes to a local counter or list, and the test compares that record before and after
 * frames(n). With holdAsyncLoads set, frames no longer finish loads and completeAsyncLoads(n) does
 * it instead. The clock test shares only the fresh platform set up for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/armature.h"
#include "platform/engine/director.h"
#include "platform/host/fake_backend.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform;

class host_animLoad : public support::FreshPlatform {};
class host_clock : public support::FreshPlatform {};

TEST_F(host_animLoad, aLoadCompletesOnALaterFrameOnceWithTheArmatureRegistered) {
    int done = 0;
    bool registeredWhenDone = false;
    engine::armatureRegistry().addArmatureFileInfoAsync("Anim/gold/gold.ExportJson", [&] {
        ++done;
        // Sampled inside the callback, so it shows that the armature is registered before the
        // completion runs; a check after the frame could not tell the order.
        registeredWhenDone = engine::armatureRegistry().isRegistered("gold");
    });
    EXPECT_EQ(done, 0) << "nothing completes inside the call";
    EXPECT_FALSE(engine::armatureRegistry().isRegistered("gold"));
    EXPECT_EQ(host().animLoads, std::vector<std::string>{"Anim/gold/gold.ExportJson"});
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(registeredWhenDone);
    // Further frames must not run the same callback again.
    frames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(host_animLoad, aLoadStartedByACompletionWaitsForTheNextFrame) {
    std::vector<std::string> order;
    host::C_LoadAnimAsync("Anim/a/a.ExportJson", [&] {
        order.push_back("a");
        // Asked for while the first completion is running. The frame that finishes "a" must not
        // also finish "b", so the list grows by one entry per frame.
        host::C_LoadAnimAsync("Anim/b/b.ExportJson", [&] { order.push_back("b"); });
    });
    frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"a"});
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(host_animLoad, heldLoadsCompleteOnlyWhenTheTestSaysInTheOrderAsked) {
    host().holdAsyncLoads = true;
    std::vector<std::string> order;
    for (const char* name : {"a", "b", "c"}) {
        host::C_LoadAnimAsync(std::string("Anim/") + name + "/" + name + ".ExportJson",
                              [&order, name] { order.push_back(name); });
    }
    frames(10);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(host().heldAsyncLoads(), 3u);
    // Of three held loads this finishes the two oldest and returns 2. Asking for 5 then finishes
    // the one left and returns 1, and with nothing held the result is 0.
    EXPECT_EQ(host().completeAsyncLoads(2), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(engine::armatureRegistry().isRegistered("b"));
    EXPECT_FALSE(engine::armatureRegistry().isRegistered("c"));
    EXPECT_EQ(host().completeAsyncLoads(5), 1u);
    EXPECT_EQ(order.back(), "c");
    EXPECT_EQ(host().completeAsyncLoads(1), 0u);
}

TEST_F(host_animLoad, aPathThatDoesNotRegisterStillCompletesOnce) {
    int done = 0;
    // The callback takes no argument, so a completion says nothing about success; a caller that
    // needs the armature has to ask the registry.
    host::C_LoadAnimAsync("Anim/broken", [&] { ++done; });
    frames(3);
    EXPECT_EQ(done, 1);
}

TEST_F(host_clock, theClockMovesWithTheFramesAndIgnoresTheTimeScale) {
    const double start = host::C_CLOCK();
    // If the clock followed the scheduler's scale, advancing by 2 at 0.25 would move it by 0.5;
    // the test expects the full 2.
    engine::Director::instance().scheduler().setTimeScale(0.25);
    advance(2);
    EXPECT_NEAR(host::C_CLOCK() - start, 2, 1e-9);
}

}  // namespace
