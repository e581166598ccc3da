#include "scene/bigScreen/game.h"

#include <gtest/gtest.h>

#include "handler/all.h"
#include "support/screen.h"

namespace game = scene::bigScreen::game;
namespace core = common::system::core;

namespace {

class GameTest : public support::ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        core::setIsClient(true);
        core::load();
    }
};
using game_dice = GameTest;

TEST_F(game_dice, everyDiceMessageReachesTheDiceUnit) {
    ASSERT_TRUE(handler::all::load(game::exports()));
    for (const std::string& name : handler::all::chatMapList()) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", {7, nullptr}}}.dump());
    }
    ASSERT_EQ(game::received().size(), handler::all::chatMapList().size());
    for (std::size_t i = 0; i < game::received().size(); ++i) {
        EXPECT_EQ(game::received()[i].name, handler::all::chatMapList()[i]);
        EXPECT_EQ(game::received()[i].args, (std::vector<Json>{7, nullptr}));
    }
}

}  // namespace
