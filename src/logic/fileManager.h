// The media file cache, in the form the game start needs: the folder of the cached media files
// (`path`), the table of files held (`hash`) and the start-up trim of the cache (`clearFile`),
// which drops old and large old files by the journal "info.txt". Owns `path`, `hash` and the
// journal's location; the game start trims it once, the media downloads add to it.
#pragma once
#include <map>
#include <string>

namespace logic::fileManager {

// Files stored longer ago than this are deleted at start.
inline constexpr double kKeepSeconds = 345'600;  // 4 days
// Files stored longer ago than this and larger than kLargeBytes are deleted too.
inline constexpr double kKeepLargeSeconds = 172'800;  // 2 days
inline constexpr double kLargeBytes = 204'800;

inline constexpr const char* kJournalName = "info.txt";

struct State {
    std::string path;                  // the cache folder (the writable folder), ending in "/"
    std::map<std::string, bool> hash;  // local file name to true for every file held
    std::string journalPath;           // where recorded files are appended
};
State& state();

// Trims the cache at `now` (seconds; the local clock when not given). Each journal line is a file
// name, the time it was stored and optionally its size in bytes, separated by blanks. Old files,
// and old large ones, are deleted; the rest are marked in `hash`; lines with fewer than two values
// or a name that leaves the folder are dropped (printed). The journal is rewritten with the kept
// lines, or deleted when none remain.
void clearFile();
void clearFile(double now);

// Back to an unloaded cache (tests).
void reset();

}  // namespace logic::fileManager
