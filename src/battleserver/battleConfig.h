// The battle server's settings: the port it listens on, the game server it connects to, the
// registration text the game server expects, the reconnection period, the host's tick period and
// how many foreign links (peers of the listening port) it holds at once.
// Read once at start from one JSON file (the --config file, else the file TAVO_BATTLE_CONFIG
// names, else the packaged res/battleServer.json), then each setting from its own environment
// variable when that is set and not empty. Every setting must end up with a sound value, or the
// start stops with a line that names it. Owns the settings for the run; the program's start loads
// it. The registration text is a shared secret: nothing here prints any value.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json.h"

namespace battleConfig {

inline constexpr int kDefaultForeignLinks = 16;

struct Settings {
    int LISTENPORT = 0;  // 0 = an ephemeral port (tests)
    std::string SERVER_IP;
    int SERVER_PORT = 0;
    std::string REGISTER_TEXT;
    std::int64_t RETRY_PERIOD = 0;  // milliseconds between reconnection attempts
    std::int64_t TICK_PERIOD = 0;   // milliseconds between two timer ticks
    // Peers of the listening port held at once (what they send is discarded); past it new ones
    // are closed at once. A file written before the setting existed gets the default.
    int FOREIGN_LINKS = kDefaultForeignLinks;
};

// One setting: its key in the file and the environment variable that overrides it.
struct SettingName {
    const char* key;
    const char* environment;
};
const std::vector<SettingName>& settingNames();

// The environment variable that names the settings file when no --config is given.
inline constexpr const char* kConfigEnvironment = "TAVO_BATTLE_CONFIG";

// The file in use: the given path, else TAVO_BATTLE_CONFIG, else the packaged one.
std::string configPath(const std::string& given = "");

// Reads the file and the environment and sets the settings; false, with why (naming the file or
// the setting, never a value), when the file cannot be read or a setting is missing or unsound.
bool load(const std::string& givenPath, std::string* why);
// The same from a document already read (tests).
bool apply(const Json& document, std::string* why);

const Settings& settings();
void set(Settings settings);  // tests
void reset();

}  // namespace battleConfig
