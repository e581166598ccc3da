#include "battleserver/battleServerFixture.h"

#include "support/child_process.h"
#include "support/fresh_platform.h"

namespace battleserver {

namespace {

const std::string kProgram = TAVO_BINARY_DIR "/src/battle-server";

}  // namespace

std::string ProgramRun::printed() const { return support::fileText(folder + "battle-server.out"); }

std::vector<std::string> ProgramRun::linesWith(const std::string& fragment) const {
    std::vector<std::string> found;
    const std::string text = printed();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The file may be read while the program is still writing, so a last line without its
        // newline is taken as it stands.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find(fragment) != std::string::npos) found.push_back(line);
        start = end + 1;
    }
    return found;
}

bool ProgramRun::waitForLine(const std::string& fragment, double seconds) const {
    return support::waitUntil([&] { return !linesWith(fragment).empty(); }, seconds);
}

bool ProgramRun::waitForReplies(const std::string& name, std::size_t count, double seconds) const {
    return support::waitUntil([&] { return peer.replies(name).size() >= count; }, seconds);
}

bool ProgramRun::start(const std::string& name, const std::string& resources,
                       const std::string& shellPrefix) {
    folder = support::makeTempFolder(name);
    pid = peer.startProgram(kProgram, folder, resources, shellPrefix);
    return support::waitUntil([&] { return peer.registered(); }) &&
           waitForLine("registerServerSucceed!!!");
}

void ProgramRun::stop() {
    support::kill(pid);
    // An explicit stop is followed by another from the destructor, which must not see the old
    // process id.
    pid = -1;
}

}  // namespace battleserver
