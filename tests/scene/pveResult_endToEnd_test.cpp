// A won campaign battle over the fake host with the packaged tables, from the server's acceptance
// of the report to the list the player goes on with: the main scene comes in, the star popup
// lights the new star, the result plays its stages, and its closing tap opens the point list.
#include <gtest/gtest.h>

#include <memory>

#include "battle/core.h"
#include "battle/pve.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "logic/db.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/campaignHooks.h"
#include "scene/kit.h"
#include "scene/popupScreens.h"
#include "scene/pveJudgeResult.h"
#include "scene/pveResult.h"
#include "sceneManagerFixture.h"
#include "support/battle_player.h"

namespace {

namespace core = common::system::core;
namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace result = scene::pveResult;
namespace judge = scene::pveJudgeResult;
namespace ui = platform::engine::ui;
using logic::userdata::data;

void deliver(const std::string& name, const Json& parameters) {
    core::L_onRPC(Json{{"functionName", name}, {"parameters", parameters}}.dump(),
                  platform::host::Origin::server);
}

class pveResult_endToEnd : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        ASSERT_TRUE(logic::db::startDatabases());
        core::setIsClient(true);
        core::setRunningLogFolder(writable);
        core::load();
        scene::popupScreens::install();
        scene::campaignHooks::install();
        ASSERT_TRUE(handler::all::load({}));
        battle::core::setBattleView(
            [this](const std::shared_ptr<battle::core::battleField>& bf) { shown = bf; });
    }
    std::shared_ptr<battle::core::battleField> shown;
};

TEST_F(pveResult_endToEnd, theAcceptedReportLeadsThroughThePopupAndTheResultToThePointList) {
    deliver("onNewPveBattleSucceed", Json::array({support::demoStartRecord(2), false, false, 0}));
    frames(1);
    ASSERT_TRUE(shown);
    ASSERT_EQ(support::playBattle(*shown).end, "missionCompleted");
    battle::core::onLeaveScene(*shown);

    const Json info = {{"pveId", 2}, {"result", 1}, {"gold", 120}, {"activeExp", 0},
                       {"giftList", Json::array()}};
    // A first clear, one role, the first condition fulfilled for the first time.
    deliver("onBattleEndSucceed",
            Json::array({info, true, nullptr, 0, 30,
                         Json::array({{{"name", "甲"}, {"charId", 11}, {"dear", 60}}}),
                         Json::array({1}), Json::array({0})}));
    advance(1.1);
    ASSERT_EQ(sceneManager::currentScene(), SceneType::mainScene);
    for (int i = 0; i < 120 && !judge::isOpen(); ++i) frames(1);
    ASSERT_TRUE(judge::isOpen());
    EXPECT_FALSE(result::isOpen());
    EXPECT_EQ(data().pveJudge[2].substr(0, 1), "1");
    for (int i = 0; i < 600 && !judge::state().mayClose; ++i) frames(1);
    ASSERT_TRUE(judge::state().mayClose);
    ui::testing::tap(*scene::kit::need(judge::state().widget, "layout"));
    ASSERT_TRUE(result::isOpen());
    EXPECT_EQ(result::state().record.dearAdd, 30);
    EXPECT_EQ(result::state().record.roles.size(), 1u);

    // Taps through every stage; the first-clear popup is closed by its button.
    for (int i = 0; i < 3000 && result::isOpen(); ++i) {
        frames(3);
        if (const auto* popup = result::rewardAlert()) {
            ui::testing::tap(*scene::kit::need(*popup, "bg/ok_btn"));
        } else if (result::state().started) {
            ui::testing::tap(*result::state().this_);
        }
    }
    ASSERT_FALSE(result::isOpen());
    EXPECT_EQ(result::state().stage, result::kStageClosing);
    advance(1.5);
    EXPECT_TRUE(scene::battlequest::isOpen());
    // The next point lies in the same chapter: its point list, with the new point's reveal.
    ASSERT_TRUE(scene::battleChapter::isOpen());
    EXPECT_EQ(scene::battleChapter::fields().groupId,
              common::template_::gamedata::row("battlePoint", 2)->integer("groupId"));
}

}  // namespace
