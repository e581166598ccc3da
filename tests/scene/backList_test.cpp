/*
 * Drives the stack of back-key handlers with small handlers that record or count their calls.
 * setBackScene pushes a handler unless it is already there, goBackScene runs the top one, and
 * removeList takes one off, so a handler stays in charge until something removes it. The stack is
 * shared state, which the tests read through _list() to check its size beside the calls. The last
 * test comes in from the host's side: an onBack message in JSON goes through the client's RPC
 * entry and ends at the same top handler.
 */
#include "scene/backList.h"

#include <gtest/gtest.h>

#include "common/system/core.h"
#include "logic/init.h"
#include "platform/engine/console.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/popupScreens.h"
#include "support/screen.h"

namespace backList = scene::backList;
namespace host = platform::host;

namespace {

using backList_stack = support::ScreenPlatform;

// Counts the OnExit calls recorded on the bridge so far, so a case that wants only its own has to
// reset the bridges first.
std::size_t exits() {
    std::size_t count = 0;
    for (const host::BridgeCall& call : host::bridgeCalls())
        count += call.methodName == "OnExit" ? 1 : 0;
    return count;
}

// Each back key calls the top handler with "releaseUp" and leaves it on the stack, until the
// handler takes itself off.
TEST_F(backList_stack, theTopHandlerRunsOnEveryKeyUntilItLeaves) {
    std::vector<std::string> seen;
    const backList::backHandler under =
        backList::makeHandler([&](const backList::TouchArgs& args) { seen.push_back("under " + args.event); });
    const backList::backHandler f =
        backList::makeHandler([&](const backList::TouchArgs& args) { seen.push_back("f " + args.event); });
    backList::setBackScene(under);
    // Capturing starts after the first push, so the single printed line must come from one of the
    // two pushes of f.
    platform::engine::CapturedLines printed;
    backList::setBackScene(f);
    backList::setBackScene(f);
    EXPECT_EQ(printed.lines().size(), 1u);  // the second push is printed and refused
    ASSERT_EQ(backList::_list().size(), 2u);
    backList::goBackScene();
    backList::goBackScene();
    // Two keys have not moved f from the top; only its removal uncovers the handler below, which
    // gets the third key.
    backList::removeList(f);
    backList::goBackScene();
    EXPECT_EQ(seen, (std::vector<std::string>{"f releaseUp", "f releaseUp", "under releaseUp"}));
}

TEST_F(backList_stack, aPushedAgainHandlerKeepsItsPlace) {
    std::vector<int> seen;
    const auto a = backList::makeHandler([&](const backList::TouchArgs&) { seen.push_back(1); });
    const auto b = backList::makeHandler([&](const backList::TouchArgs&) { seen.push_back(2); });
    backList::setBackScene(a);
    backList::setBackScene(b);
    // With a moved to the top, the next key would record 1; the recorded 2 shows that b is still
    // there.
    backList::setBackScene(a);  // not moved to the top
    backList::goBackScene();
    backList::setBackScene(nullptr);  // printed, nothing pushed
    EXPECT_EQ(backList::_list().size(), 2u);
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST_F(backList_stack, aHandlerThatTakesItselfOffActsOnce) {
    int acted = 0;
    // Declared before it is assigned because the lambda captures it by reference: when the key
    // arrives, self already holds the finished handler that removeList needs.
    backList::backHandler self;
    self = backList::makeHandler([&](const backList::TouchArgs& args) {
        if (args.event != "releaseUp") return;
        ++acted;
        backList::removeList(self);
    });
    backList::setBackScene(self);
    backList::goBackScene();
    backList::goBackScene();  // empty now: the quit, nothing on Windows
    EXPECT_EQ(acted, 1);
    EXPECT_TRUE(backList::_list().empty());
}

// An empty stack quits on Android only; a reset with no handler only empties the stack.
TEST_F(backList_stack, anEmptyStackQuitsOnAndroid) {
    for (const char* platform : {"Android", "IOS", "Windows"}) {
        // Clears the calls of the previous platform, so that exits() counts this pass alone.
        host::resetBridges();
        host::setPlatformName(platform);
        int called = 0;
        backList::setBackScene(backList::makeHandler([&](const backList::TouchArgs&) { ++called; }));
        backList::setBackScene(nullptr, true);
        EXPECT_TRUE(backList::_list().empty());
        backList::goBackScene();
        EXPECT_EQ(called, 0);
        EXPECT_EQ(exits(), std::string(platform) == "Android" ? 1u : 0u) << platform;
    }
}

TEST_F(backList_stack, theHostsBackKeyReachesTheStack) {
    common::system::core::setIsClient(true);
    common::system::core::load();
    scene::popupScreens::install();
    handler::init::load();
    int called = 0;
    backList::setBackScene(backList::makeHandler([&](const backList::TouchArgs& args) {
        // Counts only a call with "releaseUp" and no widget, since a key press, unlike a touch,
        // has no touched widget to pass on.
        called += args.event == "releaseUp" && !args.widget ? 1 : 0;
    }));
    common::system::core::L_onRPC(R"({"functionName":"onBack","parameters":[]})",
                                  host::Origin::host);
    EXPECT_EQ(called, 1);
}

}  // namespace
