// The login reply ends a live playback left from the last connection and gives the music back.
#include <gtest/gtest.h>

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "logic/video.h"
#include "loginFixture.h"
#include "support/video_view.h"

namespace {

class video_login : public loginTest::LoginTest {};

TEST_F(video_login, aLoginStopsThePlaybackAndRestoresTheMusic) {
    platform::host::setPlatformName("IOS");
    deploy::state().musicVolume = 0.6;
    video::setVideoURI("rtmp://m/live/");
    video::playVideo("ab12", "_1");
    AudioEngine::setMusicVolume(0);
    ASSERT_TRUE(video::getVideoPlaying());
    loginWith(existing());
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_EQ(support::hostCallCount("C_stopVideo"), 1);
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0.6);
}

}  // namespace
