// The "others" handlers: what the module exports, how messages reach it, the network type and
// the return from the background.
#include "handler/others.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "handler/all.h"
#include "handler/handlerNames.h"
#include "handler/othersFixture.h"

namespace {

using namespace othersTest;

// ---- Registration ----

TEST_F(others_handlers, exportsEveryNameTheMessageTablesGiveTheModule) {
    std::set<std::string> exported;
    for (const core::NamedHandler& entry : others::exports()) {
        // An entry with an empty function would have a name but nothing to call.
        EXPECT_TRUE(entry.function) << entry.name;
        // insert() reports false in second when the name is already in the set, which is how a
        // double export shows up.
        EXPECT_TRUE(exported.insert(entry.name).second) << entry.name << " exported twice";
    }
    std::set<std::string> expected;
    for (const support::ModuleNames& module : support::handlerNamesByModule()) {
        if (module.key != "others") continue;
        // Server messages and host events are put in one set, since the module exports both kinds
        // in one list.
        expected.insert(module.messages.begin(), module.messages.end());
        expected.insert(module.hostEvents.begin(), module.hostEvents.end());
    }
    // Equality checks both directions: a name in the tables without an export fails, and so does
    // an export that the tables don't list.
    EXPECT_EQ(exported, expected);
}

TEST_F(others_handlers, serverMessagesAndHostEventsReachTheHandlersThroughTheEntry) {
    // The client flag, the core and the handlers are set up in this order before the first
    // message. The load is asserted because the checks below mean nothing if it fails.
    core::setIsClient(true);
    core::load();
    ASSERT_TRUE(handler::all::load({}));
    record({"ON_RESUME_FROM_BACKGROUND"});
    // The item message uses the default origin, while the two host events name Origin::host. The
    // item id arrives as the text "501" and ends up as the number key 501.
    core::L_onRPC(R"({"functionName": "onAddItem", "parameters": ["501", 2]})");
    core::L_onRPC(R"({"functionName": "onChangedNetwork", "parameters": [1]})", platform::host::Origin::host);
    core::L_onRPC(R"({"functionName": "onRemuseFormBackground", "parameters": []})", platform::host::Origin::host);
    EXPECT_EQ(data().itemList.at(501), 2);
    EXPECT_EQ(globals::state().NETWORK_TYPE, 1);
    EXPECT_EQ(events, std::vector<std::string>{"ON_RESUME_FROM_BACKGROUND"});
}

// ---- Network type and background ----

TEST_F(others_handlers, networkChangeClosesTheConnectionOnlyWhenTheTypeChanges) {
    record({"ON_CHANGED_NETWORK"});
    struct Step {
        Json type;
        // A running total, not the closes of this step alone: 2 to 1 makes it 1, 1 to 0 makes it
        // 2, and 0 to 2 makes it 3.
        int closesAfter;
    };
    // Starts on Wi-Fi (2): the same type again closes nothing; each change closes once.
    const std::vector<Step> steps = {{2, 0}, {1, 1}, {1, 1}, {"1", 1}, {0, 2}, {2, 3}};
    for (const Step& step : steps) {
        // The step with the text "1" counts as type 1, so it closes nothing after a 1, and its
        // event carries the number 1.
        others::onChangedNetwork({step.type});
        EXPECT_EQ(platform::host::fakeBackend().closes, step.closesAfter) << step.type;
    }
    EXPECT_EQ(globals::state().NETWORK_TYPE, 2);
    // The event is pushed on all six steps, even on those that keep the type and close nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"ON_CHANGED_NETWORK 2", "ON_CHANGED_NETWORK 1",
                                                "ON_CHANGED_NETWORK 1", "ON_CHANGED_NETWORK 1",
                                                "ON_CHANGED_NETWORK 0", "ON_CHANGED_NETWORK 2"}));
}

TEST_F(others_handlers, networkTypeThatIsNotANumberChangesNothing) {
    record({"ON_CHANGED_NETWORK"});
    others::onChangedNetwork({"wifi"});
    // A missing argument is treated like the unreadable "wifi": no new type, no close and no
    // event.
    others::onChangedNetwork({});
    EXPECT_EQ(globals::state().NETWORK_TYPE, 2);
    EXPECT_EQ(platform::host::fakeBackend().closes, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(others_handlers, returnFromBackgroundPushesTheResumeEvent) {
    record({"ON_RESUME_FROM_BACKGROUND"});
    others::onRemuseFormBackground({});
    EXPECT_EQ(events, std::vector<std::string>{"ON_RESUME_FROM_BACKGROUND"});
}

}  // namespace
