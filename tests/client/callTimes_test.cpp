/*
 * Checks that recorded sounds and bridge calls carry the host clock of the moment they were made.
 * Two pairs of calls are made half a second apart and the records are read only afterwards, so a
 * time taken on reading would fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/AudioEngine.h"
#include "client/bridge.h"
#include "platform/engine/audio.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

namespace host = platform::host;
namespace player = platform::engine::audio;

class callTimes_record : public support::FreshPlatform {};

TEST_F(callTimes_record, soundsAndBridgeCallsCarryTheHostClockOfTheirCall) {
    struct Case {
        std::string platformName;
        std::vector<std::string> bridged;
    };
    const std::vector<Case> cases = {
        {"IOS", {"IOS clearColor", "IOS clearColor"}},
        {"Android", {"Android clearColor", "Android clearColor"}},
        {"Windows", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platformName);
        host::resetBridges();
        player::reset();
        host::setPlatformName(c.platformName);
        // The clock may already have run during earlier platforms, so times are compared as
        // distances from this start: about 0 for the first pair and 0.5 for the second.
        const double start = host::C_CLOCK();
        bridge::clearColor();
        AudioEngine::playEffect("system_01");
        advance(0.5);
        bridge::clearColor();
        AudioEngine::playEffect("system_02");

        std::vector<std::string> bridged;
        for (const host::BridgeCall& call : host::bridgeCalls())
            bridged.push_back(call.platform + " " + call.methodName);
        EXPECT_EQ(bridged, c.bridged);
        // Windows records no bridge calls, so the indexed checks are skipped there. Its two sounds
        // are still recorded and timed below.
        if (bridged.size() == 2) {
            EXPECT_NEAR(host::bridgeCalls()[0].time - start, 0, 1e-9);
            EXPECT_NEAR(host::bridgeCalls()[1].time - start, 0.5, 1e-9);
        }
        const player::Player& played = player::player();
        ASSERT_EQ(played.calls.size(), 2u);
        ASSERT_EQ(played.callTimes.size(), 2u);
        EXPECT_NEAR(played.callTimes[0] - start, 0, 1e-9);
        EXPECT_NEAR(played.callTimes[1] - start, 0.5, 1e-9);
    }
}

}  // namespace
