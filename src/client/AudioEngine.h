// The client's audio: background music and sound effects over the engine's audio player, with a
// music switch and an effect switch, the remembered track (so switching music back on restarts
// it), the platform's suffix appended to every effect name, and no music at all while the saved
// music volume is 0. Owns the switches and the remembered track; every screen plays through it
// and the game start configures it. Readers get the state read-only; only the operations below
// change it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace AudioEngine {

struct State {
    bool music = true;
    bool effect = true;
    std::string effectSuffix = ".wav";
    std::optional<std::string> playingMusic;  // the remembered track, with its extension
    bool playingMusicLoop = true;
    bool pause = false;  // the music was paused by switching music off
    // The saved `musicVolume` setting as text; filled by the settings store when it loads.
    std::function<std::optional<std::string>()> savedMusicVolume;
};

const State& state();
void reset();  // back to the start values (tests); keeps no reader of the saved volume

// Installs the reader of the saved music volume.
void setSavedMusicVolumeReader(std::function<std::optional<std::string>()> reader);

// The effect suffix of a platform name: ".ogg" on Android, ".caf" on iOS, ".wav" elsewhere.
std::string effectSuffixFor(const std::string& platformName);

void switch_(bool music, bool effect);
void switchMusic(bool on);
void switchEffect(bool on);
std::pair<bool, bool> getSwitch();

void playMusic(const std::string& file, bool loop = false);
void stopMusic(bool release = false);
void resumeMusic();
std::optional<std::string> getPlayingMusic();

// No handle when effects are switched off.
std::optional<unsigned> playEffect(const std::string& name, bool loop = false);
void preloadEffect(const std::string& name);
void unloadEffect(const std::string& name);
void setEffectSuffix(const std::string& suffix);

void pauseMusic();
void rewindMusic();
bool willPlayMusic();
bool isMusicPlaying();
void preloadMusic(const std::string& file);
double getMusicVolume();
void setMusicVolume(double volume);
double getEffectsVolume();
void setEffectsVolume(double volume);
void stopEffect(unsigned handle);
void pauseEffect(unsigned handle);
void resumeEffect(unsigned handle);
void stopAllEffects();
void pauseAllEffects();
void resumeAllEffects();

}  // namespace AudioEngine
