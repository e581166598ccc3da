// The "others" handlers with the screens they call (the ticker, the world-chat board, the system
// list, the banner and the lottery are real; the home page, the invitation screen, the tutorial
// and the leaderboard are stand-ins, the room scene too), and the popup seam's message box, whose
// calls are noted as one line of text each. The members are defined once in othersFixture.cpp.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/globals.h"
#include "handler/others.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/host/host.h"
#include "client/popup.h"
#include "support/screen.h"

namespace othersTest {

namespace others = handler::others;
namespace core = common::system::core;
namespace event = logic::event;
using logic::userdata::data;

class OthersTest : public support::ScreenPlatform {
protected:
    void SetUp() override;
    // Records every push of the names, with its first argument.
    void record(const std::vector<std::string>& names);
    std::vector<std::string> sentNames() const;
    // The player enters the room scene (its stand-in), or leaves it for the black scene.
    void enterRoom();
    void leaveRoom();

    std::vector<std::string> calls;
    std::vector<std::string> events;
    popup::MessageBox lastButtons;
};
using others_handlers = OthersTest;

}  // namespace othersTest
