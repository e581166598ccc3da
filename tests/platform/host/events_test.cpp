/*
 * Checks how host events reach the client's entry: queued by the call that causes them, then
 * handed over on a later frame, one at a time and in order. The fixture's entry records each
 * envelope with its origin and then runs an optional hook, through which a test can act or throw
 * in the middle of a delivery. Tests cause events through host calls or post them directly, then
 * step frames and read the record. The rest covers what the fake records of sends, the platform
 * name, the output when no entry is set, and the list of host event names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/host/fake_backend.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using namespace platform;

class hostEvents_delivery : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        // The envelope is stored before the hook runs, so a hook that reads received.size() counts
        // the current event too, and a hook that throws still leaves its event on record. Text
        // that is not JSON would throw in the parse, after its origin was stored.
        host::setEntry([this](const std::string& text, host::Origin origin) {
            origins.push_back(origin);
            received.push_back(Json::parse(text));
            if (onEvent) onEvent();
        });
    }
    std::vector<Json> received;
    std::vector<host::Origin> origins;
    // Empty unless a test sets it; it runs inside the entry, during the delivery of an event.
    std::function<void()> onEvent;
};

TEST_F(hostEvents_delivery, eventsOfHostCallsArriveOnALaterFrameOneAtATimeInOrder) {
    // The result the fake gives to a connect; it comes back as the first parameter of onConnect.
    host().connectResult = 0;
    host::C_connectAsync("127.0.0.1", 9000);
    host::C_http(2, "http://127.0.0.1/x");
    // Answers the request with id 2. The event carries just that id, not the header or body.
    host().respondHttp(2, {0, "h", "b"});
    host::C_close();
    EXPECT_TRUE(received.empty()) << "nothing arrives inside the call";

    std::vector<std::size_t> seenAtEach;
    // Notes how many events had arrived at each call. The sizes 1, 2, 3 show that every event had
    // its own call to the entry, which the final count of 3 would not.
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

TEST_F(hostEvents_delivery, eventRaisedWhileHandlingAnotherWaitsForTheNextFrame) {
    onEvent = [&] {
        // Limited to the first event; otherwise the onClose that this causes would call C_close
        // again from its own delivery.
        if (received.size() == 1) host::C_close();
    };
    host::C_connectAsync("127.0.0.1", 9000);
    frames(1);
    EXPECT_EQ(received.size(), 1u);
    frames(1);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1]["functionName"], "onClose");
}

TEST_F(hostEvents_delivery, callFromATimerDeliversOnTheFollowingFrame) {
    // Two frames are needed: one that runs the timer, and the next to deliver the event the timer
    // raised.
    engine::Director::instance().scheduler().scheduleOnce([] { host::C_connectAsync("h", 1); }, 0);
    frames(1);
    EXPECT_TRUE(received.empty());
    frames(1);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(hostEvents_delivery, throwingEntryDoesNotStopTheNextEvent) {
    onEvent = [&] {
        // The first event is already recorded when this throws, so a count of 2 after a single
        // frame means that the second was delivered in spite of it.
        if (received.size() == 1) throw std::runtime_error("bad handler");
    };
    host::postEvent("a");
    host::postEvent("b");
    frames(1);
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(hostEvents_delivery, fakeRecordsSentTextsWithTheirMode) {
    host::C_senddata("{\"functionName\":\"x\"}", 0);
    // The fake keeps the text as it was passed in, with the mode beside it, so a mode 1 text can
    // be compared in the clear.
    host::C_senddata("secret", 1);
    ASSERT_EQ(host().sent.size(), 2u);
    EXPECT_EQ(host().sent[1].text, "secret");
    EXPECT_EQ(host().sent[1].mode, 1);
}

TEST_F(hostEvents_delivery, platformNameIsAHostSetting) {
    EXPECT_EQ(host::C_platform(), "Windows");
    for (const char* name : {"IOS", "Android", "MAC"}) {
        host::setPlatformName(name);
        EXPECT_EQ(host::C_platform(), name);
    }
}

}  // namespace

namespace {

// The entry learns where each envelope came from; without an entry only the name or size is
// printed, never the envelope.
TEST_F(hostEvents_delivery, eachEnvelopeCarriesItsOriginAndNothingOfItIsPrintedWithoutAnEntry) {
    // Both posts use the name onClose on purpose: the entry can tell a host event from a server
    // message of the same name by its origin alone.
    host::postEvent("onClose");
    host::postEnvelope(R"({"functionName":"onClose","parameters":[]})");
    frames(1);
    EXPECT_EQ(origins, (std::vector<host::Origin>{host::Origin::host, host::Origin::server}));

    host::setEntry(nullptr);
    host::postEvent("onProgress", Json::array({1, 2, 3}));
    host::postEnvelope(R"({"functionName":"onLogin","parameters":["TOKEN-abc"]})");
    // Capturing starts after the posts and before the frame, because the lines are printed when
    // the events would have been delivered. The 53 bytes are the length of the whole onLogin text
    // above.
    platform::engine::CapturedLines out;
    frames(1);
    EXPECT_TRUE(out.contains("host event without an entry: onProgress"));
    EXPECT_TRUE(out.contains("server envelope of 53 bytes without an entry"));
    EXPECT_FALSE(out.contains("TOKEN"));
}

TEST(hostEvents_names, theHostsOwnEventsAreKnownByName) {
    for (const char* name : {"onConnect", "onClose", "onHttpRepose", "onDownload", "onProgress",
                             "onDownloadError", "onTakePhoto", "onChangedNetwork"}) {
        EXPECT_TRUE(host::isHostEventName(name)) << name;
    }
    // Names are compared exactly, so "onclose" with a small c is not known, nor is the empty name,
    // nor are the names of server messages.
    for (const char* name : {"onLogin", "onSyncTime", "", "onclose"}) {
        EXPECT_FALSE(host::isHostEventName(name)) << name;
    }
}

}  // namespace
