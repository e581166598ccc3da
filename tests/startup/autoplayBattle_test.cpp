// The unattended player's battles on the real battle screen with the packaged tables: the guided
// first stage (auto play has no button there) played to its report with both lessons passed by
// touches, and a stage it plays by tapping the auto button.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "battle/core.h"
#include "battle/newGuide.h"
#include "battle/pve.h"
#include "scene/battle/scene.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/sceneGuide.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "common/db.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/touch.h"
#include "scene/campaignHooks.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "startup/autoplay.h"
#include "startup/autoplayBattle.h"
#include "support/battle_player.h"
#include "support/client_units.h"
#include "support/fresh_platform.h"

namespace {

namespace core = common::system::core;
namespace bscene = battle::scene;
namespace cmd = battle::view::cmd;

// Runs real battles with the unattended player switched on and the console captured. Tests start a
// battle, move game time on in small steps and watch the host's sent texts or the current scene
// for its end.
class battleScene_lessons : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        support::startClientUnits(writable);
        // A fatal assertion inside startClientUnits leaves only that function, so SetUp has to
        // stop here itself or it would start the player on units that are not up.
        if (HasFatalFailure()) return;
        lines = std::make_unique<platform::engine::CapturedLines>();
        autoplay::start(true);
    }
    void TearDown() override {
        // Ends the capture before the platform under it is taken down.
        lines.reset();
        FreshPlatform::TearDown();
    }
    // Starts the stage's battle on the screen and lets the player play until the battle has sent
    // its report (or the time runs out); answers the game seconds it took.
    double play(int64_t pveId, double limit = 600) {
        // The function returns a value, so it cannot use ASSERT, and a battle that failed to start
        // does not stop it. Callers check bf themselves afterwards.
        bf = battle::pve::startPveBattle(support::demoStartRecord(pveId), false, false, 0, true);
        EXPECT_TRUE(bf);
        double waited = 0;
        // At 0.1 s a step, the default limit allows about 6000 steps. The limit counts game time,
        // not real time.
        while (waited < limit && !reported()) {
            advance(0.1);
            waited += 0.1;
        }
        return waited;
    }
    // Searches every text sent so far, and nothing here clears them, so once true it stays true.
    // Tests that fight twice count the reports instead.
    bool reported() {
        for (const auto& sent : host().sent) {
            if (sent.text.find("endPveBattle") != std::string::npos) return true;
        }
        return false;
    }
    // What the screen shows when a battle does not get on: the guide's state, the hand, the
    // commands around the cursor and which fighters take touches.
    static std::string debugState() {
        const auto& s = bscene::state();
        const auto& g = bscene::guideState();
        auto flag = [](const char* name, bool value) {
            return std::string(" ") + name + " " + (value ? "1" : "0");
        };
        std::string out = flag("wait", s.waitFlag) + flag("auto", s.autoFlag) +
                          flag("tip", bscene::guideTipShown()) +
                          flag("hold", g.newGuideClosePlay) + flag("close", bool(g.closeCall)) +
                          flag("click", g.clickShown) + " enemy " +
                          std::to_string(s.clickRoleId) + " tips " + std::to_string(g.tipsShown);
        if (g.oldActionGuide) out += " last " + g.oldActionGuide->dump();
        const auto& d = bscene::damageState();
        // The node is held weakly and may be gone by the time a failure is described, in which
        // case the hand is left out.
        if (auto on = d.handOn.lock()) {
            // handAt is in the node's own coordinates and the hit test needs world ones. If the
            // widget hit is not the one the hand stands on, something else is taking the touches.
            const auto world = on->worldTransform().apply(d.handAt);
            auto* hit = platform::engine::ui::hitTest(world);
            out += " hand on " + on->name() + " hit " + (hit ? hit->name() : std::string("none"));
        }
        if (s.bf) {
            const auto& play = s.bf->play;
            const auto list = play.playList.find(play.round);
            out += " round " + std::to_string(play.round) + " at " +
                   std::to_string(play.playedAction);
            if (list != play.playList.end()) {
                const auto size = static_cast<std::int64_t>(list->second.size());
                // Shows the four commands before the cursor and the two from it on, numbered from
                // 1. With playedAction at 10, i runs from 6 to 11 and prints [7] to [12]. The
                // lower bound of 0 covers the start of a round, and the signed size keeps the
                // comparisons signed.
                for (std::int64_t i = std::max<std::int64_t>(0, play.playedAction - 4);
                     i < size && i < play.playedAction + 2; ++i) {
                    out += " [" + std::to_string(i + 1) + "]" +
                           battle::view::toJson(list->second[static_cast<std::size_t>(i)]).dump();
                }
            }
        }
        // A slot may have no view, and a view no touch widget; those are left out.
        for (const auto& [slot, view] : s.Role) {
            if (view && view->touch) {
                out += " slot" + std::to_string(slot) +
                       flag("touch", view->touch->isTouchEnabled());
            }
        }
        return out;
    }
    bool printed(const std::string& fragment) const { return lines->contains(fragment); }

    // Held by the fixture so that the play list can still be read once the battle has ended and
    // its screen is gone.
    std::shared_ptr<battle::core::battleField> bf;
    std::unique_ptr<platform::engine::CapturedLines> lines;
};

