// The engine's audio player, headless: one background-music channel and any number of sound
// effects. Nothing is heard; the player keeps what would be playing and records every call, so
// tests can see what the client asked for and when. Owns that state; the client's audio unit
// drives it.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace platform::engine::audio {

struct Effect {
    unsigned handle = 0;
    std::string file;
    bool loop = false;
    bool paused = false;
};

struct Player {
    std::string musicFile;  // the track last started; empty when stopped
    bool musicLoop = false;
    bool musicPlaying = false;  // started and not stopped (paused counts as playing)
    bool musicPaused = false;
    double musicVolume = 1;
    double effectsVolume = 1;
    std::vector<Effect> effects;  // started and not stopped
    std::set<std::string> preloadedMusic;
    std::set<std::string> preloadedEffects;
    unsigned nextHandle = 1;
    std::vector<std::string> calls;  // "playMusic bgm_01.mp3 loop", "stopAllEffects", ...
    std::vector<double> callTimes;   // the host clock (C_CLOCK) at each of the calls
};

const Player& player();
void reset();

void playMusic(const std::string& file, bool loop);
void stopMusic(bool releaseData);
void pauseMusic();
void resumeMusic();
void rewindMusic();
bool willPlayMusic();
bool isMusicPlaying();
void preloadMusic(const std::string& file);
double getMusicVolume();
void setMusicVolume(double volume);  // clamped to 0..1

unsigned playEffect(const std::string& file, bool loop);
void stopEffect(unsigned handle);
void pauseEffect(unsigned handle);
void resumeEffect(unsigned handle);
void stopAllEffects();
void pauseAllEffects();
void resumeAllEffects();
void preloadEffect(const std::string& file);
void unloadEffect(const std::string& file);
double getEffectsVolume();
void setEffectsVolume(double volume);  // clamped to 0..1

}  // namespace platform::engine::audio
