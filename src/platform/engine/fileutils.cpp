/*
 * Finds, reads and writes files under two roots: a writable folder and a resource folder, each
 * resolved on first use and then remembered. Relative names are checked by isSafeRelativePath, and
 * paths below the writable folder are walked piece by piece by symlinkPiece before files or
 * folders there are changed. Whole files are written through a temporary and a rename. Helpers
 * that only look use writableName, while writablePath also makes the folder. The folders and the
 * question counter are shared state without a lock.
 */
#include "platform/engine/fileutils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/console.h"

#ifndef TAVO_RES_DIR
// Used only when the build defines no folder; "res" is relative to the working directory.
#define TAVO_RES_DIR "res"
#endif

namespace platform::engine {
namespace {

// An empty string means the folder is not resolved yet. writableMade is true once the writable
// folder is known to exist.
struct Folders {
    std::string writable;
    std::string resources;
    bool writableMade = false;
};

Folders& folders() {
    static Folders state;
    return state;
}

// belowWritable relies on the closing slash: with the root "writable/", a path such as
// "writable2/a" does not match. An empty path becomes "./", not "/", which would be the file
// system's root.
std::string withSlash(std::string path) {
    if (path.empty()) return "./";
    if (path.back() != '/') path += '/';
    return path;
}

std::string defaultWritable() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("TAVO_WRITABLE"); env && *env) return env;
    return "writable";
}

std::string defaultResources() {
    if (const char* env = std::getenv("TAVO_RES"); env && *env) return env;
    return TAVO_RES_DIR;
}

// Counts the looks and reads made through the helpers that raise it. Writes, and the lstat in
// openNewFile, are not counted.
std::uint64_t& questions() {
    static std::uint64_t count = 0;
    return count;
}

bool isDirectory(const std::string& path) {
    ++questions();
    // stat follows links, so a link to a folder counts as a folder.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The writable folder's path without making it: what only looks there needs no folder.
std::string writableName() {
    Folders& state = folders();
    if (state.writable.empty()) state.writable = withSlash(defaultWritable());
    return state.writable;
}

bool exists(const std::string& path) {
    ++questions();
    // lstat does not follow links, so a link whose target is missing still counts as existing and
    // setAside will not rename over it.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string writableFolderName() { return writableName(); }

std::string writablePath() {
    Folders& state = folders();
    // Called for its effect: it fills state.writable, which is used below.
    writableName();
    if (!state.writableMade) {
        // No endless recursion: makeDirectories checks its path through writableName, which never
        // comes back here. If making fails, the flag stays false and the next call tries again;
        // the path is returned either way.
        state.writableMade = makeDirectories(state.writable, 0700);
        if (!state.writableMade) writeLine("cannot create the writable folder " + state.writable);
    }
    return state.writable;
}

void setWritablePath(std::string path) {
    Folders& state = folders();
    state.writable = withSlash(std::move(path));
    // The new folder is not made here but at the next writablePath call.
    state.writableMade = false;
}

std::string resourceRoot() {
    Folders& state = folders();
    if (state.resources.empty()) state.resources = withSlash(defaultResources());
    return state.resources;
}

void setResourceRoot(std::string path) { folders().resources = withSlash(std::move(path)); }

// Checks the text only and never asks the file system. On success, why is left untouched, which
// confinedWritablePath relies on. Empty pieces and "." pass.
bool isSafeRelativePath(std::string_view relative, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (relative.empty()) return refuse("empty path");
    if (relative.find('\0') != std::string_view::npos) return refuse("NUL in path");
    if (relative.find('\\') != std::string_view::npos) return refuse("backslash in path");
    if (relative.front() == '/') return refuse("absolute path");
    std::size_t start = 0;
    // Compares whole pieces: "a/../b" is refused, "a..b" is not. At the last piece find returns
    // npos, min turns it into the size, and start then passes the size and ends the loop.
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        if (relative.substr(start, end - start) == "..") return refuse("'..' in path");
        start = end + 1;
    }
    return true;
}

namespace {

// The first piece of `relative` (joined below `root`) that exists as a symbolic link, if any. The
// walk stops at the first piece that does not exist: nothing below it can.
std::optional<std::string> symlinkPiece(const std::string& root, std::string_view relative) {
    std::string path = root;
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (end > start) {
            path += (path.empty() || path.back() == '/') ? "" : "/";
            path.append(relative.substr(start, end - start));
            ++questions();
            struct stat info {};
            if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
            if (S_ISLNK(info.st_mode)) return std::string(relative.substr(0, end));
        }
        start = end + 1;
    }
    return std::nullopt;
}

void refusePath(std::string_view relative, const std::string& why) {
    std::string shown(relative);
    // A NUL byte is a possible reason for the refusal, so it is made visible in the message.
    for (char& c : shown) {
        if (c == '\0') c = '?';
    }
    writeLine("refused path \"" + shown + "\": " + why);
}

}  // namespace

// An empty why means the path was accepted; both checks write their reason into it. The last piece
// is checked too, so a link standing at the file itself is refused. This call makes the writable
// folder if needed.
std::optional<std::string> confinedWritablePath(std::string_view relative) {
    std::string why;
    if (isSafeRelativePath(relative, &why)) {
        if (const std::optional<std::string> link = symlinkPiece(writablePath(), relative))
            why = "\"" + *link + "\" is a symbolic link";
    }
    if (!why.empty()) {
        refusePath(relative, why);
        return std::nullopt;
    }
    return writablePath() + std::string(relative);
}

