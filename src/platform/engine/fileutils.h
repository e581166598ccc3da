// The engine's file utilities: the writable folder (a setting, created owner-only on first use),
// the packaged resource folder, lookup of a resource with the writable folder first, and the one
// confinement helper that every path from outside goes through before it touches the disk.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform::engine {

// The writable folder, always ending in "/". Created (mode 0700) when first asked for.
std::string writablePath();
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
std::optional<std::string> readResource(std::string_view relative);

bool isFileExist(const std::string& path);
std::optional<std::string> readFile(const std::string& path);
// Writes the whole file, making its folders; false (nothing half-written left) on failure.
bool writeFile(const std::string& path, std::string_view content);
bool appendFile(const std::string& path, std::string_view content);
bool removeFile(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& path, unsigned mode = 0755);

}  // namespace platform::engine
