/*
 * Drives the audio engine through its music and effect switches, saved volume and sound suffix,
 * then reads what reached the recorded player: flags, file names, live effects and the list of
 * calls. Both the engine and the player keep their state outside the fixture, so it is reset
 * before and after each test. player::reset() clears the player's record alone while the engine
 * keeps its track and pause flag, and tests use it to separate one step's calls from the earlier
 * ones.
 */
#include "client/AudioEngine.h"

#include <gtest/gtest.h>

#include "platform/engine/audio.h"
#include "support/reset_all.h"

namespace {

namespace player = platform::engine::audio;

class AudioEngine_player : public ::testing::Test {
protected:
    void SetUp() override { support::resetAllUnits(); }
    void TearDown() override { support::resetAllUnits(); }
    // The reader holds its own copy of the text, so it stays valid after this call returns. An
    // empty optional means that no volume was saved.
    void saveVolume(std::optional<std::string> text) {
        AudioEngine::setSavedMusicVolumeReader([text] { return text; });
    }
};

TEST_F(AudioEngine_player, musicOffThenPlayRemembersTheTrackAndSwitchingOnStartsItLooping) {
    AudioEngine::switchMusic(false);
    AudioEngine::playMusic("bgm_01.mp3", true);
    EXPECT_FALSE(player::player().musicPlaying);
    EXPECT_EQ(AudioEngine::getPlayingMusic(), "bgm_01.mp3");

    // The player was not started while music was off, so switching on has to start the remembered
    // track from its file, with the loop flag given back then.
    AudioEngine::switchMusic(true);
    EXPECT_EQ(player::player().musicFile, "bgm_01.mp3");
    EXPECT_TRUE(player::player().musicLoop);
    EXPECT_TRUE(player::isMusicPlaying());
    EXPECT_EQ(AudioEngine::getSwitch(), std::make_pair(true, true));
}

TEST_F(AudioEngine_player, aPlayingTrackPausedBySwitchingMusicOffResumes) {
    AudioEngine::playMusic("bgm_02.mp3", true);
    // Switching off pauses the track instead of stopping it, and the pause flag later selects
    // resumeMusic over a new start. The exact call list at the end would also catch a restart.
    AudioEngine::switchMusic(false);
    EXPECT_FALSE(player::isMusicPlaying());
    EXPECT_TRUE(AudioEngine::state().pause);
    player::reset();  // forget the calls so far
    AudioEngine::switchMusic(true);
    EXPECT_EQ(player::player().calls, std::vector<std::string>{"resumeMusic"});
}

TEST_F(AudioEngine_player, aSavedVolumeOfZeroBlocksMusicWithoutForgettingTheTrack) {
    struct Case {
        std::optional<std::string> saved;
        bool plays;
    };
    // Only a text that reads as zero blocks music. An absent, empty or non-numeric volume lets it
    // play.
    const std::vector<Case> cases = {{"0", false},         {"0.0", false}, {"0.5", true},
                                     {std::nullopt, true}, {"", true},     {"x", true}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.saved.value_or("(absent)"));
        // This must also drop the reader of the previous case: after "0", a leftover reader would
        // block bgm_05 in the "0.0" case and leave no earlier track to keep.
        AudioEngine::reset();
        player::reset();
        AudioEngine::playMusic("bgm_05.mp3");
        player::reset();
        saveVolume(each.saved);
        AudioEngine::playMusic("bgm_01.mp3", true);
        EXPECT_EQ(player::player().musicPlaying, each.plays);
        EXPECT_EQ(AudioEngine::getPlayingMusic(), each.plays ? "bgm_01.mp3" : "bgm_05.mp3");
    }
}

TEST_F(AudioEngine_player, effectsOffAnswerNoHandleAndStopPlayingEffects) {
    // A looping effect stays in the player's list, which gives switchEffect(false) something to
    // stop.
    const std::optional<unsigned> looping = AudioEngine::playEffect("system_01", true);
    ASSERT_TRUE(looping.has_value());
    EXPECT_EQ(player::player().effects.size(), 1u);
    AudioEngine::switchEffect(false);
    EXPECT_TRUE(player::player().effects.empty());
    EXPECT_FALSE(AudioEngine::playEffect("system_01").has_value());
    EXPECT_TRUE(player::player().effects.empty());
    AudioEngine::switchEffect(true);
    EXPECT_TRUE(AudioEngine::playEffect("system_01").has_value());
}

TEST_F(AudioEngine_player, effectNamesTakeThePlatformSuffix) {
    const std::vector<std::pair<std::string, std::string>> cases = {{"Windows", "system_01.wav"},
                                                                    {"MAC", "system_01.wav"},
                                                                    {"Android", "system_01.ogg"},
                                                                    {"IOS", "system_01.caf"}};
    for (const auto& [platformName, file] : cases) {
        SCOPED_TRACE(platformName);
        player::reset();
        AudioEngine::setEffectSuffix(AudioEngine::effectSuffixFor(platformName));
        // Preload, play and unload must add the same suffix. For Android, system_01 becomes
        // system_01.ogg in each; a mismatch in unloadEffect would leave the preloaded entry
        // behind.
        AudioEngine::preloadEffect("system_01");
        AudioEngine::playEffect("system_01");
        EXPECT_EQ(player::player().preloadedEffects, std::set<std::string>{file});
        ASSERT_EQ(player::player().effects.size(), 1u);
        EXPECT_EQ(player::player().effects[0].file, file);
        AudioEngine::unloadEffect("system_01");
        EXPECT_TRUE(player::player().preloadedEffects.empty());
    }
}

TEST_F(AudioEngine_player, stopForgetsTheTrackAndResumeWaitsForTheMusicSwitch) {
    AudioEngine::playMusic("bgm_01.mp3");
    AudioEngine::stopMusic();
    EXPECT_FALSE(AudioEngine::getPlayingMusic().has_value());
    EXPECT_FALSE(player::player().musicPlaying);
    AudioEngine::switchMusic(false);
    AudioEngine::switchMusic(true);  // nothing remembered: nothing starts
    EXPECT_FALSE(player::player().musicPlaying);

    AudioEngine::playMusic("bgm_01.mp3");
    AudioEngine::pauseMusic();
    AudioEngine::switchMusic(false);
    // Empties the call list after the pause and the switch, so a single call made by resumeMusic
    // while music is off would show.
    player::reset();
    AudioEngine::resumeMusic();
    EXPECT_TRUE(player::player().calls.empty());
}

}  // namespace