// Compares text only, so the path must begin exactly as the root is spelled. With the root
// "writable/", "writable/a/b" gives "a/b", and "writable" without its slash gives "", the root
// itself. Anything else gives no value.
std::optional<std::string> belowWritable(const std::string& path) {
    const std::string root = writableName();
    if (path.size() + 1 == root.size() && root.starts_with(path)) return std::string();
    if (!path.starts_with(root)) return std::nullopt;
    return path.substr(root.size());
}

bool confinedTarget(const std::string& path) {
    const std::optional<std::string> relative = belowWritable(path);
    // Paths outside the writable folder, and the folder itself, are not restricted here.
    if (!relative || relative->empty()) return true;
    if (const std::optional<std::string> link = symlinkPiece(writableName(), *relative)) {
        refusePath(*relative, "\"" + *link + "\" is a symbolic link");
        return false;
    }
    return true;
}

// Returns a descriptor that the caller must close, or -1 after printing the reason. A plain file
// already at the path is deleted first.
int openNewFile(const std::string& path, unsigned mode) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            writeLine("refused to write " + path + ": " +
                      (S_ISLNK(info.st_mode) ? "a symbolic link" : "not a plain file") +
                      " stands in its place");
            return -1;
        }
        ::unlink(path.c_str());  // a temporary left by a write that was cut off
    }
    // O_EXCL makes the open fail if something has taken the name since the lstat, so an existing
    // file is never opened. The umask still reduces the mode.
    const int descriptor = ::open(path.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  static_cast<mode_t>(mode));
    if (descriptor < 0)
        writeLine("cannot create " + path + ": " + std::string(std::strerror(errno)));
    return descriptor;
}

std::optional<std::string> setAside(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::string aside = path + ".broken-" + stamp;
    // rename would silently replace an existing file, so a free name is looked for first: a second
    // file set aside within the same second gets "-2", the next "-3".
    for (int n = 2; exists(aside); ++n) aside = path + ".broken-" + stamp + "-" + std::to_string(n);
    // Only the folders above must not be links: a link standing at the path is itself moved aside.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!confinedTarget(folder)) return std::nullopt;
    if (std::rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
    return aside;
}

// The update folder is asked first, so an installed file hides the one of the same name under the
// resource root.
std::optional<std::string> fullPathForFilename(std::string_view relative) {
    if (!isSafeRelativePath(relative)) return std::nullopt;
    const std::string name(relative);
    // Installed updates live under the writable folder's "update" folder, by their savePath. A
    // lookup makes no folder: the battle server, which writes nothing, leaves none behind.
    if (std::string path = writableName() + "update/" + name; isFileExist(path)) return path;
    if (std::string path = resourceRoot() + name; isFileExist(path)) return path;
    return std::nullopt;
}

std::optional<std::string> readResource(std::string_view relative) {
    const std::optional<std::string> path = fullPathForFilename(relative);
    if (!path) return std::nullopt;
    return readFile(*path);
}

bool isFileExist(const std::string& path) {
    ++questions();
    struct stat info {};
    // A link to a plain file counts as a file; a folder does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::uint64_t fileSystemQuestions() { return questions(); }

std::optional<std::string> readFile(const std::string& path) {
    ++questions();
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file gives an empty string, not a missing value: inserting no characters sets a
    // fail flag on content only, which is not examined.
    if (in.bad()) return std::nullopt;
    return content.str();
}

namespace {

// write may take only a part: if 4 of 10 bytes go out, the loop continues with the other 6. An
// interrupted call is repeated, and a result of 0 counts as failure so the loop cannot spin.
bool writeAll(int descriptor, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(descriptor, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool writeFile(const std::string& path, std::string_view content) {
    // Written beside the target and renamed over it, so a failure never leaves half a file. A link
    // at the target or at the temporary is refused like one among the folders: it was planted.
    const std::string temporary = path + ".tmp";
    if (!confinedTarget(path) || !confinedTarget(temporary)) return false;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) makeDirectories(target.parent_path().string());
    const bool own = belowWritable(path).has_value();
    // Files below the writable folder are for the owner alone; elsewhere the umask decides.
    const int descriptor = openNewFile(temporary, own ? 0600 : 0666);
    if (descriptor < 0) return false;
    const bool written = writeAll(descriptor, content);
    // The order matters: close runs first, so the descriptor is released even after a failed
    // write, and the rename happens only when both the write and the close succeeded.
    if (::close(descriptor) != 0 || !written ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Adds in place without a temporary, so a failed append can leave a part of the content. The mode
// applies only when the file is created here.
bool appendFile(const std::string& path, std::string_view content) {
    if (!confinedTarget(path)) return false;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) makeDirectories(target.parent_path().string());
    const mode_t mode = belowWritable(path) ? 0600 : 0666;
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0) return false;
    const bool written = writeAll(descriptor, content);
    // close comes first so that it runs even when the write failed.
    return ::close(descriptor) == 0 && written;
}

bool removeFile(const std::string& path) {
    // Removing a link removes the link itself; only a link among the folders above would lead out.
    if (!confinedTarget(std::filesystem::path(path).parent_path().string())) return false;
    // A path that does not exist also gives false.
    return std::remove(path.c_str()) == 0;
}

// For "a/b/c" it makes "a", "a/b" and "a/b/c" in turn. The empty prefix before a leading slash is
// skipped.
bool makeDirectories(const std::string& path, unsigned mode) {
    if (!confinedTarget(path)) return false;
    // Only folders made here get the mode; existing ones are left as they are.
    std::string prefix;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        prefix = path.substr(0, end);
        if (!prefix.empty() && !isDirectory(prefix)) {
            // EEXIST is accepted because another process may have made the folder since the check;
            // the final isDirectory catches the case where something else has the name.
            if (::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
                return false;
            }
        }
        start = end + 1;
    }
    return isDirectory(path);
}

}  // namespace platform::engine
