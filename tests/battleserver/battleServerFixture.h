// The real battle-server program against a game-server stand-in of its own, registered and ready
// for checks: what the program tests over loopback share.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/battle_check_peer.h"

namespace battleserver {

// One process of the program with its stand-in; the process is ended when the run goes.
struct ProgramRun {
    support::BattleCheckPeer peer;
    std::string folder;
    pid_t pid = -1;

    ProgramRun() = default;
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun() { stop(); }

    // Starts the program (its output in a fresh folder of that name, its data tables from the
    // resources folder when one is given); false when it did not register in time.
    bool start(const std::string& name, const std::string& resources = "",
               const std::string& shellPrefix = "");
    void stop();

    std::string printed() const;
    // The printed lines that hold the fragment, in order.
    std::vector<std::string> linesWith(const std::string& fragment) const;
    // Waits for a printed line that holds the fragment.
    bool waitForLine(const std::string& fragment, double seconds = 20) const;
    // Waits for the count of replies of that name to reach `count`.
    bool waitForReplies(const std::string& name, std::size_t count, double seconds = 30) const;
};

// A test with one process started and registered before it runs.
class ProgramTest : public ::testing::Test {
protected:
    using Run = ProgramRun;
    void SetUp() override { ASSERT_TRUE(main.start("battle_server_checks")) << main.printed(); }
    bool start(Run& run, const std::string& name) { return run.start(name); }

    Run main;

    std::string printed() const { return main.printed(); }
    std::vector<std::string> linesWith(const std::string& fragment) const {
        return main.linesWith(fragment);
    }
    support::BattleCheckPeer& peer() { return main.peer; }
};

}  // namespace battleserver
