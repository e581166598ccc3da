/*
 * Checks which native call each bridge function makes on the running platform, with what
 * arguments, and how answers and failures come back. Tests set a platform name, optionally install
 * a responder that plays the native side, call the bridge and compare the recorded calls or the
 * captured console lines. iOS calls carry named fields and most answers return directly or through
 * a callback, while Android calls carry a positional list and the start-up answer arrives later as
 * an event. The platform name has to be set before the call under test.
 */
#include "client/bridge.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "client/iosBridge.h"
#include "platform/engine/console.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using platform::engine::CapturedLines;
using platform::host::bridgeCalls;

class bridge_calls : public support::FreshPlatform {
protected:
    // Flattens each recorded call to "platform class method args" with the arguments as compact
    // JSON, so one text comparison covers the order of calls, the target class and whether an
    // object or an array was sent.
    std::vector<std::string> callNames() {
        std::vector<std::string> names;
        for (const auto& call : bridgeCalls()) {
            names.push_back(call.platform + " " + call.className + " " + call.methodName + " " +
                            call.args.dump());
        }
        return names;
    }
};

TEST_F(bridge_calls, onlyTheRunningPlatformsCallActs) {
    struct Case {
        std::string platformName;
        std::vector<std::string> calls;
    };
    // The same three functions run for each platform. The screen lock reaches only Android, and
    // the desktop names expect neither a call nor a printed line.
    const std::vector<Case> cases = {
        {"IOS",
         {R"(IOS AppController deleteDirectory {"path":"w/update"})",
          R"(IOS AppController showToolBar {"dict":""})"}},
        {"Android",
         {R"(Android cc/quilmarch/tavo/Util deleteDirectory ["w/update"])",
          R"(Android com/java/platform/NdkPlatform showToolBar {"dict":""})",
          R"(Android cc/quilmarch/tavo/Util LockScreen [])"}},
        {"Windows", {}},
        {"MAC", {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.platformName);
        // Drops the calls recorded for the previous platform, which would otherwise be counted
        // again in this case.
        platform::host::resetBridges();
        platform::host::setPlatformName(each.platformName);
        CapturedLines printed;
        bridge::deleteDirectory("w/update");
        bridge::showToolBar();
        bridge::applyScreenLock("1");
        EXPECT_EQ(callNames(), each.calls);
        if (each.calls.empty()) {
            EXPECT_TRUE(printed.lines().empty());
        }
    }
}

TEST_F(bridge_calls, aFailedIosCallPrintsItsCodeAndWordsAndAnswersTheCode) {
    platform::host::setPlatformName("IOS");
    const std::vector<std::pair<int, std::string>> cases = {
        {-1, "INVALID PARAMETERS"}, {-2, "CLASS NOT FOUND"},          {-3, "METHOD NOT FOUND"},
        {-4, "EXCEPTION OCCURRED"}, {-5, "INVALID METHOD SIGNATURE"}, {-9, "UNKNOWN"}};
    for (const auto& [code, words] : cases) {
        SCOPED_TRACE(code);
        // The code is copied into the responder under its own name because C++17 does not allow a
        // structured binding to be captured directly.
        platform::host::setIosResponder([code = code](const platform::host::BridgeCall&) {
            return platform::host::IosBridgeAnswer{false, code};
        });
        CapturedLines printed;
        const iosBridge::Answer answer =
            iosBridge::callStaticMethod("NoSuchClass", "getAppInfo", Json{{"dict", ""}});
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.value, code);
        // The printed line is tab-separated: class, method, arguments, code in brackets, words. A
        // code outside -1 to -5, here -9, reads UNKNOWN.
        EXPECT_EQ(printed.lines().back(), "NoSuchClass\tgetAppInfo\t{\"dict\":\"\"}\t[" +
                                              std::to_string(code) + "]\t" + words);
    }
}

TEST_F(bridge_calls, offIosTheIosBridgeAnswersFailureAndCallsNothing) {
    for (const char* platformName : {"Android", "Windows", "MAC"}) {
        SCOPED_TRACE(platformName);
        platform::host::setPlatformName(platformName);
        const iosBridge::Answer answer =
            iosBridge::callStaticMethod("AppController", "gameInit", {});
        EXPECT_FALSE(answer.ok);
        // Off iOS the value stays null, unlike a failed call on iOS, which carries its code there.
        EXPECT_TRUE(answer.value.is_null());
    }
    EXPECT_TRUE(bridgeCalls().empty());
}

TEST_F(bridge_calls, printedArgumentsHideSecretFields) {
    platform::host::setPlatformName("IOS");
    // A failing answer makes the bridge print the call with its arguments, which gives the checks
    // below a line to inspect.
    platform::host::setIosResponder([](const platform::host::BridgeCall&) {
        return platform::host::IosBridgeAnswer{false, -4};
    });
    CapturedLines printed;
    // Hiding goes by field name and reaches nested objects, as accessToken inside extra shows,
    // while orderId stays readable.
    bridge::platformPayIos(Json{{"orderId", "o-77"},
                                {"sign", "c2lnbmVk"},
                                {"uSession", "s-5150"},
                                {"extra", {{"accessToken", "t-8008"}}}});
    EXPECT_TRUE(printed.contains("\"sign\":\"<hidden>\""));
    EXPECT_TRUE(printed.contains("o-77"));
    for (const char* secret : {"c2lnbmVk", "s-5150", "t-8008"}) {
        EXPECT_FALSE(printed.contains(secret)) << secret;
    }
    // The platform still gets the values.
    ASSERT_EQ(bridgeCalls().size(), 1u);
    EXPECT_EQ(bridgeCalls()[0].args["sign"], "c2lnbmVk");
}

