/*
 * Passes music and effect calls on to the engine's audio player, holding back playback that a
 * switch or a zero saved volume rules out. One State carries the decisions between calls:
 * playMusic remembers the track, stopMusic forgets it, and switch_ reads it to choose between
 * resuming and starting. The plain volume, pause and handle calls at the end go straight to the
 * player and leave that State alone.
 */
#include "client/AudioEngine.h"
#include "platform/resets.h"

#include <cstdlib>

#include "platform/engine/audio.h"

namespace AudioEngine {
namespace {

namespace player = platform::engine::audio;

State& mutableState() {
    static State instance;
    return instance;
}

// The saved volume read as a number is 0: a text that is a whole number form of zero.
bool savedVolumeIsZero() {
    const State& current = mutableState();
    if (!current.savedMusicVolume) return false;
    const std::optional<std::string> saved = current.savedMusicVolume();
    if (!saved || saved->empty()) return false;
    char* end = nullptr;
    const double volume = std::strtod(saved->c_str(), &end);
    // Zero counts only when the whole text was read: "0" and "0.0" give true, while "0 dB" stops
    // at the space and "abc" at its first letter, so both give false. Empty text is turned away
    // earlier because strtod would return 0 for it with the end on the terminator.
    return end && *end == '\0' && volume == 0;
}

}  // namespace

const State& state() { return mutableState(); }

void reset() { mutableState() = State{}; }

void setSavedMusicVolumeReader(std::function<std::optional<std::string>()> reader) {
    mutableState().savedMusicVolume = std::move(reader);
}

std::string effectSuffixFor(const std::string& platformName) {
    if (platformName == "Android") return ".ogg";
    if (platformName == "IOS") return ".caf";
    return ".wav";
}

void switch_(bool music, bool effect) {
    State& current = mutableState();
    if (!music) {
        current.pause = true;
        player::pauseMusic();
    } else if (current.pause) {
        // The flag stays set: a later switch on resumes again, which is harmless.
        player::resumeMusic();
    } else if (!current.music && current.playingMusic) {
        // Reached when a track was asked for while music was off: playMusic("a.mp3") then cleared
        // pause and only remembered the file, so there is nothing to resume and it has to be
        // started here.
        player::playMusic(*current.playingMusic, current.playingMusicLoop);
    }
    if (!effect) player::stopAllEffects();
    // Stored last because the branches above need the old switch value; set earlier, a track
    // remembered while music was off would not start.
    current.music = music;
    current.effect = effect;
}

void switchMusic(bool on) { switch_(on, mutableState().effect); }
void switchEffect(bool on) { switch_(mutableState().music, on); }
std::pair<bool, bool> getSwitch() { return {mutableState().music, mutableState().effect}; }

void playMusic(const std::string& file, bool loop) {
    // Returns before the file is remembered, so the previous track stays the remembered one.
    if (savedVolumeIsZero()) return;
    State& current = mutableState();
    current.playingMusic = file;
    current.playingMusicLoop = loop;
    current.pause = false;
    if (current.music) player::playMusic(file, loop);
}

void stopMusic(bool release) {
    mutableState().playingMusic.reset();
    player::stopMusic(release);
}

void resumeMusic() {
    if (mutableState().music) player::resumeMusic();
}

std::optional<std::string> getPlayingMusic() { return mutableState().playingMusic; }

std::optional<unsigned> playEffect(const std::string& name, bool loop) {
    const State& current = mutableState();
    if (!current.effect) return std::nullopt;
    return player::playEffect(name + current.effectSuffix, loop);
}

void preloadEffect(const std::string& name) {
    // Works with effects switched off too. The suffix is read at each call, so changing it between
    // preload, play and unload makes the same name mean another file.
    player::preloadEffect(name + mutableState().effectSuffix);
}

void unloadEffect(const std::string& name) {
    player::unloadEffect(name + mutableState().effectSuffix);
}

void setEffectSuffix(const std::string& suffix) { mutableState().effectSuffix = suffix; }

// Does not set the pause flag, which stays reserved for switch_.
void pauseMusic() { player::pauseMusic(); }
void rewindMusic() { player::rewindMusic(); }
bool willPlayMusic() { return player::willPlayMusic(); }
bool isMusicPlaying() { return player::isMusicPlaying(); }
void preloadMusic(const std::string& file) { player::preloadMusic(file); }
double getMusicVolume() { return player::getMusicVolume(); }
void setMusicVolume(double volume) { player::setMusicVolume(volume); }
double getEffectsVolume() { return player::getEffectsVolume(); }
void setEffectsVolume(double volume) { player::setEffectsVolume(volume); }
void stopEffect(unsigned handle) { player::stopEffect(handle); }
void pauseEffect(unsigned handle) { player::pauseEffect(handle); }
void resumeEffect(unsigned handle) { player::resumeEffect(handle); }
void stopAllEffects() { player::stopAllEffects(); }
void pauseAllEffects() { player::pauseAllEffects(); }
void resumeAllEffects() { player::resumeAllEffects(); }

TAVO_RESET(reset);

}  // namespace AudioEngine
