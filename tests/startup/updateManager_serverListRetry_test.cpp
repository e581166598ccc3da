// A server list that cannot be fetched: the box "服务器连接失败" with a retry, on the desktop and on
// the phones, once no other server-list request is still on its way; the retry asks again and a
// later answer goes on with the update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/updateManager.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::StartFixture;

class updateManager_serverListRetry : public StartFixture,
                                      public ::testing::WithParamInterface<std::string> {};

TEST_P(updateManager_serverListRetry, aFailedListIsToldAndTheRetryAsksAgain) {
    start(GetParam());
    if (GetParam() != "Windows") {
        updateManager::onChangedNetwork(2);
        updateManager::onGetAppInfo("cc.game.app");
        answerJson("pkgName=cc.game.app", Json{{"errCode", 1}});
    }
    answer("serverList.json", "", false);
    ASSERT_EQ(alerts, (std::vector<std::string>{"服务器连接失败"}));
    ASSERT_EQ(retries.size(), 1u);
    EXPECT_FALSE(asked("serverList.json"));

    retries[0]();
    ASSERT_TRUE(asked("serverList.json")) << "the retry asks again";
    answerJson("serverList.json", serverListDoc(3001));
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(alerts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, updateManager_serverListRetry,
                         ::testing::Values("Windows", "Android", "IOS"));

class updateManager_serverListRetryPhone : public StartFixture {};

TEST_F(updateManager_serverListRetryPhone, aFailureWhileAnotherRequestIsOnItsWayWaitsForThatOne) {
    start("Android");
    updateManager::downloadServerList();
    updateManager::downloadServerList();
    answer("serverList.json", "", false);
    EXPECT_TRUE(alerts.empty()) << "the other request may still bring the list";
    answer("serverList.json", "", false);
    EXPECT_EQ(alerts, (std::vector<std::string>{"服务器连接失败"}));
}

}  // namespace
