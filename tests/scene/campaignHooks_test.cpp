// A campaign battle from its start message to its result, on the fake host with the packaged
// tables: the start message as the server sends it builds and shows the battle, the deterministic
// player wins it, leaving sends the report enciphered, and the server's acceptance opens the main
// scene's result a second later.
#include <gtest/gtest.h>

#include <memory>

#include "battle/core.h"
#include "battle/pve.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "logic/userdata.h"
#include "platform/host/host.h"
#include "scene/campaignHooks.h"
#include "scene/popupScreens.h"
#include "scene/pveJudgeResult.h"
#include "sceneManagerFixture.h"
#include "support/battle_player.h"

namespace {

namespace core = common::system::core;
namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
using logic::userdata::data;

void deliver(const std::string& name, const Json& parameters) {
    core::L_onRPC(Json{{"functionName", name}, {"parameters", parameters}}.dump(),
                  platform::host::Origin::server);
}

class CampaignEndToEnd : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        core::setIsClient(true);
        core::setRunningLogFolder(writable);
        core::load();
        scene::popupScreens::install();
        scene::campaignHooks::install();
        ASSERT_TRUE(handler::all::load({}));
        // The battle scene's part: it takes the battle that is to be shown.
        battle::core::setBattleView(
            [this](const std::shared_ptr<battle::core::battleField>& bf) { shown = bf; });
    }
    std::shared_ptr<battle::core::battleField> shown;
};
using campaign_endToEnd = CampaignEndToEnd;

TEST_F(campaign_endToEnd, startMessageToWonBattleToReportToResult) {
    deliver("onNewPveBattleSucceed", Json::array({support::demoStartRecord(2), false, false, 0}));
    frames(1);
    ASSERT_TRUE(shown);
    const support::playOutcome outcome = support::playBattle(*shown);
    ASSERT_EQ(outcome.end, "missionCompleted");

    host().sent.clear();
    battle::core::onLeaveScene(*shown);
    ASSERT_EQ(host().sent.size(), 1u);
    EXPECT_EQ(host().sent[0].mode, 1);  // enciphered by the host
    const Json envelope = Json::parse(host().sent[0].text);
    EXPECT_EQ(envelope["functionName"], "endPveBattle");
    const Json& report = envelope["parameters"][0];
    EXPECT_EQ(report["pveId"], 2);
    EXPECT_EQ(report["result"], 1);
    EXPECT_EQ(report["point"], shown->point);

    const Json info = {{"pveId", 2}, {"result", 1}, {"gold", report["gold"]}};
    deliver("onBattleEndSucceed",
            Json::array({info, 1, nullptr, 0, 30, Json::array(), Json::array({1}),
                         Json::array({1})}));
    advance(0.9);
    EXPECT_NE(sceneManager::currentScene(), SceneType::mainScene);
    advance(0.2);
    EXPECT_EQ(sceneManager::currentScene(), SceneType::mainScene);
    EXPECT_FALSE(scene::pveJudgeResult::isOpen());  // once the main scene has come in
    advance(0.6);
    EXPECT_TRUE(scene::pveJudgeResult::isOpen()) << "the star popup, before the result";
    EXPECT_TRUE(data().pveClear.contains(2));
}

}  // namespace
