#include "handler/init.h"

#include <gtest/gtest.h>

#include "handlerFixture.h"
#include "platform/host/host.h"

namespace {

namespace userdata = logic::userdata;
namespace host = platform::host;

using init_platformCallbacks = handlerTest::HandlerFixture;

TEST_F(init_platformCallbacks, loadRegistersTheEventsAndAsksThePlatformToStart) {
    host::setPlatformName("Android");
    handler::init::load();
    for (const std::string& name : handler::init::platformEvents()) {
        EXPECT_TRUE(common::system::core::hasListener(name)) << name;
    }
    std::vector<std::string> calls;
    for (const auto& call : host::bridgeCalls()) calls.push_back(call.methodName);
    EXPECT_EQ(calls, (std::vector<std::string>{"platformInit", "getAppInfo"}));
}

TEST_F(init_platformCallbacks, theChannelIsTheReportedOneOrTheOwnBuild) {
    handler::init::load();
    int refreshed = 0;
    handler::init::hooks().refreshLoginButtons = [&] { ++refreshed; };
    EXPECT_EQ(handler::init::getPlatform(), "tavo");
    deliver("platformInit", {"dev-9", "uc"});
    EXPECT_EQ(userdata::data().deviceId, "dev-9");
    EXPECT_EQ(handler::init::getPlatform(), "uc");
    deliver("platformInit", {"dev-9", ""});
    EXPECT_EQ(handler::init::getPlatform(), "tavo");
    EXPECT_EQ(refreshed, 2);
}

TEST_F(init_platformCallbacks, appInfoFillsItsSevenFieldsTrimmed) {
    handler::init::load();
    deliver("onAppInfo", {"cc.tavo | 2.1|phone|cmcc|X1|aa:bb| 10.0.0.2 "});
    const auto& info = userdata::data().appInfo;
    EXPECT_EQ(info.pkgName, "cc.tavo");
    EXPECT_EQ(info.verSdk, "2.1");
    EXPECT_EQ(info.appType, "phone");
    EXPECT_EQ(info.appOperate, "cmcc");
    EXPECT_EQ(info.appModel, "X1");
    EXPECT_EQ(info.mac, "aa:bb");
    EXPECT_EQ(info.ip, "10.0.0.2");
    deliver("onAppInfo", {"only"});  // short texts leave the rest empty
    EXPECT_EQ(userdata::data().appInfo.pkgName, "only");
    EXPECT_EQ(userdata::data().appInfo.ip, "");
}

TEST_F(init_platformCallbacks, theOtherEventsReachTheLoginSubsystemsHook) {
    handler::init::load();
    std::vector<std::string> seen;
    handler::init::hooks().platformEvent = [&](const std::string& name, const std::vector<Json>&) {
        seen.push_back(name);
    };
    int backKeys = 0;
    handler::init::hooks().onBack = [&] { ++backKeys; };
    deliver("onPayResult", {1});
    deliver("onBack", Json::array());
    EXPECT_EQ(seen, (std::vector<std::string>{"onPayResult"}));
    EXPECT_EQ(backKeys, 1);  // the back key goes to the back-key stack
}

}  // namespace
