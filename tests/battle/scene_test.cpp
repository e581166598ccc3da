/*
 * Checks when leaving the battle scene opens a new connection: the link must have been lost and
 * the loading flag passed. The fixture sets up a client with two servers and the second as the
 * last used, and each case reads the outcome from the connections the fake host recorded.
 */
#include "battle/scene.h"

#include <gtest/gtest.h>

#include "common/system/core.h"
#include "client/globals.h"
#include "logic/nc.h"
#include "support/fresh_platform.h"

namespace {

namespace core = common::system::core;

class scene_leave : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        core::setIsClient(true);
        core::setRunningLogFolder(writable);
        core::load();
        globals::state().serverList = {
            Json{{"id", 1}, {"ip", "10.0.0.1"}, {"port", 9001}},
            Json{{"id", 2}, {"ip", "10.0.0.2"}, {"port", 9002}},
        };
        logic::nc::state().lastId = 2;
    }
};

TEST_F(scene_leave, onlyALeaveAfterALossReconnectsToTheLastServer) {
    struct Case {
        const char* name;
        bool disconnect;
        bool loading;
        bool connects;
    };
    for (const Case c : {Case{"link lost", true, true, true}, Case{"link kept", false, true, false},
                         Case{"left without the loading scene", true, false, false}}) {
        SCOPED_TRACE(c.name);
        // The host keeps its records from case to case, so an earlier connection would be counted
        // again without this.
        host().connects.clear();
        battle::scene::state().disconnect = c.disconnect;
        battle::scene::leaveThisScene(c.loading);
        ASSERT_EQ(host().connects.size(), c.connects ? 1u : 0u);
        if (c.connects) {
            EXPECT_EQ(host().connects[0].ip, "10.0.0.2");
        }
        // Leaving does not reset the flag.
        EXPECT_EQ(battle::scene::state().disconnect, c.disconnect);
    }
}

}  // namespace
