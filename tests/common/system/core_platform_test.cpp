// The core's platform calls: the photo receiver and the restart.
#include <gtest/gtest.h>

#include <vector>

#include "common/system/core.h"
#include "common/system/core_fixture.h"
#include "platform/engine/console.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"

namespace core = common::system::core;
using platform::engine::CapturedLines;
using core_test::core_runtime;

namespace {

// ---- Photo receiver, background, restart ----

TEST_F(core_runtime, core_photoGoesOnceToTheLastReceiver) {
    // The handler of onTakePhoto is registered by load; without it the messages below would find
    // no one to take them.
    core::load();
    int first = 0;
    std::vector<Json> second;
    core::setTakePhotoFuncCallBack([&](const Json&) { ++first; });
    core::setTakePhotoFuncCallBack([&](const Json& record) { second.push_back(record); });
    CapturedLines out;
    core::L_onRPC(R"({"functionName":"onTakePhoto","parameters":[7,"/tmp/p.jpg"]})", platform::host::Origin::host);
    // The first photo uses up the receiver, so this one reaches nobody and second keeps its single
    // entry.
    core::L_onRPC(R"({"functionName":"onTakePhoto","parameters":[8,"/tmp/q.jpg"]})", platform::host::Origin::host);
    EXPECT_EQ(first, 0);
    ASSERT_EQ(second.size(), 1u);
    // The receiver gets the path alone, under "fullPath"; the number 7 appears only in the printed
    // line.
    EXPECT_EQ(second[0], (Json{{"fullPath", "/tmp/p.jpg"}}));
    EXPECT_TRUE(out.contains("onTakePhoto\t7\t/tmp/p.jpg"));
    EXPECT_TRUE(out.contains("callBack"));
}

TEST_F(core_runtime, core_restartAsksThePlatform) {
    platform::host::setPlatformName("Android");
    // On Android one bridge call does the whole restart, with no answer to wait for.
    core::__RESTART();
    ASSERT_EQ(platform::host::bridgeCalls().size(), 1u);
    EXPECT_EQ(platform::host::bridgeCalls()[0].methodName, "restartGame");
    EXPECT_EQ(platform::host::bridgeCalls()[0].className, "cc/quilmarch/tavo/mainActivity");

    // iOS: the URL scheme comes back through the bridge's callback, then the restart page opens.
    platform::host::resetBridges();
    platform::host::setPlatformName("IOS");
    core::setRestartUrl("https://restart.example/page");
    core::__RESTART();
    ASSERT_EQ(platform::host::bridgeCalls().size(), 1u);
    EXPECT_EQ(platform::host::bridgeCalls()[0].methodName, "getURLSchemes");
    // Copied out before use, because answering adds another entry to the very list it is read
    // from.
    const platform::host::BridgeCallback answer = platform::host::bridgeCalls()[0].callback;
    ASSERT_TRUE(answer);
    answer(Json{{"appUrl", "tavo"}});
    ASSERT_EQ(platform::host::bridgeCalls().size(), 2u);
    EXPECT_EQ(platform::host::bridgeCalls()[1].methodName, "openUrlWithSafari");
    EXPECT_EQ(platform::host::bridgeCalls()[1].args,
              (Json{{"url", "https://restart.example/page?appUrl=tavo://"}}));
    EXPECT_EQ(core::appUrl(), "tavo");
    // The count runs from the start of the test, so the Android and iOS restarts together have
    // exited once.
    EXPECT_EQ(host().exits, 1);

    platform::host::resetBridges();
    platform::host::setPlatformName("Windows");
    // On Windows nothing is asked of the bridge, and the exit count stays at 1.
    core::__RESTART();
    EXPECT_TRUE(platform::host::bridgeCalls().empty());
    EXPECT_EQ(host().exits, 1);
}

}  // namespace
