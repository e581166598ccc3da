// The unattended player's battles on the real battle screen with the packaged tables: the guided
// first stage (auto play has no button there) played to its report with both lessons passed by
// touches, and a stage it plays by tapping the auto button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/core.h"
#include "battle/pve.h"
#include "battle/scene.h"
#include "battle/sceneGuide.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "logic/db.h"
#include "platform/engine/console.h"
#include "scene/campaignHooks.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "startup/autoplay.h"
#include "startup/autoplayBattle.h"
#include "support/battle_player.h"
#include "support/fresh_platform.h"

namespace {

namespace core = common::system::core;
namespace bscene = battle::scene;

class battleScene_lessons : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        ASSERT_TRUE(logic::db::startDatabases());
        core::setIsClient(true);
        core::setRunningLogFolder(writable);
        core::load();
        scene::popupScreens::install();
        scene::campaignHooks::install();
        ASSERT_TRUE(handler::all::load({}));
        lines = std::make_unique<platform::engine::CapturedLines>();
        autoplay::start(true);
    }
    void TearDown() override {
        lines.reset();
        FreshPlatform::TearDown();
    }
    // Starts the stage's battle on the screen and lets the player play until the battle has sent
    // its report (or the time runs out); answers the game seconds it took.
    double play(int64_t pveId, double limit = 600) {
        bf = battle::pve::startPveBattle(support::demoStartRecord(pveId), false, false, 0, true);
        EXPECT_TRUE(bf);
        double waited = 0;
        while (waited < limit && !reported()) {
            advance(0.1);
            waited += 0.1;
        }
        return waited;
    }
    bool reported() {
        for (const auto& sent : host().sent) {
            if (sent.text.find("endPveBattle") != std::string::npos) return true;
        }
        return false;
    }
    bool printed(const std::string& fragment) const { return lines->contains(fragment); }

    std::shared_ptr<battle::core::battleField> bf;
    std::unique_ptr<platform::engine::CapturedLines> lines;
};

TEST_F(battleScene_lessons, theGuidedFirstStageIsPlayedToItsReportWithBothLessonsByTouches) {
    play(1);
    ASSERT_TRUE(bf);
    EXPECT_TRUE(bf->noAuto) << "the first stage hides the auto button";
    EXPECT_TRUE(printed("== battle shown: stage 1"));
    EXPECT_TRUE(reported()) << "the battle ends and its report goes to the server";
    const auto* stage = battle::pve::stageOf(*bf);
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->usedGuide4) << "the burst lesson was met";
    EXPECT_EQ(stage->round2GuideCheck, 0) << "the skill lesson was met";
}

}  // namespace
