// The game start over the fake host with its own databases, the real screens, and recorders in
// place of the unit loaders and of the server-select screen.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json_print.h"
#include "scene/alert.h"
#include "support/fresh_platform.h"

namespace initTest {

class GameStart : public support::FreshPlatform {
protected:
    void SetUp() override;
    // The requests asked of the HTTP unit and not yet answered.
    std::vector<std::string> waiting() const;
    // Answers the oldest unanswered channel-list request as the HTTP unit hands a reply over.
    void answer(const std::string& body, bool ok = true);
    int count(const std::string& entry) const;
    static const std::optional<scene::alert::Notice>& notice() { return scene::alert::notice(); }
    std::vector<std::string> log;
    std::string failingUnit;
    bool databasesOpenFirst = false;
};

}  // namespace initTest
