#include "battleserver/battleServerFixture.h"

#include "support/child_process.h"
#include "support/fresh_platform.h"

namespace battleserver {

namespace {

const std::string kProgram = TAVO_BINARY_DIR "/src/battle-server";

}  // namespace

std::string ProgramTest::Run::printed() const {
    return support::fileText(folder + "battle-server.out");
}

std::vector<std::string> ProgramTest::Run::linesWith(const std::string& fragment) const {
    std::vector<std::string> found;
    const std::string text = printed();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find(fragment) != std::string::npos) found.push_back(line);
        start = end + 1;
    }
    return found;
}

bool ProgramTest::Run::waitForLine(const std::string& fragment, double seconds) const {
    return support::waitUntil([&] { return !linesWith(fragment).empty(); }, seconds);
}

bool ProgramTest::Run::waitForReplies(const std::string& name, std::size_t count,
                                      double seconds) const {
    return support::waitUntil([&] { return peer.replies(name).size() >= count; }, seconds);
}

bool ProgramTest::start(Run& run, const std::string& name) {
    run.folder = support::makeTempFolder(name);
    run.pid = run.peer.startProgram(kProgram, run.folder);
    started_.push_back(&run);
    return support::waitUntil([&] { return run.peer.registered(); }) &&
           run.waitForLine("registerServerSucceed!!!");
}

void ProgramTest::SetUp() { ASSERT_TRUE(start(main, "battle_server_checks")) << main.printed(); }

void ProgramTest::TearDown() {
    for (Run* run : started_) support::kill(run->pid);
    started_.clear();
}

}  // namespace battleserver
