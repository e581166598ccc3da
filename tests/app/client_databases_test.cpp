// Starts the real client program several times on one writable folder, as several instances on
// one Windows machine would run, and checks that each gets a database of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "support/fresh_platform.h"

// Handed to posix_spawn so that the shell, and the client it becomes, inherit the test's
// environment.
extern char** environ;

namespace {

// Copied freely: start() returns one copy and keeps another in `running`, so a pid cleared in one
// is still set in the other until stop() clears both.
struct Instance {
    pid_t pid = -1;
    std::string output;  // the file that receives its printed lines
};

class client_databases : public ::testing::Test {
protected:
    void SetUp() override { folder = support::makeTempFolder("client_databases"); }
    void TearDown() override {
        // Instances the test has already stopped have pid -1 here and are skipped.
        for (Instance& instance : running) stop(instance);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    Instance start(const std::string& name) {
        Instance instance;
        instance.output = folder + name + ".out";
        const std::string client = TAVO_BINARY_DIR "/src/client";
        const std::string writable = folder + "writable";
        // `exec` replaces the shell with the client, so the spawned pid is the client's own and
        // stop() signals the client, not a shell around it.
        const std::string command = "exec '" + client + "' --writable '" + writable +
                                    "' --platform Windows > '" + instance.output + "' 2>&1";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        EXPECT_EQ(::access(client.c_str(), X_OK), 0) << "build the client program first";
        EXPECT_EQ(::posix_spawn(&instance.pid, "/bin/sh", nullptr, nullptr,
                                const_cast<char**>(argv), environ),
                  0);
        running.push_back(instance);
        return instance;
    }

    // The slot the instance printed once its databases are open.
    std::optional<int> slotOf(const Instance& instance) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Opened afresh on each round and read from the top, since the file may not exist yet
            // or may have grown.
            std::ifstream file(instance.output);
            std::string line;
            while (std::getline(file, line)) {
                // The prefix is 8 characters with its tab, so "db slot\t2" gives 2.
                if (line.rfind("db slot\t", 0) == 0) return std::stoi(line.substr(8));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    void stop(Instance& instance) {
        // kill() takes -1 as every process it may signal and 0 as the caller's own group, so
        // neither may reach it.
        if (instance.pid <= 0) return;
        ::kill(instance.pid, SIGTERM);
        // Blocks until the process is gone, so a start that follows can't overlap with it.
        int status = 0;
        ::waitpid(instance.pid, &status, 0);
        instance.pid = -1;
        // Matched by output file because the pid is already cleared; names given to start() must
        // therefore differ within a test.
        for (Instance& listed : running) {
            if (listed.output == instance.output) listed.pid = -1;
        }
    }

    std::string folder;
    std::vector<Instance> running;
};

TEST_F(client_databases, twoInstancesOnWindowsGetDifferentSlotsAndAnEndedOnesSlotIsFreeAgain) {
    Instance first = start("first");
    // Waiting for the first slot before the second start fixes which instance gets which.
    ASSERT_EQ(slotOf(first), 1);
    Instance second = start("second");
    ASSERT_EQ(slotOf(second), 2);

    stop(first);
    Instance third = start("third");
    // The second instance still runs and holds 2, so 1 can only be the slot that was given up.
    EXPECT_EQ(slotOf(third), 1);

    std::ifstream printed(third.output);
    std::stringstream text;
    text << printed.rdbuf();
    EXPECT_NE(text.str().find(folder + "writable/tmp/userdata.db"), std::string::npos);
}

}  // namespace
