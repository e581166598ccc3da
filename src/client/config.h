// The build number of the installed script bundle, `scriptsVersion`. The hot update installs a
// "config.json" of a newer build into the writable folder's "update" folder and reloads this unit; without one the
// deployment file's number serves, and 3001 without either. Owns the number; the start-up script,
// the hot update and the game start load it.
#pragma once
#include <cstdint>

namespace config {

std::int64_t scriptsVersion();

// Reads the number again: the installed "config.json" first, then the deployment file. A file
// that is present but malformed is reported and skipped. Answers the number now in force.
std::int64_t load();

void reset();

}  // namespace config
