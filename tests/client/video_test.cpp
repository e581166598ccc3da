/*
 * Checks when a video stream starts, which address it gets and how its window is placed. Tests set
 * the platform, call the video functions and read the shared playback state, the recorded bridge
 * calls and the popups kept by the fixture. Starting depends on a phone platform, a known stream
 * id and, off wifi, the user's consent.
 */
#include "client/video.h"

#include <gtest/gtest.h>

#include "client/globals.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"
#include "support/popup_recorder.h"

namespace {

class VideoTest : public support::FreshPlatform {
protected:
    // The recorder and the stream base are set after the base class has prepared a fresh platform.
    // Boxes opened by the client then land in seen, where a test can press their buttons.
    void SetUp() override {
        FreshPlatform::SetUp();
        support::recordPopups(seen);
        video::setVideoURI("rtmp://live/");
    }
    support::PopupRecord seen;
};
using video_playback = VideoTest;

TEST_F(video_playback, desktopBuildPlaysNothing) {
    platform::host::setPlatformName("Windows");
    video::playVideo("s1", "");
    EXPECT_FALSE(video::getVideoPlaying());
    video::stopVideo();  // never fails
}

TEST_F(video_playback, phonePlaysTheStreamAddressAndStops) {
    platform::host::setPlatformName("Android");
    video::playVideo(std::nullopt, "");
    EXPECT_FALSE(video::getVideoPlaying());  // no stream id yet
    video::playVideo("s1", ".flv");
    EXPECT_TRUE(video::getVideoPlaying());
    // The address is the base, the stream id and the suffix joined as they are, so the base has to
    // bring its own final slash.
    EXPECT_EQ(video::state().playingAddress, "rtmp://live/s1.flv");
    EXPECT_EQ(video::getVideoRealID(), "s1");
    video::playVideo("s2", "");  // stops the running one first
    EXPECT_EQ(video::state().playingAddress, "rtmp://live/s2");
    video::stopVideo();
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_EQ(video::getVideoRealID(), "s2");  // stopping keeps the stream id
}

TEST_F(video_playback, offWifiAsksOnceBeforePlaying) {
    platform::host::setPlatformName("IOS");
    // With this value the player treats the phone as being off wifi and asks first.
    globals::state().NETWORK_TYPE = 1;
    video::playVideo("s1", "");
    EXPECT_FALSE(video::getVideoPlaying());
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "当前不在wifi网络下，是否继续播放？");
    // OK plays; the cancel button only closes the box.
    ASSERT_TRUE(seen.messages[0].box.cancelFunc);
    // Cancel is pressed before OK on the same box to show that cancelling alone starts nothing. OK
    // then still plays s1.
    seen.messages[0].box.cancelFunc();
    EXPECT_FALSE(video::getVideoPlaying());
    seen.messages[0].box.okFunc();
    EXPECT_TRUE(video::getVideoPlaying());
    // The consent carries over to the next stream: s2 starts at once and the number of boxes stays
    // at one.
    video::playVideo("s2", "");
    EXPECT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(video::state().playingAddress, "rtmp://live/s2");
}

TEST_F(video_playback, theWindowIsPlacedThroughTheRunningPhonesBridgeOnly) {
    // Returns the calls recorded since its last use and clears them, so each check sees only the
    // platform just set.
    const auto placed = [] {
        std::vector<std::string> calls;
        for (const auto& call : platform::host::bridgeCalls())
            calls.push_back(call.platform + " " + call.methodName + " " + call.args.dump());
        platform::host::clearBridgeCalls();
        return calls;
    };
    platform::host::setPlatformName("Windows");
    video::setVideoSize(92, 230, 446, 333);
    EXPECT_TRUE(placed().empty());
    platform::host::setPlatformName("Android");
    video::setVideoSize(92, 230, 446, 333);
    EXPECT_EQ(placed(), (std::vector<std::string>{
                            R"(Android setVideoSize ["92","230","446","333"])"}));
    platform::host::setPlatformName("IOS");
    // iOS receives numbers under field names, while Android above receives texts in a fixed order.
    video::setVideoSize2(92, 172, 222, 145);
    EXPECT_EQ(placed(), (std::vector<std::string>{
                            R"(IOS setVideoSize2 {"x":92,"y":172,"width":222,"height":145})"}));
}

TEST_F(video_playback, aPlaybackKeepsItsHooksAndZOrderUntilStopped) {
    platform::host::setPlatformName("Android");
    int calls = 0;
    // The hook is stored with the playback, but neither playing nor stopping may run it, so calls
    // stays 0. Stopping drops both the hook and the z-order.
    video::playVideo("s1", "", {[&] { ++calls; }, {}, {}}, 1);
    EXPECT_EQ(video::state().playingAddress, "rtmp://live/s1");
    EXPECT_TRUE(video::state().hooks.succ);
    EXPECT_EQ(video::state().zorder, 1);
    video::stopVideo();
    EXPECT_FALSE(video::state().hooks.succ);
    EXPECT_FALSE(video::state().zorder);
    EXPECT_EQ(calls, 0);
    // A local file plays by its path alone.
    video::setVideoNative(true);
    // In native mode the stream base and the given .flv suffix are both left out of the address.
    video::playVideo("intro/a.mp4", ".flv", {}, std::nullopt);
    EXPECT_EQ(video::state().playingAddress, "intro/a.mp4");
}

}  // namespace