TEST_F(bridge_calls, iosRestartOpensTheRestartPageWithTheAppSchemeAndQuits) {
    platform::host::setPlatformName("IOS");
    // The restart takes two steps: it first asks for the app's URL scheme, and only the callback
    // opens the page and requests the exit. Until the callback runs, exitRequested() must stay
    // false.
    bridge::restart("http://restart.test/r.html");
    ASSERT_EQ(bridgeCalls().size(), 1u);
    EXPECT_EQ(bridgeCalls()[0].methodName, "getURLSchemes");
    ASSERT_TRUE(bridgeCalls()[0].callback);
    EXPECT_FALSE(platform::host::exitRequested());
    // Running the callback records a second call, and growing the list could move the entry that
    // holds it, so a copy is run instead.
    const platform::host::BridgeCallback callback = bridgeCalls()[0].callback;
    callback(Json{{"appUrl", "tavo"}});
    ASSERT_EQ(bridgeCalls().size(), 2u);
    EXPECT_EQ(bridgeCalls()[1].methodName, "openUrlWithSafari");
    // The scheme "tavo" from the answer gets "://" added and is passed on in the appUrl query
    // field.
    EXPECT_EQ(bridgeCalls()[1].args, (Json{{"url", "http://restart.test/r.html?appUrl=tavo://"}}));
    EXPECT_TRUE(platform::host::exitRequested());
}

TEST_F(bridge_calls, deviceMemoryIsUsedOnlyWhenTheAnswerIsANumber) {
    platform::host::setPlatformName("IOS");
    // One query gets a number and the others get the text "lots", so getDeviceMemoryFree has to
    // reject an answer that succeeded but has the wrong type.
    platform::host::setIosResponder([](const platform::host::BridgeCall& call) {
        if (call.methodName == "getDeviceMemory")
            return platform::host::IosBridgeAnswer{true, 536870912};
        return platform::host::IosBridgeAnswer{true, "lots"};
    });
    EXPECT_EQ(bridge::getDeviceMemory(), 536870912.0);
    EXPECT_FALSE(bridge::getDeviceMemoryFree().has_value());
    platform::host::setPlatformName("Windows");
    EXPECT_FALSE(bridge::getDeviceMemory().has_value());
}

TEST_F(bridge_calls, androidArgumentsFollowTheNativeMethodsOrder) {
    platform::host::setPlatformName("Android");
    bridge::setTags("42", {"7", "9"});
    bridge::createStaminaPush(900);
    bridge::choosePhoto(bridge::PhotoSource::camera, 200, 300, "head", true, false, {});
    bridge::voiceRecorder(bridge::Voice::play, "v/1.amr");
    bridge::androidVideoZorder(3);
    // Arguments are reordered and converted on the way. The tags 7 and 9 become "7,9," with a
    // trailing comma, startPhoto gets "head" ahead of 200 and 300, and numbers go as texts except
    // the 4 for audioRecorder.
    EXPECT_EQ(
        callNames(),
        (std::vector<std::string>{
            R"(Android cc/quilmarch/tavo/Util setTags ["42","7,9,"])",
            R"(Android cc/quilmarch/tavo/Util createPush ["1","900","活力满啦，一起来跟女神玩游戏呦，亲～"])",
            R"(Android cc/quilmarch/tavo/Util startPhoto ["head","1","1","200","300"])",
            R"(Android cc/quilmarch/tavo/Util audioRecorder ["PLAY_AUDIO",4,"v/1.amr"])",
            R"(Android cc/quilmarch/tavo/mainActivity androidVideoZorder ["3"])"}));
}

TEST_F(bridge_calls, theRecordedPlatformAnswersWithTheFoldersDeviceId) {
    // Ties the recorded platform's answer to the id derived from the writable folder, so both
    // platforms below must report that same id.
    platform::host::setDeviceIdAnswer(platform::host::folderDeviceId(writable), "uc");
    const std::optional<std::string> id = platform::host::folderDeviceId(writable);
    ASSERT_TRUE(id);
    platform::host::setPlatformName("IOS");
    std::string udid;
    // The id is compared right after the call, so the callback has to run before getDeviceId
    // returns.
    bridge::getDeviceId([&](const Json& record) { udid = record.value("udid", ""); });
    EXPECT_EQ(udid, *id);

    platform::host::setPlatformName("Android");
    std::vector<Json> delivered;
    platform::host::setEntry([&](const std::string& text, platform::host::Origin) {
        delivered.push_back(Json::parse(text));
    });
    bridge::platformStart();
    // On Android the answer waits as an event, and the entry function receives it as JSON text
    // only once pending events are delivered.
    platform::host::deliverPendingEvents();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].value("functionName", ""), "platformInit");
    EXPECT_EQ(delivered[0].value("parameters", Json()), Json::array({*id, "uc"}));

    // Another folder has its own id; a damaged file is made anew.
    const std::string other = support::makeTempFolder("bridge_deviceId");
    const std::optional<std::string> second = platform::host::folderDeviceId(other);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *id);
    // Overwrites the stored id with text of the wrong form. folderDeviceId must then make a new
    // 32-character id instead of returning the file's content or failing.
    std::FILE* file = std::fopen((other + "/deviceId").c_str(), "w");
    ASSERT_TRUE(file);
    std::fputs("not an id\n", file);
    std::fclose(file);
    const std::optional<std::string> remade = platform::host::folderDeviceId(other);
    ASSERT_TRUE(remade);
    EXPECT_EQ(remade->size(), 32u);
    EXPECT_NE(*remade, "not an id");
}

}  // namespace
