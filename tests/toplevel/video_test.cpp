/*
 * Checks when a stream really plays: not on the desktop, not without a stream id, and off wifi
 * only after the player agrees. Each test sets the platform name, calls playVideo and reads the
 * result from the video module's state. That state and the network type are global, so the fixture
 * sets them before and after each test.
 */
#include "video.h"

#include <gtest/gtest.h>

#include "platform/host/host.h"
#include "support/fresh_platform.h"
#include "updateManager.h"

namespace {

class VideoTest : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        video::reset();
        // With 2 playback starts without a question; the off-wifi test sets 1 to get one.
        updateManager::globals().NETWORK_TYPE = 2;
        video::setVideoURI("rtmp://live/");
    }
    void TearDown() override {
        video::reset();
        updateManager::globals().NETWORK_TYPE = 2;
        FreshPlatform::TearDown();
    }
};
using video_playback = VideoTest;

// Playing is skipped without an error, and stopping when nothing runs must be harmless too.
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
    // The address is the URI, the stream id and the suffix joined as they are, so the URI needs
    // its trailing slash.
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
    updateManager::globals().NETWORK_TYPE = 1;
    int asked = 0;
    std::function<void()> proceed;
    video::setAskContinue([&](const std::string& text, std::function<void()> go) {
        EXPECT_EQ(text, "当前不在wifi网络下，是否继续播放？");
        ++asked;
        // The continuation is kept and not run, which lets the test see that nothing plays until
        // the player agrees.
        proceed = std::move(go);
    });
    video::playVideo("s1", "");
    EXPECT_FALSE(video::getVideoPlaying());
    proceed();
    EXPECT_TRUE(video::getVideoPlaying());
    // The agreement is remembered: the second stream starts at once and the question count stays
    // at 1.
    video::playVideo("s2", "");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(video::state().playingAddress, "rtmp://live/s2");
}

}  // namespace
