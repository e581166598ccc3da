/*
 * Keeps one shared Player record and edits it as if sound were playing. Calls that start, stop,
 * pause, resume, rewind, preload or unload also go into its log through record, while queries,
 * volume changes and reset are not logged. Nothing ends by itself: a track or effect that does not
 * loop still stays in the state until it is stopped, replaced or reset.
 */
#include "platform/engine/audio.h"

#include <algorithm>

#include "platform/host/host.h"

namespace platform::engine::audio {
namespace {

Player& state() {
    static Player instance;
    return instance;
}

// The two lists grow together, so an index into calls finds its time in callTimes. Append to them
// only here.
void record(std::string call) {
    state().calls.push_back(std::move(call));
    state().callTimes.push_back(host::C_CLOCK());
}

// 1.5 becomes 1 and -0.2 becomes 0.
double clamped(double volume) { return std::clamp(volume, 0.0, 1.0); }

}  // namespace

const Player& player() { return state(); }
// Also empties the log, sets both volumes back to 1 and restarts handles at 1, so a handle kept
// from before can match a new effect.
void reset() { state() = Player{}; }

void playMusic(const std::string& file, bool loop) {
    Player& current = state();
    current.musicFile = file;
    current.musicLoop = loop;
    current.musicPlaying = true;
    current.musicPaused = false;
    record("playMusic " + file + (loop ? " loop" : ""));
}

void stopMusic(bool releaseData) {
    Player& current = state();
    // Must come before the name is cleared, since musicFile is the key to erase.
    if (releaseData) current.preloadedMusic.erase(current.musicFile);
    current.musicFile.clear();
    current.musicPlaying = false;
    current.musicPaused = false;
    record(releaseData ? "stopMusic release" : "stopMusic");
}

void pauseMusic() {
    Player& current = state();
    // Without music the flag stays false, yet the call is still logged.
    if (current.musicPlaying) current.musicPaused = true;
    record("pauseMusic");
}

void resumeMusic() {
    state().musicPaused = false;
    record("resumeMusic");
}

// The state holds no playing position, so only the request is kept.
void rewindMusic() { record("rewindMusic"); }

// Stays true while the music is paused, unlike isMusicPlaying.
bool willPlayMusic() { return !state().musicFile.empty(); }

bool isMusicPlaying() { return state().musicPlaying && !state().musicPaused; }

void preloadMusic(const std::string& file) {
    state().preloadedMusic.insert(file);
    record("preloadMusic " + file);
}

double getMusicVolume() { return state().musicVolume; }
void setMusicVolume(double volume) { state().musicVolume = clamped(volume); }

unsigned playEffect(const std::string& file, bool loop) {
    Player& current = state();
    // Handles count up from 1 and stopping an effect does not free its number: after 1 is stopped,
    // the next effect gets 2.
    const unsigned handle = current.nextHandle++;
    current.effects.push_back(Effect{handle, file, loop, false});
    record("playEffect " + file + (loop ? " loop" : ""));
    return handle;
}

// An unknown handle removes nothing but is logged all the same.
void stopEffect(unsigned handle) {
    std::erase_if(state().effects,
                  [handle](const Effect& effect) { return effect.handle == handle; });
    record("stopEffect " + std::to_string(handle));
}

void pauseEffect(unsigned handle) {
    for (Effect& effect : state().effects) {
        if (effect.handle == handle) effect.paused = true;
    }
    record("pauseEffect " + std::to_string(handle));
}

void resumeEffect(unsigned handle) {
    for (Effect& effect : state().effects) {
        if (effect.handle == handle) effect.paused = false;
    }
    record("resumeEffect " + std::to_string(handle));
}

void stopAllEffects() {
    state().effects.clear();
    record("stopAllEffects");
}

void pauseAllEffects() {
    // Touches only the effects present now; one started afterwards begins unpaused.
    for (Effect& effect : state().effects) effect.paused = true;
    record("pauseAllEffects");
}

void resumeAllEffects() {
    for (Effect& effect : state().effects) effect.paused = false;
    record("resumeAllEffects");
}

void preloadEffect(const std::string& file) {
    // A repeated preload leaves one entry in the set but two calls in the log.
    state().preloadedEffects.insert(file);
    record("preloadEffect " + file);
}

void unloadEffect(const std::string& file) {
    // Effects of this file that are already playing stay in the list.
    state().preloadedEffects.erase(file);
    record("unloadEffect " + file);
}

double getEffectsVolume() { return state().effectsVolume; }
void setEffectsVolume(double volume) { state().effectsVolume = clamped(volume); }

}  // namespace platform::engine::audio
