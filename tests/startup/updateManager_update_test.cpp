#include "updateManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config.h"
#include "globals.h"
#include "platform/engine/console.h"
#include "platform/host/bridges.h"
#include "platform/host/fake_backend.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::kFile;
using updateTest::kList;
using updateTest::StartFixture;
namespace host = platform::host;

// ---- Target build and the file lists ----

class updateManager_update : public StartFixture {
protected:
    // Installed 3001, newest 3004; the update list names the given builds.
    void toFileLists(const std::vector<std::int64_t>& builds) {
        start();
        answerJson("serverList.json", serverListDoc(3004));
        answerJson("updateList.json", updateListDoc(builds));
    }
    static std::string list(const Json& entries) { return entries.dump(); }
};

TEST_F(updateManager_update, fetchesTheListsOfListedBuildsAndTheHighestBuildWinsPerPath) {
    toFileLists({3001, 3002, 3004});
    EXPECT_EQ(downloadsOf(kList),
              (std::vector<std::string>{"update/update_3002.json", "update/update_3004.json"}));
    EXPECT_EQ(tips.back(), "更新版本信息：0/2");
    for (const auto& d : host::fakeBackend().downloads) {
        EXPECT_EQ(d.base, "http://update.test/new2/");
        EXPECT_EQ(d.index, 0);
        EXPECT_EQ(d.localName, "");
    }

    // The newer list arrives first: the older one must not take its paths back.
    arrive(kList, "update/update_3004.json",
           list(Json::array({{{"savePath", "update/data/a.json"}, {"url", "b3004/a.json"}},
                             {{"savePath", "update/data/a.json"}, {"url", "b3004/a-second.json"}},
                             {{"savePath", "update/img/c.png"}, {"url", "b3004/c.png"}}})));
    EXPECT_EQ(tips.back(), "更新版本信息：1/2");
    EXPECT_TRUE(downloadsOf(kFile).empty()) << "nothing is fetched before the last list";
    arrive(kList, "update/update_3002.json",
           list(Json::array({{{"savePath", "update/data/a.json"}, {"url", "b3002/a.json"}},
                             {{"savePath", "update/data/b.json"}, {"url", "b3002/b.json"}}})));

    EXPECT_EQ(readWritable("update/log.txt"),
              "update/data/a.json b3004/a.json\n"
              "update/data/b.json b3002/b.json\n"
              "update/img/c.png b3004/c.png\n");
    EXPECT_EQ(readWritable("update/success.txt"), "");
    EXPECT_EQ(tips.back(), "更新资源：0/3");
    std::vector<std::string> fetched = downloadsOf(kFile);
    std::sort(fetched.begin(), fetched.end());
    EXPECT_EQ(fetched, (std::vector<std::string>{"b3002/b.json", "b3004/a.json", "b3004/c.png"}));
    for (const auto& d : host::fakeBackend().downloads) {
        if (d.type == kFile) {
            EXPECT_EQ(d.localName.substr(0, 7), "update/");
        }
    }

    arrive(kFile, "update/img/c.png");
    arrive(kFile, "update/data/a.json");
    EXPECT_EQ(tips.back(), "更新资源：2/3");
    EXPECT_EQ(gameStarts, 0);
    arrive(kFile, "update/data/b.json");
    EXPECT_EQ(readWritable("update/success.txt"),
              "update/img/c.png\nupdate/data/a.json\nupdate/data/b.json\n");
    EXPECT_EQ(tips.back(), "更新资源：3/3");
    EXPECT_EQ(gameStarts, 1);
    EXPECT_EQ(readWritable("GameFirstUpdate.txt"), "2");
    EXPECT_EQ(guideSteps(), (std::vector<int>{1, 2}));
    EXPECT_EQ(readWritable("update/log.txt").empty(), false) << "the journal stays";
}

TEST_F(updateManager_update, arrivalsOutsideTheJournalOrTwiceAreIgnored) {
    toFileLists({3001, 3004});
    arrive(kList, "update/update_3004.json",
           list(Json::array({{{"savePath", "update/a"}, {"url", "a"}},
                             {{"savePath", "update/b"}, {"url", "b"}}})));
    arrive(kFile, "update/other");
    arrive(kFile, "update/a");
    arrive(kFile, "update/a");
    EXPECT_EQ(readWritable("update/success.txt"), "update/a\n");
    EXPECT_EQ(gameStarts, 0);
    arrive(kList, "update/update_3004.json", "[]");
    EXPECT_EQ(readWritable("update/log.txt"), "update/a a\nupdate/b b\n") << "list told twice";
}

