#include "client/video.h"

#include <gtest/gtest.h>

#include "client/globals.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"
#include "support/popup_recorder.h"

namespace {

class VideoTest : public support::FreshPlatform {
protected:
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
    globals::state().NETWORK_TYPE = 1;
    video::playVideo("s1", "");
    EXPECT_FALSE(video::getVideoPlaying());
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "当前不在wifi网络下，是否继续播放？");
    // OK plays; the cancel button only closes the box.
    ASSERT_TRUE(seen.messages[0].box.cancelFunc);
    seen.messages[0].box.cancelFunc();
    EXPECT_FALSE(video::getVideoPlaying());
    seen.messages[0].box.okFunc();
    EXPECT_TRUE(video::getVideoPlaying());
    video::playVideo("s2", "");
    EXPECT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(video::state().playingAddress, "rtmp://live/s2");
}

}  // namespace
