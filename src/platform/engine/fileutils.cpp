#include "platform/engine/fileutils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/console.h"

#ifndef TAVO_RES_DIR
#define TAVO_RES_DIR "res"
#endif

namespace platform::engine {
namespace {

struct Folders {
    std::string writable;
    std::string resources;
    bool writableMade = false;
};

Folders& folders() {
    static Folders state;
    return state;
}

std::string withSlash(std::string path) {
    if (path.empty()) return "./";
    if (path.back() != '/') path += '/';
    return path;
}

std::string defaultWritable() {
    if (const char* env = std::getenv("TAVO_WRITABLE"); env && *env) return env;
    return "writable";
}

std::string defaultResources() {
    if (const char* env = std::getenv("TAVO_RES"); env && *env) return env;
    return TAVO_RES_DIR;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The writable folder's path without making it: what only looks there needs no folder.
const std::string& writableName() {
    Folders& state = folders();
    if (state.writable.empty()) state.writable = withSlash(defaultWritable());
    return state.writable;
}

}  // namespace

std::string writablePath() {
    Folders& state = folders();
    writableName();
    if (!state.writableMade) {
        state.writableMade = makeDirectories(state.writable, 0700);
        if (!state.writableMade) writeLine("cannot create the writable folder " + state.writable);
    }
    return state.writable;
}

void setWritablePath(std::string path) {
    Folders& state = folders();
    state.writable = withSlash(std::move(path));
    state.writableMade = false;
}

std::string resourceRoot() {
    Folders& state = folders();
    if (state.resources.empty()) state.resources = withSlash(defaultResources());
    return state.resources;
}

void setResourceRoot(std::string path) { folders().resources = withSlash(std::move(path)); }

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
            struct stat info {};
            if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
            if (S_ISLNK(info.st_mode)) return std::string(relative.substr(0, end));
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> confinedWritablePath(std::string_view relative) {
    std::string why;
    if (isSafeRelativePath(relative, &why)) {
        if (const std::optional<std::string> link = symlinkPiece(writablePath(), relative))
            why = "\"" + *link + "\" is a symbolic link";
    }
    if (!why.empty()) {
        std::string shown(relative);
        for (char& c : shown) {
            if (c == '\0') c = '?';
        }
        writeLine("refused path \"" + shown + "\": " + why);
        return std::nullopt;
    }
    return writablePath() + std::string(relative);
}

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
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

bool writeFile(const std::string& path, std::string_view content) {
    const std::filesystem::path target(path);
    if (target.has_parent_path()) makeDirectories(target.parent_path().string());
    // Written beside the target and renamed over it, so a failure never leaves half a file.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool appendFile(const std::string& path, std::string_view content) {
    const std::filesystem::path target(path);
    if (target.has_parent_path()) makeDirectories(target.parent_path().string());
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    return static_cast<bool>(out);
}

bool removeFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool makeDirectories(const std::string& path, unsigned mode) {
    // Only folders made here get the mode; existing ones are left as they are.
    std::string prefix;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        prefix = path.substr(0, end);
        if (!prefix.empty() && !isDirectory(prefix)) {
            if (::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
                return false;
            }
        }
        start = end + 1;
    }
    return isDirectory(path);
}

}  // namespace platform::engine
