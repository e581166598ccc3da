// The media file cache: the folder of the cached media files (`path`), the table of files held
// (`hash`), the start-up trim of the cache (`clearFile`), which drops old and large old files by
// the journal "info.txt", the downloads asked of the host (one at a time per name) and the record
// of every finished transfer. Owns `path`, `hash`, the names in flight and the journal's location;
// the game start trims it once, screens ask it for files, and the host's transfer events complete
// them.
//
// File names come from the server and from other players: every local name passes `safeName`
// before it is downloaded, opened, recorded or joined to the writable folder.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace logic::fileManager {

// Files stored longer ago than this are deleted at start.
inline constexpr double kKeepSeconds = 345'600;  // 4 days
// Files stored longer ago than this and larger than kLargeBytes are deleted too.
inline constexpr double kKeepLargeSeconds = 172'800;  // 2 days
inline constexpr double kLargeBytes = 204'800;

inline constexpr const char* kJournalName = "info.txt";

// A file to upload once the server has named it: its upload kind (7 the voice introduction),
// full path and, for recordings, its length as the host reported it.
struct UploadJob {
    int type = 0;
    std::string path;
    double seconds = 0;
};

struct State {
    std::string path;                  // the cache folder (the writable folder), ending in "/"
    std::map<std::string, bool> hash;  // local file name to true for every file held
    std::string journalPath;           // where recorded files are appended
    std::map<std::string, bool> downloadingMap;  // local name to true while its download runs
    // Files waiting for the server's id to upload under, one queue per upload kind: the server
    // answers each kind's request with that kind's id, so a kind only ever takes its own head.
    std::map<int, std::deque<UploadJob>> uploads;
};
State& state();

// The one check of a local name from outside: inside the writable folder (no absolute path, ".."
// piece, backslash or NUL) and without empty or "." pieces. A refusal is printed with what.
bool safeName(std::string_view name, std::string_view what);
// The full path of a cached file, or nothing for a refused name.
std::optional<std::string> filePath(std::string_view name);

// Asks the host to download name from the base address (writePath "" is the writable folder), once
// while it is in flight; a failure frees the name for a new request. A refused name asks nothing.
void download(const std::string& base, const std::string& name, int type, int index,
              const std::string& writePath = "");
// Records a finished transfer: marks it in `hash` and appends its journal line. Nothing for 0 bytes
// or less.
void addFile(const std::string& name, std::int64_t bytes);

// The host's transfer events. A finished picture (a name with ".jpg" in it once) that does not load
// is taken as no download: nothing is recorded or pushed, and the name may be asked again. A plain
// media file (kind 0, and the album video kind 10) is recorded and announced by the event named
// after it; the start-up update's kinds (5 to 8) are not the cache's. A failure frees the name and
// pushes "DOWNLOAD_ERROR" followed by it.
void onDownload(int kind, const std::string& name, int index, std::int64_t bytes);
void onDownloadError(int kind, const std::string& name, int index);

// Trims the cache at `now` (seconds; the local clock when not given). Each journal line is a file
// name, the time it was stored and optionally its size in bytes, separated by blanks. Old files,
// and old large ones, are deleted; the rest are marked in `hash`; lines with fewer than two values
// or a name that leaves the folder are dropped (printed). The journal is rewritten with the kept
// lines, or deleted when none remain.
void clearFile();
void clearFile(double now);

// Queues a file behind the others of its kind; takes the oldest of a kind (nothing when none).
void insertUpload(UploadJob job);
std::optional<UploadJob> takeUpload(int type);

// Back to an unloaded cache (tests).
void reset();

}  // namespace logic::fileManager
