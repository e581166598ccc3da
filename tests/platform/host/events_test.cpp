#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/director.h"
#include "platform/host/fake_backend.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform;

class hostEvents : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        host::setEntry([this](const std::string& text) {
            received.push_back(Json::parse(text));
            if (onEvent) onEvent();
        });
    }
    std::vector<Json> received;
    std::function<void()> onEvent;
};

TEST_F(hostEvents, eventsOfHostCallsArriveOnALaterFrameOneAtATimeInOrder) {
    host().connectResult = 0;
    host::C_connectAsync("127.0.0.1", 9000);
    host::C_http(2, "http://127.0.0.1/x");
    host().respondHttp(2, {0, "h", "b"});
    host::C_close();
    EXPECT_TRUE(received.empty()) << "nothing arrives inside the call";

    std::vector<std::size_t> seenAtEach;
    onEvent = [&] { seenAtEach.push_back(received.size()); };
    frames(1);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0]["functionName"], "onConnect");
    EXPECT_EQ(received[0]["parameters"], Json::array({0, ""}));
    EXPECT_EQ(received[1]["functionName"], "onHttpRepose");
    EXPECT_EQ(received[1]["parameters"], Json::array({2}));
    EXPECT_EQ(received[2]["functionName"], "onClose");
    EXPECT_EQ(seenAtEach, (std::vector<std::size_t>{1, 2, 3}));
}

TEST_F(hostEvents, eventRaisedWhileHandlingAnotherWaitsForTheNextFrame) {
    onEvent = [&] {
        if (received.size() == 1) host::C_close();
    };
    host::C_connectAsync("127.0.0.1", 9000);
    frames(1);
    EXPECT_EQ(received.size(), 1u);
    frames(1);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1]["functionName"], "onClose");
}

TEST_F(hostEvents, callFromATimerDeliversOnTheFollowingFrame) {
    engine::Director::instance().scheduler().scheduleOnce([] { host::C_connectAsync("h", 1); }, 0);
    frames(1);
    EXPECT_TRUE(received.empty());
    frames(1);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(hostEvents, throwingEntryDoesNotStopTheNextEvent) {
    onEvent = [&] {
        if (received.size() == 1) throw std::runtime_error("bad handler");
    };
    host::postEvent("a");
    host::postEvent("b");
    frames(1);
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(hostEvents, fakeRecordsSentTextsWithTheirMode) {
    host::C_senddata("{\"functionName\":\"x\"}", 0);
    host::C_senddata("secret", 1);
    ASSERT_EQ(host().sent.size(), 2u);
    EXPECT_EQ(host().sent[1].text, "secret");
    EXPECT_EQ(host().sent[1].mode, 1);
}

TEST_F(hostEvents, platformNameIsAHostSetting) {
    EXPECT_EQ(host::C_platform(), "Windows");
    for (const char* name : {"IOS", "Android", "MAC"}) {
        host::setPlatformName(name);
        EXPECT_EQ(host::C_platform(), name);
    }
}

}  // namespace
