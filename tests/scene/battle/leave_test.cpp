// Leaving a battle: the loading scene, the reconnection after a link loss and the mode's leave.
#include <gtest/gtest.h>

#include <optional>

#include "scene/battle/scene.h"
#include "scene/battle/battleSceneFixture.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "logic/nc.h"
#include "scene/main.h"
#include "scene/sceneManager.h"

namespace {

namespace bscene = battle::scene;
namespace SceneType = scene::sceneManager::SceneType;

// Puts a battle in place and follows each way out of it: the scene reached, the connections asked
// of the host and how often the mode's leave callback ran. A test shows the battle or stays off
// its scene, calls one leave function of bscene and then advances the clock, because the
// reconnection and the callback are checked only after time has passed.
class battleScene_leave : public support::BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        // The two entries differ in address and port, so the address seen in the reconnection
        // proves that the entry was picked by lastId, here 2, and not by taking the first one.
        globals::state().serverList = {
            Json{{"id", 1}, {"ip", "10.0.0.1"}, {"port", 9001}},
            Json{{"id", 2}, {"ip", "10.0.0.2"}, {"port", 9002}},
        };
        logic::nc::state().lastId = 2;
        battle();
        bf->leaveSceneCallBack = [this](battle::core::battleField&) { ++leaves; };
    }
    int leaves = 0;
};

TEST_F(battleScene_leave, afterALinkLossTheReportWaitsForTheLogin) {
    struct Case {
        const char* name;
        bool disconnect;
        std::size_t connects;
        int leavesAtOnce;
    };
    // With the link lost, one connection is asked for and leaves stays 0 until afterBattleConnect
    // runs. With the link kept, there is no connection and leaves is 1 after the same second.
    for (const Case c : {Case{"link lost", true, 1, 0}, Case{"link kept", false, 0, 1}}) {
        SCOPED_TRACE(c.name);
        restart();
        // The counter belongs to the test object, which lives through both cases, so it is set
        // back by hand.
        leaves = 0;
        show(bf);
        advance(1);
        bscene::state().disconnect = c.disconnect;
        // Emptied just before the leave, so the count below holds only connections that the leave
        // caused.
        host().connects.clear();
        bscene::leaveThisScene(true);
        EXPECT_FALSE(bscene::state().this_);
        EXPECT_EQ(bscene::state().disconnect, c.disconnect) << "kept through the re-initialisation";
        EXPECT_EQ(bscene::state().bf, bf);
        EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::loading);
        advance(1);
        // Fatal on a mismatch, because connects[0] is read below and must exist.
        ASSERT_EQ(host().connects.size(), c.connects);
        EXPECT_EQ(leaves, c.leavesAtOnce);
        if (c.disconnect) {
            EXPECT_EQ(host().connects[0].ip, "10.0.0.2");
            ASSERT_TRUE(logic::nc::state().afterBattleConnect);
            logic::nc::state().afterBattleConnect();  // what the login reply runs
            EXPECT_EQ(leaves, 1);
        }
    }
}

// The battle is never shown here, so the current scene is still black. Even with disconnect set,
// the leave then neither connects nor calls back; autoFlag is reset while disconnect survives.
TEST_F(battleScene_leave, onAnotherSceneTheLeaveOnlyReinitialises) {
    bscene::state().disconnect = true;
    bscene::state().autoFlag = true;
    bscene::leaveThisScene(true);
    advance(1);
    EXPECT_TRUE(host().connects.empty());
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::black);
    EXPECT_FALSE(bscene::state().autoFlag);
    EXPECT_TRUE(bscene::state().disconnect);
}

TEST_F(battleScene_leave, theOtherLeavesReachTheMainScene) {
    struct Case {
        const char* name;
        void (*leave)();
        bool throughLoading;
        std::optional<int> firstSubWidget;  // what the hub's entrance opened by its own choice
        bool homePage;
    };
    for (const Case c : {Case{"end of the tutorial", bscene::leaveThisSceneAndGotoCreate, true,
                              std::nullopt, true},
                         Case{"home", bscene::leaveThisSceneAndGotoHome, false, std::nullopt, true},
                         Case{"arena list", bscene::leaveSceneAndGotoPvpList, false, 4, false}}) {
        SCOPED_TRACE(c.name);
        restart();
        show(bf);
        advance(1);
        c.leave();
        // Only the end of the tutorial is expected to pass through loading; for the other two just
        // the final scene is checked.
        if (c.throughLoading) {
            EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::loading);
        }
        advance(2);
        EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::mainScene);
        EXPECT_FALSE(bscene::state().this_);
        EXPECT_EQ(scene::main::state().openedFirst, c.firstSubWidget);
        EXPECT_EQ(scene::main::state().subWidget == scene::main::widgetModule("homepage"),
                  c.homePage);
        // The counter is not reset between the cases, so 0 here also covers the cases already run.
        EXPECT_EQ(leaves, 0) << "the mode's leave is not called";
    }
}

}  // namespace
