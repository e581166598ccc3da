// The screens and battle modes above the battle handlers, as recorders: each call is noted, in
// order, as one line of text in `calls`, together with the popup seam's box, spinner and scene
// switch and the spinner and arena-point events. The members are defined once in battleFixture.cpp.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler/battle.h"
#include "logic/userdata.h"
#include "popup.h"
#include "support/fresh_platform.h"

namespace battleHandlerTest {

namespace handlers = handler::battle;
using logic::userdata::data;

class BattleHandlerTest : public support::FreshPlatform {
protected:
    void SetUp() override;
    // The envelopes sent to the game server, as JSON texts.
    std::vector<std::string> sent() const;
    // Installs a player level table whose level L begins at 100 * (L - 1) and holds L * 10 stamina.
    void installStaminaLevels();

    std::vector<std::string> calls;
    popup::MessageBox lastBox;
    handlers::BuyDialog lastBuy;
    // What the open-state fields answer, and the loading scene's one-shot call.
    bool battlequestOpen = false;
    bool badgeStrengOpen = false;
    bool loadingLoaded = false;
    handlers::Action okCall;
    handlers::Action afterLoadingEnd;
};
using battleHandler_boxes = BattleHandlerTest;
using battleHandler_records = BattleHandlerTest;
using battleHandler_arena = BattleHandlerTest;
using battleHandler_modes = BattleHandlerTest;

}  // namespace battleHandlerTest
