// The arena's start and return on the clock: the points change with the start 0.2 s after the
// answer, and the return waits for the loading scene's entry before its own 0.2 s.
#include "handler/battle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler/battleFixture.h"
#include "platform/engine/console.h"
#include "battle/pvp.h"
#include "scene/arenaResult.h"
#include "scene/loading.h"
#include "scene/main.h"

namespace {

using namespace battleHandlerTest;
using platform::engine::CapturedLines;

// Drives the arena handlers on the test clock and checks the state just before and just after each
// delay ends. The start changes the points, sends the event and installs the result callback in
// one delayed step. The return stores the experience at once, then waits for the loading scene if
// needed, and only after its own delay hands over the gift and changes the scene.
TEST_F(battleHandler_arena, pointsChangeOnlyWithTheStartAFifthOfASecondLater) {
    data().UserInfo.setPvpCnt(5);
    handlers::onNewPvpBattleSucceed({4, "1700000", Json{{"team", 1}}});
    advance(0.15);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(data().UserInfo.pvpCnt(), 5);
    // The total is now 0.25 s. The checks at 0.15 and 0.25 enclose the 0.2 s delay without
    // depending on its exact edge.
    advance(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"event PVP_CNT_CHANGE"}));
    EXPECT_EQ(data().UserInfo.pvpCnt(), 4);
    // The time came as the text "1700000" and is stored as a number.
    EXPECT_EQ(data().UserInfo.pvpRestoreTime(), 1700000);
}

TEST_F(battleHandler_arena, theStartedBattleHandsItsResultToTheResultScreen) {
    data().UserInfo.setPvpWin(4);
    ::battle::pvp::setResultCallBack({});
    handlers::onNewPvpBattleSucceed({4, 1, Json{{"team", 1}}});
    advance(0.25);
    // The callback was emptied before the start, so finding one here proves that this start
    // installed it.
    ASSERT_TRUE(::battle::pvp::resultCallBack());
    ::battle::pvp::resultCallBack()(Json{{"succeed", 1}});
    // The wins go from 4 to 5 only when the callback runs, since the start itself does not count
    // one.
    EXPECT_EQ(data().UserInfo.pvpWin(), 5) << "counted by the result screen";
    EXPECT_EQ(scene::arenaResult::state().result, (Json{{"succeed", 1}}));
}

TEST_F(battleHandler_arena, countsThatAreNoNumbersAreLeftOutAndTheBattleStillStarts) {
    data().UserInfo.setPvpCnt(3);
    data().UserInfo.setPvpRestoreTime(10);
    CapturedLines out;
    handlers::onNewPvpBattleSucceed({"四", Json::object(), Json{{"team", 1}}});
    advance(0.3);
    // The event is sent even though both values were unusable. The old count of 3 and time of 10
    // stay as they were.
    EXPECT_EQ(calls, (std::vector<std::string>{"event PVP_CNT_CHANGE"}));
    EXPECT_EQ(data().UserInfo.pvpCnt(), 3);
    EXPECT_EQ(data().UserInfo.pvpRestoreTime(), 10);
    EXPECT_TRUE(out.contains("pvpCnt: not a number"));
    EXPECT_TRUE(out.contains("pvpRestoreTime: not a number"));
}

TEST_F(battleHandler_arena, returnWaitsForTheLoadingSceneThenAFifthOfASecond) {
    struct Case {
        const char* name;
        bool loaded;
    };
    for (const Case& c : {Case{"loading scene still entering", false},
                          Case{"loading scene already in", true}}) {
        calls.clear();
        // These fields outlive a case. They are reset so that the second case cannot pass on what
        // the first one left.
        scene::loading::state().okCall = nullptr;
        scene::loading::state().isLoaded = c.loaded;
        scene::main::state().nextSubWidget = 0;
        scene::arenaResult::state().gift = nullptr;
        handlers::onPvpBattleEnd({0, 1234, Json{{"gift", 7}}});
        // The experience does not wait for the scene, so it is readable before any time has
        // passed.
        EXPECT_EQ(data().UserInfo.pvpExp(), 1234) << c.name;
        if (!c.loaded) {
            advance(1);  // the entry takes its time; nothing moves before it ends
            EXPECT_TRUE(calls.empty()) << c.name;
            ASSERT_TRUE(scene::loading::state().okCall) << c.name;
            // Moved into a local so that the function stays alive while it runs, even if the call
            // replaces the one held in the state.
            const std::function<void()> okCall = std::move(scene::loading::state().okCall);
            okCall();
        }
        // The delay starts when the entry ends, not when the answer came: the full second already
        // spent above does not count towards it.
        advance(0.15);
        EXPECT_TRUE(calls.empty()) << c.name;
        EXPECT_TRUE(scene::arenaResult::state().gift.is_null()) << c.name;
        advance(0.1);
        collectScreenCalls();
        EXPECT_EQ(calls, (std::vector<std::string>{"scene 1"})) << c.name;
        EXPECT_EQ(scene::arenaResult::state().gift, (Json{{"gift", 7}})) << c.name;
        EXPECT_EQ(scene::main::state().nextSubWidget, 4) << c.name;
    }
}

TEST_F(battleHandler_arena, arenaExperienceThatIsNoNumberIsLeftOut) {
    data().UserInfo.setPvpExp(50);
    // With the scene already in, there is no entry to wait for, and 0.3 s is enough to reach the
    // scene change.
    scene::loading::state().isLoaded = true;
    handlers::onPvpBattleEnd({1, "多", nullptr});
    EXPECT_EQ(data().UserInfo.pvpExp(), 50);
    advance(0.3);
    EXPECT_EQ(calls.front(), "scene 1");
}

}  // namespace
