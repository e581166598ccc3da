// A campaign battle whose app is killed: the test program is started again as a child that plays
// a battle in a folder of the parent's, writes down the battle where it stands, and is killed
// with SIGKILL; the parent resumes the battle from what the child left in the folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "battle/resumeFixture.h"
#include "platform/engine/fileutils.h"
#include "support/child_process.h"
#include "support/fresh_platform.h"

namespace core = battle::core;
namespace data = battle::data;
namespace pve = battle::pve;

namespace {

constexpr const char* kChildFolder = "TAVO_RESUME_CHILD_FOLDER";
constexpr const char* kChildLastMove = "TAVO_RESUME_CHILD_LAST_MOVE";
constexpr int64_t kFlushedMoves = 5;

// The child: plays the battle in the parent's folder, flushes, writes its dump, and (when told)
// makes one more move that it is killed before flushing. It never ends by itself.
class pve_resumeChild : public support::ResumeFixture {
protected:
    void SetUp() override {
        const char* folder = std::getenv(kChildFolder);
        if (!folder) GTEST_SKIP() << "runs only as the child of the kill test";
        support::ResumeFixture::SetUp();
        // The parent's folder, with a database of its own there.
        logic::db::reset();
        platform::engine::setWritablePath(folder);
        writable = folder;
        ASSERT_TRUE(support::openJournal([this] { return charId; }, [this] { return bundle; }));
    }
    void TearDown() override {}  // killed: nothing of the folder is removed
};

TEST_F(pve_resumeChild, playsUntilKilled) {
    auto bf = startLive(2);
    ASSERT_TRUE(bf);
    support::livePlayer player;
    player.stopAfter = kFlushedMoves;
    ASSERT_EQ(support::playLive(*bf, player).outcome, data::walkOutcome::waiting);
    advance(1.1);  // the last flush
    ASSERT_TRUE(platform::engine::writeFile(writable + "dump.json", support::battleDump(*bf).dump()));
    if (std::getenv(kChildLastMove)) {
        player.stopAfter = kFlushedMoves + 1;
        ASSERT_EQ(support::playLive(*bf, player).outcome, data::walkOutcome::waiting);
        ASSERT_TRUE(
            platform::engine::writeFile(writable + "moved.json", support::battleDump(*bf).dump()));
    }
    ASSERT_TRUE(platform::engine::writeFile(writable + "ready", "1"));
    ::sleep(60);  // no virtual time passes: the last move is never flushed
    ADD_FAILURE() << "the child was not killed";
}

class pve_resumeKilled : public support::ResumeFixture {
protected:
    // Runs the child on a new folder, kills it once it is ready, and opens the folder here.
    std::string playAndKill(bool lastMove) {
        const std::string folder = support::makeTempFolder("killed-battle");
        ::setenv(kChildFolder, folder.c_str(), 1);
        if (lastMove) ::setenv(kChildLastMove, "1", 1);
        const std::string self = "/proc/self/exe";
        const std::string filter = "--gtest_filter=pve_resumeChild.*";
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl(self.c_str(), self.c_str(), filter.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::unsetenv(kChildFolder);
        ::unsetenv(kChildLastMove);
        EXPECT_GT(child, 0);
        int status = 0;
        bool ended = false;
        const bool ready = support::waitUntil(
            [&] {
                ended = ::waitpid(child, &status, WNOHANG) == child;
                return ended || platform::engine::isFileExist(folder + "ready");
            },
            120) && !ended;
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        support::removeTempFolderOf(child);
        EXPECT_TRUE(ready) << "the child did not reach its stop";
        EXPECT_TRUE(WIFSIGNALED(status));
        // The next start, in this process, on the killed app's folder.
        logic::db::reset();
        platform::engine::setWritablePath(folder);
        folders.push_back(folder);
        EXPECT_TRUE(support::openJournal([this] { return charId; }, [this] { return bundle; }));
        return folder;
    }
    void TearDown() override {
        support::ResumeFixture::TearDown();
        std::error_code ignored;
        for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
    }
    std::vector<std::string> folders;
};

TEST_F(pve_resumeKilled, resumesWhereTheChildStoodAfterItsLastFlush) {
    for (const bool lastMove : {false, true}) {
        SCOPED_TRACE(lastMove ? "killed under 1 s after a move: back at that move's wait"
                              : "killed at a wait after the last flush");
        const std::string folder = playAndKill(lastMove);
        const std::string dump = support::fileText(folder + "dump.json");
        ASSERT_FALSE(dump.empty());
        const pve::remuseResult resumed = pve::checkHasRemuseBattle();
        ASSERT_EQ(resumed.kind, pve::remuseKind::waiting);
        EXPECT_EQ(support::battleDump(*resumed.bf), Json::parse(dump));
        if (lastMove) {
            const std::string moved = support::fileText(folder + "moved.json");
            ASSERT_FALSE(moved.empty());
            EXPECT_NE(support::battleDump(*resumed.bf), Json::parse(moved)) << "the move was lost";
        }
    }
}

}  // namespace
