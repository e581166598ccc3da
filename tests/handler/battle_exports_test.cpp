// The battle handlers as the start-up registration reaches them: exactly the module's server
// messages are exported, and each is registered, so a message delivered as the server sends it
// runs its handler with its parameters.
#include "handler/battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "handler/all.h"
#include "handler/battleFixture.h"
#include "handler/handlerNames.h"
#include "platform/host/host.h"

namespace {

using namespace battleHandlerTest;
namespace core = common::system::core;
using battleHandler_exports = BattleHandlerTest;

// Checks the path from a server message to its handler in two parts. The first test compares the
// exported names with the list kept for the module and looks each one up after loading. The second
// sends a whole envelope through the core and watches for the handler's effects. Both load the
// core before the handlers, because the lookup and the delivery need the registered listeners.
TEST_F(battleHandler_exports, exactlyTheModulesMessagesAreExportedAndRegistered) {
    std::vector<std::string> exported;
    for (const core::NamedHandler& entry : handlers::exports()) exported.push_back(entry.name);
    // Both lists are sorted, so the order of registration plays no part in the comparison.
    std::sort(exported.begin(), exported.end());
    const auto& modules = support::handlerNamesByModule();
    const auto own = std::find_if(modules.begin(), modules.end(),
                                  [](const support::ModuleNames& m) { return m.key == "battle"; });
    // Stops the test before the iterator is read if the module has no entry.
    ASSERT_NE(own, modules.end());
    std::vector<std::string> expected = own->messages;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(exported, expected);
    // The fixed count also catches a message that has vanished from both lists, which the
    // comparison alone would accept. It changes whenever a message is added or removed.
    EXPECT_EQ(exported.size(), 24u);

    core::setIsClient(true);
    core::setRunningLogFolder(writable);
    core::load();
    ASSERT_TRUE(handler::all::load({}));
    for (const std::string& name : exported) EXPECT_NE(core::listener(name), nullptr) << name;
}

TEST_F(battleHandler_exports, aServerMessageReachesItsHandlerWithItsParameters) {
    core::setIsClient(true);
    core::setRunningLogFolder(writable);
    core::load();
    ASSERT_TRUE(handler::all::load({}));
    const Json envelope = {
        {"functionName", "onGetRandomBattleSucceed"},
        {"parameters", Json::array({Json{{"charId", 1}}, Json{{"charId", 2}}, 3})}};
    // Opened before the delivery, because a closed arena would drop the pairing and leave only the
    // spinner line.
    setArenaOpen(true);
    core::L_onRPC(envelope.dump(), platform::host::Origin::server);
    collectScreenCalls();
    // The three parameters arrive in their order as self, opponent and tier.
    EXPECT_EQ(calls, (std::vector<std::string>{"event LOADINGMIN_CHANGE true",
                                               R"(arena pairing {"charId":1} {"charId":2} 3)"}));
    // The hub is module state and not part of the fixture, so it is closed for the tests that
    // follow.
    setArenaOpen(false);
}

}  // namespace
