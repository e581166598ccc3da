// The engine's file utilities: the writable folder (a setting, created owner-only on first use),
// the packaged resource folder, lookup of a resource with the writable folder first, and the one
// confinement helper that every path from outside, and every write of the client's own below the
// writable folder, goes through before it touches the disk: no piece of the path below the folder
// may be a symbolic link, and a file is written to a new temporary beside it (never through a
// link, never into a file that was already there) and renamed over its target.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::engine {

// The writable folder, always ending in "/". Created (mode 0700) when first asked for.
std::string writablePath();
// The same path without making the folder, for what only looks there (an installed update file).
std::string writableFolderName();
void setWritablePath(std::string path);

// The packaged resources (res/), always ending in "/".
std::string resourceRoot();
void setResourceRoot(std::string path);

// Checks a relative path that came from outside: refused when empty, absolute, holding a ".."
// piece, a backslash or NUL. On refusal, why (if given) says what was wrong.
bool isSafeRelativePath(std::string_view relative, std::string* why = nullptr);

// The full path of a relative path inside the writable folder, or nothing (with a printed error
// naming the path) when the path is refused: by its text (see above), or because a piece of it that
// already exists below the writable folder is a symbolic link, which would take a write elsewhere.
std::optional<std::string> confinedWritablePath(std::string_view relative);

// The full path of a resource: the copy in the writable folder's "update" folder first (installed
// updates), then res/.
std::optional<std::string> fullPathForFilename(std::string_view relative);
// How many times this unit has asked the file system about a path (stat, lstat, a read), so that
// a test can see that a running screen asks nothing.
std::uint64_t fileSystemQuestions();
std::optional<std::string> readResource(std::string_view relative);

// The part of a full path below the writable folder ("" for the folder itself), or nothing for a
// path elsewhere. The folder is not created by the question.
std::optional<std::string> belowWritable(const std::string& path);

// The check before the client writes, appends, removes, renames or makes a folder at a full path:
// a path below the writable folder is refused, with a printed line, when a piece of it below the
// folder is a symbolic link (see confinedWritablePath); a path elsewhere passes.
bool confinedTarget(const std::string& path);

// Opens `path` as a new file for writing, never through a link (O_NOFOLLOW) and never into a file
// that was there (O_EXCL): a regular file left there (a temporary of an interrupted write) is
// removed first; anything else in its place refuses the open. The descriptor, or -1 with a printed
// line naming the path.
int openNewFile(const std::string& path, unsigned mode = 0600);

// Moves a file or folder that cannot be used aside, under its name followed by ".broken-" and the
// local date and time (and "-2", "-3" ... when that is taken), so that nothing of it is lost and
// its place is free. The new name, or nothing when it cannot be moved.
std::optional<std::string> setAside(const std::string& path);

bool isFileExist(const std::string& path);
std::optional<std::string> readFile(const std::string& path);
// Writes the whole file, making its folders, through a new temporary renamed over the target;
// false (nothing half-written left, a refusal printed) on failure. Below the writable folder the
// path is confined (confinedTarget) and the file is the owner's only.
bool writeFile(const std::string& path, std::string_view content);
// Appends, creating the file; never through a link.
bool appendFile(const std::string& path, std::string_view content);
bool removeFile(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& path, unsigned mode = 0755);

}  // namespace platform::engine
