// The real battle-server program against a game-server stand-in of its own, registered and ready
// for checks: what the program tests over loopback share.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/battle_check_peer.h"

namespace battleserver {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts another process of the program against its own stand-in; false when it did not
    // register in time.
    struct Run {
        support::BattleCheckPeer peer;
        std::string folder;
        pid_t pid = -1;
        std::string printed() const;
        // The printed lines that hold the fragment, in order.
        std::vector<std::string> linesWith(const std::string& fragment) const;
        // Waits for a printed line that holds the fragment.
        bool waitForLine(const std::string& fragment, double seconds = 20) const;
        // Waits for the count of replies of that name to reach `count`.
        bool waitForReplies(const std::string& name, std::size_t count, double seconds = 30) const;
    };
    bool start(Run& run, const std::string& name);

    Run main;  // started by SetUp

    std::string printed() const { return main.printed(); }
    std::vector<std::string> linesWith(const std::string& fragment) const {
        return main.linesWith(fragment);
    }
    support::BattleCheckPeer& peer() { return main.peer; }

private:
    std::vector<Run*> started_;
};

}  // namespace battleserver
