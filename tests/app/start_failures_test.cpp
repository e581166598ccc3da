// The real client where its start used to hang: an update server that refuses the server list (the
// box is printed, a scripted press retries, and once the server answers the start finishes, on the
// desktop and on both phones), and a local database that is broken or of another layout (set
// aside under a name with the time, and the start goes on with a fresh one).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/engine/fileutils.h"
#include "support/child_process.h"
#include "support/fresh_platform.h"
#include "support/peers.h"

extern char** environ;

namespace {

constexpr const char* kFirstScreen = "== at the first screen: server select";
constexpr const char* kServerList = "/new2/update/serverList.json";

class clientStart_failures : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { folder = support::makeTempFolder("start_failures"); }
    void TearDown() override {
        // kill() with -1 would signal every process this user may signal, so pid has to be -1 when
        // no child is left to reap.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void startClient(const support::StandInPeers& peers, const std::string& platformName,
                     const std::string& extra = "", const std::string& name = "client") {
        const std::string deployment = folder + "deploy.json";
        platform::engine::writeFile(deployment, peers.deployment(support::packagedDeployment()).dump());
        output = folder + name + ".out";  // one per run: an old output must not be read
        // exec replaces the shell with the client, so pid is the client's own and SIGKILL reaches
        // it directly. Names are joined to folder without a separator, so folder has to end in
        // one.
        const std::string shell = "exec '" TAVO_BINARY_DIR "/src/client' --writable '" + folder +
                                  "writable' --config '" + deployment + "' --platform " +
                                  platformName + " " + extra + " > '" + output + "' 2>&1";
        const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
        ASSERT_EQ(::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv),
                                environ),
                  0);
    }

    std::string printed() const { return support::fileText(output); }
    // Searches the whole output on each poll, so a fragment printed earlier in the same run
    // matches at once; false means the time ran out.
    bool waitFor(const std::string& fragment, double seconds = 30) const {
        return support::waitUntil(
            [&] { return printed().find(fragment) != std::string::npos; }, seconds);
    }

    std::string folder;
    std::string output;
    pid_t pid = -1;
};

TEST_P(clientStart_failures, aRefusedServerListShowsTheBoxAndAPressRetriesUntilTheStartFinishes) {
    support::StandInPeers peers(folder + "peers");
    const std::string listed =
        platform::engine::readFile(folder + "peers/new2/update/serverList.json").value_or("");
    ASSERT_FALSE(listed.empty());
    // The handler holds its own share of the flag, so the flag lives as long as the handler; it is
    // atomic because the test flips it while requests may be running.
    auto refusing = std::make_shared<std::atomic<bool>>(true);
    peers.http().replyWith(kServerList, [refusing, listed](const support::HttpStandIn::Request&) {
        if (refusing->load()) return support::HttpStandIn::Reply{503, "", "text/plain", {}};
        return support::HttpStandIn::Reply{200, listed, "application/json", {}};
    });
    // Started after the refusing handler is in place; otherwise the first request could get the
    // list and no box would appear.
    startClient(peers, GetParam(), "--press-box 0.5");

    ASSERT_TRUE(waitFor("服务器连接失败")) << printed();
    EXPECT_NE(printed().find("[重试]"), std::string::npos) << printed();
    ASSERT_TRUE(waitFor("pressing the box's button")) << printed();
    // Each press asks again: a second request arrives while the server still refuses.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (peers.http().requestCount(kServerList) < 2 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GE(peers.http().requestCount(kServerList), 2u);
    EXPECT_EQ(printed().find(kFirstScreen), std::string::npos);

    refusing->store(false);
    ASSERT_TRUE(waitFor(kFirstScreen)) << printed();
    EXPECT_NE(printed().find("update version:\t3002"), std::string::npos) << printed();
}

INSTANTIATE_TEST_SUITE_P(, clientStart_failures, ::testing::Values("Windows", "Android", "IOS"));

// A suite of its own, since TEST_F and TEST_P cannot share one suite name. It has no parameter, so
// the test passes its platform as a literal instead of calling GetParam.
class clientStart_database : public clientStart_failures {};

TEST_F(clientStart_database, aBrokenOrForeignDatabaseIsSetAsideAndTheStartGoesOn) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A database file of another program: valid, but its Setting table has other columns.
    const std::string scratch = folder + "foreign.db";
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle, "CREATE TABLE Setting(key TEXT, value TEXT, extra)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    const std::vector<Case> cases = {
        {"not a database", std::string(2048, 'x')},
        {"foreign tables", platform::engine::readFile(scratch).value_or("")}};
    for (const Case& c : cases) {
        // Empties the folder so that a file set aside for the previous case is gone.
        std::filesystem::remove_all(folder + "writable");
        std::filesystem::create_directories(folder + "writable");
        platform::engine::writeFile(folder + "writable/userdata.db", c.bytes);
        support::StandInPeers peers(folder + "peers");
        // The distance from the first element numbers the runs, giving client0.out and
        // client1.out; c must stay a reference for this to work.
        startClient(peers, "MAC", "", "client" + std::to_string(&c - cases.data()));
        ASSERT_TRUE(waitFor(kFirstScreen)) << c.what << "\n" << printed();
        const std::string text = printed();
        const std::string said = "set aside as " + folder + "writable/userdata.db.broken-";
        const std::size_t at = text.find(said);
        ASSERT_NE(at, std::string::npos) << c.what << "\n" << text;
        // "set aside as " has 13 characters, so the path starts at at + 13 and runs up to the next
        // semicolon.
        const std::string aside = text.substr(at + 13, text.find(';', at) - at - 13);
        EXPECT_TRUE(platform::engine::readFile(aside).value_or("") == c.bytes) << c.what;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // The child is already reaped, so TearDown must not signal its old pid, which the system
        // may have given to another process.
        pid = -1;
    }
}

}  // namespace