TEST_F(updateManager_update, storeBuildIsLimitedToItsStoreVersion) {
    deployment["release"] = {{"release", true}, {"appstore", true}};
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "{}");
    Json servers = serverListDoc(3004);
    servers["appstoreversion"] = "1.1";
    answerJson("appstoreServerList.json", servers);
    Json builds = updateListDoc({3001, 3002, 3004});
    builds["updateList"][0]["appstoreversion"] = "1.1";
    builds["updateList"][1]["appstoreversion"] = "1.1";
    builds["updateList"][2]["appstoreversion"] = "1.2";
    platform::engine::CapturedLines printed;
    answerJson("updateList.json", builds);
    EXPECT_EQ(updateManager::state().update.serverVersion, 3002);
    EXPECT_TRUE(printed.contains("3002"));
    EXPECT_EQ(downloadsOf(kList), (std::vector<std::string>{"update/update_3002.json"}));
}

TEST_F(updateManager_update, engineBuildMismatchDropsTheUpdateFolderAndDecidesAgain) {
    // The installed update (build 3003 on the old engine) lies in the writable folder.
    writeWritable("update/config.json", R"({"scriptsVersion":3003})");
    writeWritable("update/data/a.json", "old");
    // The native side deletes what it is asked to; the installed build number goes with it.
    host::setIosResponder([this](const host::BridgeCall& call) {
        if (call.methodName == "deleteDirectory") {
            std::filesystem::remove_all(call.args["path"].get<std::string>());
            std::filesystem::remove(writable + "update/config.json");
        }
        return host::IosBridgeAnswer{};
    });
    start("IOS");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "{}");
    answerJson("serverList.json", serverListDoc(3004));
    Json builds = updateListDoc({3001, 3003, 3004});
    builds["updateList"][1]["engineBuild"] = 2;
    host::clearBridgeCalls();
    answerJson("updateList.json", builds);

    ASSERT_EQ(host::bridgeCalls().size(), 1u);
    EXPECT_EQ(host::bridgeCalls()[0].methodName, "deleteDirectory");
    EXPECT_EQ(host::bridgeCalls()[0].args, (Json{{"path", writable + "update"}}));
    EXPECT_FALSE(std::filesystem::exists(writable + "update"));
    EXPECT_EQ(config::scriptsVersion(), 3001);
    // Packaged 3001 and the target share an engine: the start goes round again.
    answerJson("serverList.json", serverListDoc(3004));
    EXPECT_EQ(globals::state().serverList.size(), 2u);
    answerJson("updateList.json", builds);
    EXPECT_EQ(downloadsOf(kList),
              (std::vector<std::string>{"update/update_3003.json", "update/update_3004.json"}));
}

TEST_F(updateManager_update, androidDeletesThroughItsOwnBridge) {
    writeWritable("update/config.json", R"({"scriptsVersion":3003})");
    start("Android");
    updateManager::onChangedNetwork(2);
    updateManager::onGetAppInfo("cc.game.app");
    answer("pkgName=cc.game.app", "{}");
    answerJson("serverList.json", serverListDoc(3004));
    host::clearBridgeCalls();
    answerJson("updateList.json", updateListDoc({3001, 3004}));  // 3003 is not listed
    ASSERT_EQ(host::bridgeCalls().size(), 1u);
    EXPECT_EQ(host::bridgeCalls()[0].className, "cc/quilmarch/tavo/Util");
    EXPECT_EQ(host::bridgeCalls()[0].args, Json::array({writable + "update"}));
}

TEST_F(updateManager_update, unreachableTargetAsksForANewApp) {
    writeWritable("update/config.json", R"({"scriptsVersion":3003})");
    start("Windows");  // no bridge deletes anything here
    answerJson("serverList.json", serverListDoc(3004));
    platform::engine::CapturedLines printed;
    Json builds = updateListDoc({3001, 3003, 3004});
    builds["updateList"][1]["engineBuild"] = 2;
    answerJson("updateList.json", builds);
    EXPECT_TRUE(host::bridgeCalls().empty());
    EXPECT_EQ(updateManager::state().screen.label, "请重新下载app");
    EXPECT_TRUE(printed.contains("please download the latest app"));
    EXPECT_EQ(gameStarts, 0);
    EXPECT_TRUE(requests().empty());
}

}  // namespace
