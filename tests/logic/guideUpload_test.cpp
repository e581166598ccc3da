#include "logic/guideUpload.h"

#include <gtest/gtest.h>

#include <string>

#include "common/system/core.h"
#include "client/deploy.h"
#include "logic/http.h"
#include "platform/engine/console.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using namespace logic;
namespace core = common::system::core;

class guideUpload_report : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        core::setIsClient(true);
        core::load();
        deploy::apply({{"syskey", "k y&="}});
        http::load();
    }
    // An Android device whose platform reports the id.
    void androidDevice(const std::string& id) {
        platform::host::setPlatformName("Android");
        guideUpload::setDeviceId();
        platform::host::postEvent("platformInit", Json::array({id, "channel"}));
        frames(1);
        ASSERT_EQ(guideUpload::getDeviceId(), id);
    }
    std::size_t platformInitAsks() const {
        std::size_t asks = 0;
        for (const platform::host::BridgeCall& call : platform::host::bridgeCalls())
            asks += call.methodName == "platformInit" ? 1 : 0;
        return asks;
    }
};

TEST_F(guideUpload_report, reportsTheStepWithEveryValueEncoded) {
    androidDevice("dev 1&x=2");
    guideUpload::setServerUrl("http://login.test/lg");
    guideUpload::setCharId(Json(77));
    platform::engine::CapturedLines lines;
    guideUpload::uploadGuide(10003);
    ASSERT_EQ(host().httpRequests.size(), 1u);
    EXPECT_EQ(host().httpRequests[0].url,
              "http://login.test/lg?type=102&syskey=k+y%26%3D&deviceId=dev+1%26x%3D2&charid=77"
              "&actionId=10003");
    EXPECT_TRUE(lines.contains("uploadGuide\thttp://login.test/lg\t77\t10003"));
    EXPECT_FALSE(lines.contains("k y")) << "the key is never printed";
}

TEST_F(guideUpload_report, withoutACharacterIdItSendsZeroUntilOneIsSet) {
    androidDevice("d1");
    guideUpload::setServerUrl("http://login.test/lg");
    guideUpload::uploadGuide(3);
    guideUpload::setCharId(Json(""));  // "" changes nothing
    guideUpload::setCharId(Json());    // nor an absent id
    guideUpload::uploadGuide(4);
    guideUpload::setCharId(Json("acc9"));
    guideUpload::uploadGuide(5);
    ASSERT_EQ(host().httpRequests.size(), 3u);
    EXPECT_NE(host().httpRequests[0].url.find("&charid=0&actionId=3"), std::string::npos);
    EXPECT_NE(host().httpRequests[1].url.find("&charid=0&actionId=4"), std::string::npos);
    EXPECT_NE(host().httpRequests[2].url.find("&charid=acc9&actionId=5"), std::string::npos);
}

TEST_F(guideUpload_report, withoutADeviceIdItAsksThePlatformAndDropsTheStep) {
    platform::host::setPlatformName("Android");
    guideUpload::setServerUrl("http://login.test/lg");
    guideUpload::uploadGuide(1);
    EXPECT_TRUE(host().httpRequests.empty());
    EXPECT_EQ(platformInitAsks(), 1u);
    platform::host::postEvent("platformInit", Json::array({"late-id", "channel"}));
    frames(2);
    EXPECT_EQ(guideUpload::getDeviceId(), "late-id");
    EXPECT_TRUE(host().httpRequests.empty()) << "the dropped step is not sent later";
    guideUpload::uploadGuide(2);
    ASSERT_EQ(host().httpRequests.size(), 1u);
    EXPECT_NE(host().httpRequests[0].url.find("&actionId=2"), std::string::npos);
}

TEST_F(guideUpload_report, deviceIdComesFromTheIosCallback) {
    platform::host::setPlatformName("IOS");
    guideUpload::setDeviceId();
    const auto& calls = platform::host::bridgeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().methodName, "getDeviceId");
    ASSERT_TRUE(calls.back().callback);
    calls.back().callback(Json{{"udid", "ios-udid"}});
    EXPECT_EQ(guideUpload::getDeviceId(), "ios-udid");
}

TEST_F(guideUpload_report, desktopHasNoDeviceIdToAskFor) {
    guideUpload::setServerUrl("http://login.test/lg");
    guideUpload::uploadGuide(1);
    EXPECT_EQ(guideUpload::getDeviceId(), "");
    EXPECT_TRUE(host().httpRequests.empty());
    EXPECT_EQ(platformInitAsks(), 0u);
}

TEST_F(guideUpload_report, withoutAServerAddressNothingIsSent) {
    androidDevice("d1");
    platform::engine::CapturedLines lines;
    guideUpload::uploadGuide(1);
    EXPECT_TRUE(lines.contains("lgServerUrl got nil"));
    EXPECT_TRUE(host().httpRequests.empty());
}

TEST_F(guideUpload_report, replyIsOnlyPrinted) {
    struct Case {
        int result;
        std::string body;
        const char* line;
    };
    const std::vector<Case> cases = {
        {-1, "", "连接服务器失败"},
        {0, R"({"errCode":0})", "uploadGuide succeed"},
        {0, R"({"errCode":3,"errMsg":"x"})", "uploadGuide failed"},
        {0, "not json", "uploadGuide failed"},
    };
    androidDevice("d1");
    guideUpload::setServerUrl("http://login.test/lg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        platform::engine::CapturedLines lines;
        guideUpload::uploadGuide(3);
        host().respondHttp(host().httpRequests.back().id, {c.result, "", c.body});
        frames(1);
        EXPECT_TRUE(lines.contains(c.line));
    }
    EXPECT_EQ(host().httpRequests.size(), cases.size()) << "a failed step is not sent again";
}

}  // namespace
