/*
 * Checks the host's three video functions, which exist only on some platforms and do no more here
 * than leave a record of the call. The platform name decides whether they are offered, a test can
 * take one away, and a call to one that is not offered leaves no record. Platform name, removed
 * functions and records are state of the host, so the fixture starts each test with a fresh
 * platform.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/director.h"
#include "platform/host/bridges.h"
#include "platform/host/fake_backend.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform;

class host_video : public support::FreshPlatform {};

// Turns each record into one line, as in "Android :C_stopVideo []". Nothing stands before the
// colon because these calls have no class name.
std::vector<std::string> calls() {
    std::vector<std::string> seen;
    for (const host::BridgeCall& call : host::bridgeCalls()) {
        seen.push_back(call.platform + " " + call.className + ":" + call.methodName + " " +
                       call.args.dump());
    }
    return seen;
}

TEST_F(host_video, eachPlatformOffersAllThreeFunctionsOrNoneAndATestMayRemoveOne) {
    const struct {
        const char* platform;
        bool offered;
    } cases[] = {{"IOS", true}, {"Android", true}, {"Windows", false}, {"MAC", false}};
    for (const auto& c : cases) {
        host::setPlatformName(c.platform);
        for (const char* name : {"C_playVideo", "C_stopVideo", "C_hideVideo"}) {
            EXPECT_EQ(host::offersFunction(name), c.offered) << c.platform << " " << name;
        }
    }
    EXPECT_FALSE(host::offersFunction("C_http")) << "only the video view's may be missing";
    host::setPlatformName("IOS");
    // Removing one function leaves the other two in place, and the removal lasts until
    // host::reset().
    host::removeFunction("C_hideVideo");
    EXPECT_TRUE(host::offersFunction("C_playVideo"));
    EXPECT_FALSE(host::offersFunction("C_hideVideo"));
    host::reset();
    host::setPlatformName("IOS");
    EXPECT_TRUE(host::offersFunction("C_hideVideo")) << "a fresh host has them all again";
}

TEST_F(host_video, theCallsAreRecordedWithPlatformAddressAndClockOnEitherBackend) {
    // The fake backend comes first, as the Linux one stays installed once it is set.
    for (const bool linux : {false, true}) {
        host::clearBridgeCalls();
        if (linux) host::installLinuxBackend();
        host::setPlatformName("Android");
        engine::Director::instance().advance(1.5);
        // Nothing advances the clock between this reading and the calls, so the first record must
        // carry exactly this time.
        const double clock = host::C_CLOCK();
        host::C_playVideo("rtmp://m/live/ab12");
        host::C_hideVideo();
        host::C_stopVideo();
        EXPECT_EQ(calls(), (std::vector<std::string>{
                               R"(Android :C_playVideo ["rtmp://m/live/ab12"])",
                               "Android :C_hideVideo []", "Android :C_stopVideo []"}))
            << (linux ? "Linux" : "fake");
        ASSERT_FALSE(host::bridgeCalls().empty());
        EXPECT_DOUBLE_EQ(host::bridgeCalls()[0].time, clock);
    }
}

TEST_F(host_video, aFunctionTheHostLacksDoesNothing) {
    // Covers both ways of lacking a function: a platform that offers none, and one that has lost
    // just the function called.
    host::setPlatformName("Windows");
    host::C_playVideo("rtmp://m/live/ab12");
    host::C_stopVideo();
    host::setPlatformName("IOS");
    host::removeFunction("C_stopVideo");
    host::C_stopVideo();
    EXPECT_TRUE(host::bridgeCalls().empty());
    EXPECT_EQ(host::pendingEventCount(), 0u) << "the view reports nothing by itself";
}

TEST_F(host_video, theViewsEventsAreTheHostsOwn) {
    for (const char* name : {"onVideoSucc", "onVideoError", "onVideoFinish"}) {
        EXPECT_TRUE(host::isHostEventName(name)) << name;
    }
}

}  // namespace
