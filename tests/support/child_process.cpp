/*
 * Starts shell commands as child processes, polls for their effects and ends them by signal;
 * terminate and kill also reap the child, so its pid must not be used afterwards.
 */
#include "support/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace support {

Json packagedDeployment() { return Json::parse(fileText(TAVO_SOURCE_DIR "/res/deploy.json")); }

pid_t spawnShell(const std::string& command, const std::string& output) {
    const std::string shell = command + " > '" + output + "' 2>&1";
    // The pid returned is the shell's; a command that begins with exec keeps it for the program,
    // so signals reach that program.
    const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(
        ::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    return pid;
}

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Asked once more, so a condition met during the last sleep still counts.
    return done();
}

int terminate(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void kill(pid_t pid) {
    // Given to ::kill, 0 or -1 would signal a whole set of processes.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace support