TEST_F(battleScene_lessons, theGuidedFirstStageIsPlayedToItsReportWithBothLessonsByTouches) {
    play(1);
    ASSERT_TRUE(bf);
    EXPECT_TRUE(bf->noAuto) << "the first stage hides the auto button";
    EXPECT_TRUE(printed("== battle shown: stage 1"));
    // The streamed text is built only when the check fails, so the long dump costs a passing run
    // nothing.
    EXPECT_TRUE(reported()) << "the battle ends and its report goes to the server\n"
                            << lines->joined() << debugState();
    const auto* stage = battle::pve::stageOf(*bf);
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->usedGuide4) << "the burst lesson was met";
    // The skill lesson: the fighter it names casts its skill after it.
    std::optional<int64_t> taught;
    bool cast = false;
    // The order of the walk matters: a skill counts only once a lesson has set taught, and only if
    // the same fighter casts it. A cast before the lesson, or by another fighter, leaves cast
    // false.
    for (const auto& [round, list] : bf->play.playList) {
        for (const battle::view::ViewCommand& command : list) {
            if (const auto* lesson = battle::view::payloadOf<cmd::spMaxManual>(command))
                taught = lesson->roleId;
            const auto* skill = battle::view::payloadOf<cmd::onSkillActionEffect>(command);
            if (taught && skill && skill->roleId == taught) cast = true;
        }
    }
    EXPECT_TRUE(taught) << "the skill lesson was met";
    EXPECT_TRUE(cast) << "and its fighter cast the skill, tapped on the screen";
}

TEST_F(battleScene_lessons, theTutorialBattleIsPlayedByTouchesToItsLeave) {
    bf = battle::newGuide::startGuideBattle(true);
    ASSERT_TRUE(bf);
    bool shown = false, left = false;
    for (double waited = 0; waited < 600 && !left; waited += 0.1) {
        advance(0.1);
        const bool onScreen = scene::sceneManager::currentScene() ==
                              scene::sceneManager::SceneType::tvbattleScene;
        // The loop begins before the battle screen is up. Without remembering that it was shown,
        // the first step off that scene would already count as leaving it.
        shown = shown || onScreen;
        left = shown && !onScreen;
    }
    if (!left) ADD_FAILURE() << lines->joined() << debugState();
    EXPECT_TRUE(printed("== battle shown: tutorial"));
    EXPECT_TRUE(left) << "its last step leaves for the hub";
}

// Auto play's choices among equal links come from the battle's own seeded draw: the same start
// record, played twice, plays the same list.
TEST_F(battleScene_lessons, theSameStageStartedTwicePlaysTheSameList) {
    // The first run's report stays in the host's list, so the second run has to wait for a count
    // of 2 rather than for any report.
    const auto reports = [this] {
        int count = 0;
        for (const auto& sent : host().sent)
            count += sent.text.find("endPveBattle") != std::string::npos ? 1 : 0;
        return count;
    };
    std::vector<Json> lists;
    // Runs are numbered from 1 so that the number is also the count of reports expected when that
    // run is over.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        bf = battle::pve::startPveBattle(support::demoStartRecord(2), false, false, 0, true);
        ASSERT_TRUE(bf);
        for (double waited = 0; waited < 600 && reports() < run; waited += 0.1) advance(0.1);
        ASSERT_EQ(reports(), run) << "the battle ends and sends its report" << debugState();
        // Flattens all rounds into one array in play order. As JSON, the commands of both runs can
        // be compared with a plain equality.
        Json list = Json::array();
        for (const auto& [round, commands] : bf->play.playList)
            for (const battle::view::ViewCommand& command : commands)
                list.push_back(battle::view::toJson(command));
        lists.push_back(std::move(list));
    }
    ASSERT_EQ(lists.size(), 2u);
    // Two empty or cut-off lists could also be equal, so the length is checked before the
    // comparison means anything.
    EXPECT_GT(lists[0].size(), 100u) << "a whole stage was played";
    EXPECT_EQ(lists[0], lists[1]);
}

// A running battle asks the file system nothing: every picture its frames show again was found
// once, and the second battle of a run finds them all remembered.
TEST_F(battleScene_lessons, aSecondBattlesFramesAskTheFileSystemNothing) {
    const auto reports = [this] {
        int count = 0;
        for (const auto& sent : host().sent)
            count += sent.text.find("endPveBattle") != std::string::npos ? 1 : 0;
        return count;
    };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        bf = battle::pve::startPveBattle(support::demoStartRecord(2), false, false, 0, true);
        ASSERT_TRUE(bf);
        // Stays empty until the battle screen is up, which keeps the questions asked while loading
        // out of the count.
        std::optional<std::uint64_t> before;
        std::uint64_t asked = 0;
        int frames = 0;
        // Steps of 0.02 s, 50 to the second, so the more than 1000 frames required below stand for
        // over 20 s of battle.
        for (double waited = 0; waited < 600 && reports() < run; waited += 0.02) {
            const bool running = scene::sceneManager::currentScene() ==
                                     scene::sceneManager::SceneType::tvbattleScene &&
                                 bscene::state().this_;
            // Read before the frame is run, so the questions of the first counted frame are
            // included.
            if (running && !before) before = platform::engine::fileSystemQuestions();
            advance(0.02);
            // Once the baseline is set, every later step counts, up to and including the one in
            // which the report is sent.
            if (before) ++frames;
        }
        ASSERT_EQ(reports(), run) << "the battle ends and sends its report" << debugState();
        ASSERT_TRUE(before) << "the battle screen was shown";
        asked = platform::engine::fileSystemQuestions() - *before;
        EXPECT_GT(frames, 1000);
        // The first run is allowed its questions, since it meets the pictures for the first time.
        // Only the second has to manage with none.
        if (run == 2) {
            EXPECT_EQ(asked, 0u) << "over " << frames << " frames";
        }
    }
}

}  // namespace
