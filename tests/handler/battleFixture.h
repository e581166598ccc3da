// The battle handlers with the screens they call: the popup seam's box, spinner and scene switch and
// the spinner and arena-point events are noted, in order, as one line of text in `calls`;
// `collectScreenCalls` then adds the pairing the open arena handed to its confirmation screen;
// the other screens are read through their state. The members
// are defined once in battleFixture.cpp.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler/battle.h"
#include "logic/userdata.h"
#include "client/popup.h"
#include "scene/buy.h"
#include "support/screen.h"

namespace battleHandlerTest {

namespace handlers = handler::battle;
using logic::userdata::data;

class BattleHandlerTest : public support::ScreenPlatform {
protected:
    void SetUp() override;
    // The envelopes sent to the game server, as JSON texts.
    std::vector<std::string> sent() const;
    // Installs a player level table whose level L begins at 100 * (L - 1) and holds L * 10 stamina.
    void installStaminaLevels();

    // Adds the pairing the arena kept for its confirmation screen to `calls` when it changed since
    // the last collection ("arena pairing {self} {opponent} tier").
    void collectScreenCalls();
    // Opens the arena hub on a node of its own, or closes it: only an open arena takes a pairing.
    static void setArenaOpen(bool open);
    // Opens the chapter list on a node of its own in the main-line or the limited view, or closes
    // it.
    static void setChapterListOpen(bool open, bool mainLine = true);
    // A campaign of one main-line chapter (1, of the special group 2, one point) and one key-item
    // chapter (3, open for an hour after its ticket).
    static void installCampaign();

    std::vector<std::string> calls;
    popup::MessageBox lastBox;
    handlers::Args shownPairing{nullptr, nullptr, nullptr};  // the pairing collected last
};
using battleHandler_boxes = BattleHandlerTest;
using battleHandler_records = BattleHandlerTest;
using battleHandler_arena = BattleHandlerTest;
using battleHandler_modes = BattleHandlerTest;

}  // namespace battleHandlerTest
