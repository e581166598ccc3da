// The armature preload of a battle: what it loads, the tips of its bar as loads complete, and
// the continuation on the next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/battle/scene.h"
#include "battle/battleTables.h"
#include "scene/battle/battleSceneFixture.h"
#include "logic/userdata.h"
#include "scene/loadingBar.h"
#include "scene/sceneManager.h"

namespace {

namespace bscene = battle::scene;
using battle::core::animEntry;

// The call counter starts at zero for a test because gtest builds a new fixture object for it; a
// loop over cases inside one test has to reset it by hand.
class battleScene_preload : public support::BattleSceneFixture {
protected:
    // A missing label becomes a readable text instead of a null dereference, so a tip comparison
    // without a bar fails with "(no bar)" in its message.
    static std::string tip() {
        const auto label = scene::loadingBar::tips();
        return label ? label->text() : "(no bar)";
    }
    int calls = 0;
};

TEST_F(battleScene_preload, theTipFollowsTheShareOfLoadsLeftAndFuncRunsTheFrameAfter) {
    // Holding must be switched on before the preload starts, so that the loads stay pending and
    // the test decides when they complete.
    host().holdAsyncLoads = true;
    // A monster's two hit armatures and the eighteen shared ones.
    bscene::loadAllAnimSuper({{2, 2001}}, [this] { ++calls; });
    ASSERT_EQ(host().heldAsyncLoads(), 20u);
    EXPECT_EQ(tip(), "正在确定路线");
    // With twenty loads, 5 done leaves 15, exactly 75 percent, and the first tip stays; 6 done
    // leaves 14 and the second appears. The pairs 10 and 11, then 15 and 16, do the same around 50
    // and 25 percent left. The last tip, already up at 16, must still stand at 20.
    const std::vector<std::pair<int, std::string>> expected = {
        {5, "正在确定路线"},  {6, "前往地方岗哨"},  {10, "前往地方岗哨"}, {11, "正在勘察敌情"},
        {15, "正在勘察敌情"}, {16, "正在清理杂兵"}, {19, "正在清理杂兵"}, {20, "准备作战...."},
    };
    int done = 0;
    for (const auto& [after, text] : expected) {
        // The table counts loads from the start, while the host is told how many more to complete:
        // going from 6 to 10 completes 4.
        host().completeAsyncLoads(static_cast<std::size_t>(after - done));
        done = after;
        EXPECT_EQ(tip(), text) << "after " << after;
    }
    EXPECT_EQ(calls, 0) << "func waits for the next frame";
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scene::loadingBar::this_()) << "the bar is removed";
    // This name is not among the shared armatures, so it can come only from the monster's entry.
    EXPECT_EQ(bscene::state().animList.count("effects_a035"), 1u);
    EXPECT_EQ(bscene::state().animList.size(), 20u);
}

TEST_F(battleScene_preload, whatEachKindOfEntryLoads) {
    struct Case {
        const char* what;
        bool lowMemory;
        std::vector<animEntry> list;
        std::size_t loads;
    };
    // Eighteen shared armatures are the base, and low memory drops three of them. The badge adds
    // three of its own, giving 21.
    const Case cases[] = {
        // Badge 8's armature has no row: skipped; its skills have no hit armature.
        {"low memory without skills: the fifteen shared", true, {{1, 8}}, 15},
        {"low memory skips a monster's hit armatures", true, {{2, 2001}}, 15},
        {"a badge: its body and both hit armatures", false, {{1, 1}}, 18 + 3},
        {"nothing but the shared ones", false, {}, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Names registered by the previous case would be skipped and lower the count, so the
        // battle starts afresh before the flags are set.
        restart();
        calls = 0;
        logic::userdata::data().lowMemory = c.lowMemory;
        host().holdAsyncLoads = true;
        bscene::loadAllAnimSuper(c.list, [this] { ++calls; });
        EXPECT_EQ(host().heldAsyncLoads(), c.loads);
        host().completeAsyncLoads(c.loads);
        frames(1);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(battleScene_preload, withNothingPendingFuncRunsOnTheNextFrame) {
    // Every shared armature is already registered for this battle.
    const char* shared[] = {
        "function_3",      "gold",        "exp",          "skillEffect", "function_10",
        "summon_anim_001", "function_5",  "ui_shanguang", "function_7",  "function_8",
        "function_9",      "function_15", "effects_a113", "mohunSkill",  "effects_a997",
        "effects_a118",    "function_6",  "runtoscene01"};
    // An entry in the list is enough for a name to count as loaded; no armature file is needed
    // here.
    for (const char* name : shared) bscene::state().animList[name] = 1;
    host().holdAsyncLoads = true;
    bscene::loadAllAnimSuper({}, [this] { ++calls; });
    EXPECT_EQ(host().heldAsyncLoads(), 0u);
    // Even with nothing to wait for, the continuation does not run inside the call, so a caller
    // meets the same order in both situations.
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(battleScene_preload, aLoadFinishingAfterTheBattleWasLeftChangesNothing) {
    host().holdAsyncLoads = true;
    bscene::loadAllAnimSuper({}, [this] { ++calls; });
    // The battle is left while all eighteen loads are still held, so their completions arrive with
    // no battle to return to.
    bscene::leaveThisScene(false);
    host().completeAsyncLoads(18);
    // Two frames give a late continuation one frame more than it normally needs.
    frames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(battleScene_preload, aBattleGoesThroughTheBattleLoadingSceneToTheBattleScene) {
    battle();
    logic::userdata::data().lowMemory = true;
    battle::core::prepareView(*bf);  // no view installed: printed, nothing shown
    bscene::prepareView(bf);
    EXPECT_EQ(scene::sceneManager::currentScene(),
              scene::sceneManager::SceneType::battleLoadingScene);
    advance(2);  // the fade, endCall on the next frame, the loads, the change, its fade
    EXPECT_EQ(scene::sceneManager::currentScene(), scene::sceneManager::SceneType::tvbattleScene);
    EXPECT_TRUE(bscene::state().this_);
}

TEST_F(battleScene_preload, aHitArmatureIdThatIsNotANumberIsSkippedAndPrinted) {
    auto skill = [](int64_t id, const char* hurt) {
        return Json{
            {"id", id}, {"name", "s"}, {"group", id}, {"level", 1}, {"skillhurtanimid", hurt}};
    };
    // The two rows differ in their hit armature id: "2035x" starts with digits, so a parser that
    // stopped at the first letter would wrongly accept it as 2035.
    support::installBattleTables(Json::array(), Json::array(), 1,
                                 Json::array({skill(900, "2035x"), skill(901, "2036")}));
    logic::userdata::data().lowMemory = true;
    host().holdAsyncLoads = true;
    testing::internal::CaptureStdout();
    bscene::loadAllAnimSuper({{3, 900}, {3, 901}}, [] {});
    const std::string printed = testing::internal::GetCapturedStdout();
    // Fifteen shared loads under low memory plus one for 2036: a skill entry's hit armature is
    // loaded even where a monster's is skipped.
    EXPECT_EQ(host().heldAsyncLoads(), 15u + 1);
    EXPECT_EQ(bscene::state().animList.count("effects_a036"), 1u);
    EXPECT_NE(printed.find("2035x"), std::string::npos) << printed;
}

}  // namespace
