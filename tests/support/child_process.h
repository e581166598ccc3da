// The real programs as child processes, for the tests that drive them from outside: a command run
// through /bin/sh with its output collected in a file, read back while it runs, waited on, and ended
// with SIGTERM (the exit status) or SIGKILL (at a test's end).
//
//     const pid_t client = support::spawnShell("exec build/src/client ...", folder + "client.out");
//     support::waitUntil([&] { return support::fileText(out).find("==") != std::string::npos; });
//     EXPECT_EQ(support::terminate(client), 0);
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/json.h"

namespace support {

// The packaged deployment file (res/deploy.json) as a record.
Json packagedDeployment();

// Runs `command` through /bin/sh with stdout and stderr written to `output`; -1 when it cannot
// start (the test fails then).
pid_t spawnShell(const std::string& command, const std::string& output);

// The whole text of a file, "" when it cannot be read.
std::string fileText(const std::string& path);

// Polls `done` every 50 ms for up to `seconds`; its last answer.
bool waitUntil(const std::function<bool()>& done, double seconds = 30);

// SIGTERM, then waits: the exit status, or -1 when it did not end normally.
int terminate(pid_t pid);
// SIGKILL, then waits; nothing for a pid of -1.
void kill(pid_t pid);

}  // namespace support
