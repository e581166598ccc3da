/*
 * Keeps one temporary folder for the process, made the first time quietPlatform or a direct call
 * of writableFolder needs it, and ends the run when a property fails.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"

namespace fuzz {

namespace {

struct Folder {
    std::string path;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavo-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) broken("cannot make the writable folder");
        path = pattern + "/";
    }
    // Runs at a normal exit only: the abort in broken skips static destructors, so a run stopped
    // there leaves its folder behind.
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& writableFolder() {
    static const Folder folder;
    return folder.path;
}

void quietPlatform() {
    static const bool done = [] {
        platform::engine::setLineSink([](std::string_view) {});
        platform::engine::setWritablePath(writableFolder());
        platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res");
        return true;
    }();
    (void)done;
}

std::string_view takeUntil(std::string_view& rest, char end) {
    const std::size_t at = rest.find(end);
    const std::string_view taken = rest.substr(0, at);
    // Without the npos case, at + 1 would wrap to 0 and rest would stay whole, so a caller looping
    // until it is empty would never finish.
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return taken;
}

void broken(std::string_view what) {
    std::fprintf(stderr, "fuzz: property broken: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

}  // namespace fuzz
