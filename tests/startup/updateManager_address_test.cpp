/*
 * Follows the update start up to the request for the server list: which base address is used, and
 * what has to happen before the request is sent. Desktop systems ask at once; phones go through a
 * network event, an app info call over the platform's bridge and an address query, each step
 * started by the answer to the one before. The tests play the host and the server, handing in
 * these answers and reading the requests still waiting.
 */
#include "startup/updateManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "client/globals.h"
#include "logic/http.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::StartFixture;
namespace host = platform::host;

// ---- Update base address and the first request ----

class updateManager_address : public StartFixture {};

TEST_F(updateManager_address, desktopRequestsTheServerListAtOnce) {
    start("Windows");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].url, "http://update.test/new2/update/serverList.json");
    EXPECT_EQ(globals::state().SERVER_LIST_PATH, "update/serverList.json");
}

// The release settings are changed before start, which is where they take effect.
TEST_F(updateManager_address, storeBuildReadsTheStoreServerList) {
    deployment["release"] = {{"release", true}, {"appstore", true}};
    start("MAC");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].url, "http://update.test/new2/update/appstoreServerList.json");
}

TEST_F(updateManager_address, phoneWaitsForTheNetworkAndNoNetworkShowsTheLabel) {
    start("IOS");
    EXPECT_TRUE(requests().empty());
    // Type 0 means no network: the label is shown and the chain stops before the bridge is called.
    updateManager::onChangedNetwork(0);
    EXPECT_EQ(updateManager::state().screen.label, "请检查网络");
    EXPECT_EQ(globals::state().NETWORK_TYPE, 0);
    EXPECT_TRUE(host::bridgeCalls().empty());
    EXPECT_TRUE(requests().empty());

    updateManager::onChangedNetwork(2);
    EXPECT_EQ(globals::state().NETWORK_TYPE, 2);
    ASSERT_EQ(host::bridgeCalls().size(), 1u) << "only the iOS bridge acts on iOS";
    EXPECT_EQ(host::bridgeCalls()[0].className, "AppController");
    EXPECT_EQ(host::bridgeCalls()[0].methodName, "getAppInfo");
    EXPECT_EQ(host::bridgeCalls()[0].args, (Json{{"dict", ""}}));

    // The app info is a list parted by bars. Only its first part, with the blanks around it
    // removed, goes into the query.
    updateManager::onGetAppInfo(" cc.game.app | 21 | 1 | op | model | mac | ip");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].url, "http://query.test:81/qmarch/query?pkgName=cc.game.app");
}

// The Android bridge takes its arguments as a list by position, where the iOS one takes an object
// with named values.
TEST_F(updateManager_address, androidAsksTheAndroidBridgeForTheAppInfo) {
    start("Android");
    updateManager::onChangedNetwork(1);
    ASSERT_EQ(host::bridgeCalls().size(), 1u);
    EXPECT_EQ(host::bridgeCalls()[0].className, "com/java/platform/NdkPlatform");
    EXPECT_EQ(host::bridgeCalls()[0].args, Json::array({""}));
}

// Unescaped, the & and = in the name would add a second parameter to the query. They are sent as
// %26 and %3D, and the blank as a plus sign.
TEST_F(updateManager_address, packageNameCannotChangeTheQuery) {
    start("Android");
    updateManager::onGetAppInfo("a&b=c d|x");
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].url, "http://query.test:81/qmarch/query?pkgName=a%26b%3Dc+d");
}

struct QueryCase {
    const char* name;
    std::string body;
    bool ok;
    const char* serverListUrl;  // "" when no server list is asked
};
// Lets a failed case be shown by its name instead of as raw bytes.
void PrintTo(const QueryCase& c, std::ostream* out) { *out << c.name; }

class updateManager_query : public StartFixture, public ::testing::WithParamInterface<QueryCase> {};

// A reply that parses leads on to the server list, from the new base if errCode is 0 and otherwise
// from the built-in one. A reply that does not parse, or a failed request, asks for nothing more.
TEST_P(updateManager_query, onlyErrCodeZeroReplacesTheBuiltInBase) {
    const QueryCase& c = GetParam();
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app|1");
    answer("pkgName=cc.game.app", c.body, c.ok);
    if (std::string(c.serverListUrl).empty()) {
        EXPECT_TRUE(requests().empty());
    } else {
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0].url, c.serverListUrl);
    }
}

// "[0]" is valid JSON without an errCode, so it falls back to the built-in base, while "<html>"
// cannot be parsed and ends the chain. The names become part of the test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, updateManager_query,
    ::testing::Values(QueryCase{"zero", R"({"errCode":0,"url":"http://other.test/"})", true,
                                "http://other.test/update/serverList.json"},
                      QueryCase{"one", R"({"errCode":1,"url":"http://other.test/"})", true,
                                "http://update.test/new2/update/serverList.json"},
                      QueryCase{"none", R"({"url":"http://other.test/"})", true,
                                "http://update.test/new2/update/serverList.json"},
                      QueryCase{"notObject", R"([0])", true,
                                "http://update.test/new2/update/serverList.json"},
                      QueryCase{"notJson", "<html>", true, ""}, QueryCase{"failed", "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(updateManager_address, unreachableQueryServiceAlertsAndWaitsForTheNextNetworkEvent) {
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "", false);
    EXPECT_EQ(alerts, (std::vector<std::string>{"服务器连接失败"}));
    // The first network event has already made a bridge call; clearing it lets the count of 1
    // stand for the second event alone.
    host::clearBridgeCalls();
    updateManager::onChangedNetwork(2);
    EXPECT_EQ(host::bridgeCalls().size(), 1u) << "the next event asks again";
}

// Two network events lead to two queries and so to two server list requests. The first list that
// arrives starts the game once and drops the other request.
TEST_F(updateManager_address, firstServerListCancelsTheOthersAndLateNetworkEventsAskNothing) {
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    updateManager::onChangedNetwork(1);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "{}");
    answer("pkgName=cc.game.app", "{}");
    ASSERT_EQ(requests().size(), 2u);
    // The id is kept now, because a cancelled request no longer shows up in requests().
    const std::int64_t second = requests()[1].id;
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(logic::http::state().requireList.count(second), 0u) << "cancelled";
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(gameStarts, 1);
    host::clearBridgeCalls();
    updateManager::onChangedNetwork(2);
    EXPECT_TRUE(host::bridgeCalls().empty());
}

// Here the events come in through the host instead of by direct calls, and each is given one frame
// to reach its handler before the result is read.
TEST_F(updateManager_address, updatePhaseHandlersTakeTheHostsEvents) {
    start("Android");
    host::postEvent("onChangedNetwork", Json::array({0}));
    frames(1);
    EXPECT_EQ(updateManager::state().screen.label, "请检查网络");
    host::postEvent("onChangedNetwork", Json::array({2}));
    frames(1);
    host::postEvent("onAppInfo", Json::array({"cc.game.app|21|1|op|model|mac|ip"}));
    frames(1);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].url, "http://query.test:81/qmarch/query?pkgName=cc.game.app");
}

}  // namespace
