/*
 * Drives the start-up as far as the update list and checks what follows when the installed build
 * and the target differ in engineBuild, or when the installed build is not listed. Each test
 * plants an update/config.json with build 3003 before start(), since the deployment itself names
 * 3001. On iOS and Android the steps have a fixed order: network event, app info, query reply,
 * server list, update list. The outcome is then read from the one bridge call that deletes the
 * folder or, on Windows, from the message shown instead.
 */
#include "startup/updateManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/config.h"
#include "client/globals.h"
#include "platform/engine/console.h"
#include "platform/host/bridges.h"
#include "updateManager_fixture.h"

namespace {

using updateTest::kList;
namespace host = platform::host;

// ---- A target on another engine build ----

using updateManager_update = updateTest::UpdateFixture;

TEST_F(updateManager_update, engineBuildMismatchDropsTheUpdateFolderAndDecidesAgain) {
    // The installed update (build 3003 on the old engine) lies in the writable folder.
    writeWritable("update/config.json", R"({"scriptsVersion":3003})");
    writeWritable("update/data/a.json", "old");
    // The native side deletes what it is asked to; the installed build number goes with it.
    host::setIosResponder([this](const host::BridgeCall& call) {
        // Only the delete call has an effect; other bridge calls just get the empty answer below.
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
    // Index 1 is build 3003, so the installed build is on engine 2 while 3001 and 3004 keep engine
    // 1.
    builds["updateList"][1]["engineBuild"] = 2;
    // Drops the calls of the earlier steps, so that the count of one below covers only what the
    // update list sets off.
    host::clearBridgeCalls();
    answerJson("updateList.json", builds);

    ASSERT_EQ(host::bridgeCalls().size(), 1u);
    EXPECT_EQ(host::bridgeCalls()[0].methodName, "deleteDirectory");
    EXPECT_EQ(host::bridgeCalls()[0].args, (Json{{"path", writable + "update"}}));
    EXPECT_FALSE(std::filesystem::exists(writable + "update"));
    // With update/config.json gone, the version falls back to the 3001 of the deployment.
    EXPECT_EQ(config::scriptsVersion(), 3001);
    // Packaged 3001 and the target share an engine: the start goes round again.
    answerJson("serverList.json", serverListDoc(3004));
    // The document names two servers; a second pass that appended to the first one's entries would
    // give four.
    EXPECT_EQ(globals::state().serverList.size(), 2u);
    answerJson("updateList.json", builds);
    // Counted from 3001, both later builds bring a file list, 3003 included although its
    // engineBuild differs.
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
    // The Android call passes its arguments by position in an array, where the iOS call passes an
    // object with the key "path".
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
    // Nothing is outstanding either, so the start stops at the message and does not go round
    // again.
    EXPECT_TRUE(requests().empty());
}

}  // namespace
