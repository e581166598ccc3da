// The "others" handler of the live stream in the room: playback and the music volume.
#include "handler/others.h"

#include <gtest/gtest.h>

#include <string>

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "handler/othersFixture.h"
#include "logic/video.h"
#include "platform/engine/console.h"
#include "scene/chat.h"
#include "support/video_view.h"

namespace {

using namespace othersTest;

// ---- Live stream ----

class StreamTest : public OthersTest {
protected:
    // The base set-up comes first, then the player name, address prefix and volume are set before
    // the room is entered, so the room opens with them in place. Recording starts last.
    void SetUp() override {
        OthersTest::SetUp();
        platform::host::setPlatformName("IOS");  // the phone builds have the video player
        video::setVideoURI("rtmp://live/");
        deploy::state().musicVolume = 0.7;
        enterRoom();
        record({"ON_STREAM_MESSAGE"});
    }
    // The stream message travels as one text argument, not as an object, which is why the events
    // below show it quoted and escaped.
    void stream(const std::string& text) { others::onStreamMessage({text}); }
};
using others_stream = StreamTest;

TEST_F(others_stream, liveAnchorStartsPlaybackAndSilencesTheMusic) {
    stream(R"({"type": 1, "streamId": "s1"})");
    EXPECT_TRUE(video::getVideoPlaying());
    // The played address is the prefix from SetUp with the stream id put behind it.
    EXPECT_EQ(support::lastPlayedAddress(), "rtmp://live/s1");
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0);
    EXPECT_EQ(events, std::vector<std::string>{
                          R"(ON_STREAM_MESSAGE "{\"type\": 1, \"streamId\": \"s1\"}")"});
}

TEST_F(others_stream, liveAnchorWhilePlayingOnlyUpdatesTheStream) {
    stream(R"({"type": 1, "streamId": "s1"})");
    // 0.3 is neither the silenced 0 nor the configured 0.7, so silencing again or restoring would
    // both be noticed.
    AudioEngine::setMusicVolume(0.3);
    // The type as the text "1" counts as live too. The id changes to s2, but the address already
    // playing stays s1.
    stream(R"({"type": "1", "streamId": "s2"})");
    EXPECT_EQ(video::getVideoRealID(), "s2");
    EXPECT_EQ(support::lastPlayedAddress(), "rtmp://live/s1");
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0.3);
}

TEST_F(others_stream, anchorOffStopsPlaybackAndRestoresTheMusicVolume) {
    stream(R"({"type": 1, "streamId": "s1"})");
    // The end message carries no stream id. The stored id is cleared and the volume returns to the
    // configured 0.7.
    stream(R"({"type": 0})");
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_EQ(video::getVideoRealID(), std::nullopt);
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0.7);
}

// The handler silences nothing it cannot play; the open room's switches set the music, and the
// end of the stream gives it back.
TEST_F(others_stream, liveAnchorWithoutAVideoPlayerPlaysNothingAndTheMusicComesBack) {
    // Changed after SetUp has entered the room as a phone.
    platform::host::setPlatformName("Windows");
    AudioEngine::setMusicVolume(0.7);
    stream(R"({"type": 1, "streamId": "s1"})");
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_EQ(support::hostCallCount("C_playVideo"), 0);
    // The room's own state counts the anchor as live even though the host was never asked to play.
    EXPECT_EQ(scene::chat::state().videoState, 1);
    stream(R"({"type": 0})");
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0.7);
}

TEST_F(others_stream, aStreamIdOfOtherCharactersCountsAsNotLiveAndIsNotPrinted) {
    stream(R"({"type": 1, "streamId": "s1"})");
    ASSERT_TRUE(video::getVideoPlaying());
    // Capturing starts after the first stream, so just the output of the second message is looked
    // at.
    platform::engine::CapturedLines lines;
    // The space and the & make the id unacceptable. The message says live, but it stops the
    // running stream as type 0 would.
    stream(R"({"type": 1, "streamId": "a b&c"})");
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_EQ(video::getVideoRealID(), std::nullopt);
    EXPECT_FALSE(lines.contains("a b&c"));
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0.7);
}

TEST_F(others_stream, streamOutsideTheRoomOrUnreadableLeavesPlaybackAlone) {
    leaveRoom();
    // Outside the room the id is stored and nothing is played.
    stream(R"({"type": 1, "streamId": "s1"})");
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_EQ(video::getVideoRealID(), "s1");  // kept for when the room opens
    enterRoom();
    stream(R"({"type": 1})");  // no id: the one set before plays
    EXPECT_EQ(support::lastPlayedAddress(), "rtmp://live/s1");
    events.clear();
    // A text that can't be parsed is still pushed as an event, while the running stream goes on.
    stream("not json");
    EXPECT_TRUE(video::getVideoPlaying());
    EXPECT_EQ(events, std::vector<std::string>{R"(ON_STREAM_MESSAGE "not json")"});
}

}  // namespace
