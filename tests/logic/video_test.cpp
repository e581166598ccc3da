/*
 * Drives the video module against a host that records its calls, and checks the address played,
 * the order of host calls, the callbacks and the popups. Tests start on iOS with a fixed stream
 * base and an empty popup record, then change the platform name, the network type or the native
 * flag. Popups are answered by calling okFunc or cancelFunc on the recorded message, so whatever a
 * confirmation starts runs inside the test's own call. Where an exact call list matters, the
 * record is cleared after the setup steps so that only the step under test is compared.
 */
#include "logic/video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "logic/event.h"
#include "platform/engine/console.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"
#include "support/popup_recorder.h"
#include "support/video_view.h"

namespace {

namespace core = common::system::core;
namespace host = platform::host;
using support::hostCallCount;
using support::lastPlayedAddress;
using support::viewCalls;

class VideoTest : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        core::setIsClient(true);
        core::load();
        video::load();
        support::recordPopups(seen);
        onPhone("IOS");
        video::setVideoURI("rtmp://m/live/");
    }
    // The platform name is held both by the host and by the globals, so both are changed together;
    // setting one alone would leave them disagreeing.
    static void onPhone(const char* name) {
        host::setPlatformName(name);
        globals::state().platform = name;
    }
    // The network the host last reported.
    static void network(int type) {
        // The type is stored before the event goes out, so a listener sees the same value whether
        // it reads the state or the event's argument.
        globals::state().NETWORK_TYPE = type;
        logic::event::pushEvent("ON_CHANGED_NETWORK", {type});
    }
    // Popups add up over a whole test, so the sizes checked below are running totals, not counts
    // per step.
    support::PopupRecord seen;
};

class video_addresses : public VideoTest {};
class video_wifi : public VideoTest {};
class video_playback : public VideoTest {};
class video_events : public VideoTest {};

TEST_F(video_addresses, baseIdAndPlayTypeMakeTheAddress) {
    const struct {
        bool native;
        const char* id;
        const char* playType;
        const char* address;
    } cases[] = {
        {false, "ab12", "", "rtmp://m/live/ab12"},
        {false, "ab12", "_1", "rtmp://m/live/ab12_1"},
        {false, "a.b_c-9", "", "rtmp://m/live/a.b_c-9"},
        {true, "intro/a.mp4", "", "intro/a.mp4"},
    };
    for (const auto& c : cases) {
        video::setVideoNative(c.native);
        video::playVideo(c.id, c.playType);
        EXPECT_EQ(lastPlayedAddress(), c.address) << c.id << c.playType;
        EXPECT_EQ(video::getPlayType(), c.playType);
    }
}

TEST_F(video_addresses, theDefaultBaseIsTheDeploymentsAndAConnectionReplacesIt) {
    // Drops the base that SetUp put in place; otherwise currentVideoURI would return that one and
    // not the deployment's.
    video::reset();
    ASSERT_TRUE(deploy::load());
    const std::string packaged = video::currentVideoURI();
    // With position 0, rfind can match only at the very start, so this is a prefix check.
    EXPECT_EQ(packaged.rfind("rtmp://", 0), 0u) << packaged;
    EXPECT_TRUE(packaged.ends_with("/live/")) << packaged;
    video::playVideo("ab12");
    EXPECT_EQ(lastPlayedAddress(), packaged + "ab12");
    video::setVideoURI("rtmp://other/live/");
    video::playVideo("ab12");
    EXPECT_EQ(lastPlayedAddress(), "rtmp://other/live/ab12");
}

// A refused id leaves the last accepted one in place, so the play that follows uses ab12. Letters,
// digits, dot, underscore and hyphen are accepted; a space, a slash or a question mark is enough
// to refuse the id.
TEST_F(video_addresses, anIdOfOtherCharactersNeverEntersTheUnitAndIsNotPrinted) {
    video::setVideoRealID("ab12");
    platform::engine::CapturedLines lines;
    for (const char* id : {"a b&c", "../x", "ab?k=1", ""}) {
        video::setVideoRealID(std::string(id));
        video::playVideo(std::string(id));
        EXPECT_EQ(video::getVideoRealID(), "ab12") << id;
    }
    EXPECT_FALSE(lines.contains("a b&c"));
    EXPECT_FALSE(lines.contains("ab?k"));
    EXPECT_EQ(lastPlayedAddress(), "rtmp://m/live/ab12") << "the known id plays";
    // One foreign character at the very end refuses the id too, so the check has to cover the
    // whole string.
    EXPECT_FALSE(video::isStreamId("ab12\n"));
    EXPECT_TRUE(video::isStreamId("AZaz09._-"));
}

TEST_F(video_wifi, offWifiTheFirstPlayAsksAndAfterConfirmNoLaterPlayAsks) {
    globals::state().NETWORK_TYPE = 1;
    video::playVideo("ab12");
    // The play is held back until the popup is answered; the host has not been called yet.
    EXPECT_EQ(hostCallCount("C_playVideo"), 0);
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "当前不在wifi网络下，是否继续播放？");
    EXPECT_EQ(seen.messages[0].box.okStr, "确认");
    EXPECT_EQ(seen.messages[0].box.cancelStr, "返回");
    // Confirming does two things: it starts the playback that was held back, and it is remembered
    // for later plays.
    seen.messages[0].box.okFunc();
    EXPECT_TRUE(video::getVideoPlaying());
    EXPECT_EQ(lastPlayedAddress(), "rtmp://m/live/ab12");
    network(2);
    // Type 1 is off Wi-Fi, as in the first play of this test, but the earlier agreement covers
    // this change and the play after it, so the popup total stays at 1.
    network(1);
    video::playVideo("cd34", "_1");
    EXPECT_EQ(seen.messages.size(), 1u) << "agreed once in the run";
    EXPECT_EQ(lastPlayedAddress(), "rtmp://m/live/cd34_1");
}

TEST_F(video_wifi, backPlaysNothingAndTheNextPlayAsksAgain) {
    globals::state().NETWORK_TYPE = 0;
    video::playVideo("ab12");
    ASSERT_EQ(seen.messages.size(), 1u);
    // Cancelling stores no agreement but keeps the id, so the plain play() below has something to
    // play and asks a second time.
    seen.messages[0].box.cancelFunc();
    EXPECT_FALSE(video::getVideoPlaying());
    video::play();
    ASSERT_EQ(seen.messages.size(), 2u);
    EXPECT_EQ(hostCallCount("C_playVideo"), 0);
    // A local file is played without asking.
    video::setVideoNative(true);
    video::playVideo("intro/a.mp4");
    EXPECT_EQ(seen.messages.size(), 2u);
    EXPECT_EQ(lastPlayedAddress(), "intro/a.mp4");
}

// A missing id ends the play before the network question; otherwise the user would be asked about
// a video that does not exist.
TEST_F(video_wifi, withNoIdNothingPlaysAndNothingAsks) {
    globals::state().NETWORK_TYPE = 1;
    video::playVideo();
    video::play();
    EXPECT_TRUE(seen.messages.empty());
    EXPECT_EQ(hostCallCount("C_playVideo"), 0);
}

TEST_F(video_wifi, aNetworkChangeOffWifiRestartsAndLaterChangesAreStillHeard) {
    // This play reaches the host at once, without a popup, which gives the counts below their
    // starting point of one play.
    video::playVideo("ab12");
    ASSERT_EQ(hostCallCount("C_playVideo"), 1);
    network(1);  // stops, then asks before playing again
    EXPECT_FALSE(video::getVideoPlaying());
    ASSERT_EQ(seen.messages.size(), 1u);
    seen.messages[0].box.okFunc();
    EXPECT_EQ(hostCallCount("C_playVideo"), 2);
    network(2);
    EXPECT_TRUE(video::getVideoPlaying()) << "Wi-Fi changes nothing";
    // Agreement was given above, so this change stops and plays again without asking: stops go
    // from 1 to 2 and plays from 2 to 3. It also shows that the restart put the network listener
    // back.
    network(3);
    EXPECT_EQ(hostCallCount("C_stopVideo"), 2) << "the change after a restart is heard";
    EXPECT_EQ(hostCallCount("C_playVideo"), 3);
    video::stopVideo();
    network(1);
    EXPECT_EQ(hostCallCount("C_playVideo"), 3) << "a stop ends the listening";
}

TEST_F(video_playback, aPlayWhilePlayingStopsFirstAndTheEarlierCallbacksAreGone) {
    std::vector<std::string> ran;
    video::playVideo("ab12", "", {[&] { ran.push_back("first succ"); }, {}, {}}, 1);
    EXPECT_EQ(video::state().zorder, 1);
    // Forgets the calls of the first play, so the list below holds only what the second one
    // causes.
    host::clearBridgeCalls();
    video::playVideo("cd34", "_1", {{}, [&] { ran.push_back("second fail"); }, {}});
    // The old playback is taken down completely before the new one begins: hide, stop and
    // auto-lock on, then play, layer and auto-lock off. The layer is 0 because the second call
    // names none; the 1 of the first play is not carried over.
    EXPECT_EQ(viewCalls(), (std::vector<std::string>{
                               "IOS C_hideVideo []", "IOS C_stopVideo []",
                               R"(IOS AppController.setAutoLockScreen {"flag":true})",
                               R"(IOS C_playVideo ["rtmp://m/live/cd34_1"])",
                               R"(IOS AppController.videoZorder {"zorder":"0"})",
                               R"(IOS AppController.setAutoLockScreen {"flag":false})"}))
        << "the Android layer's call does nothing on iOS";
    // The second call brings only a fail callback, so an empty funcSucc shows that the callbacks
    // are replaced as a set and not merged.
    EXPECT_FALSE(video::state().funcSucc);
    EXPECT_TRUE(video::state().funcFail);
    EXPECT_EQ(video::state().zorder, 0);
    // Being replaced counts as neither success nor failure, so no callback of either playback has
    // run.
    EXPECT_TRUE(ran.empty());
}

TEST_F(video_playback, theAndroidLayerComesBeforeThePlayAndTheIosLayerAfter) {
    onPhone("Android");
    video::playVideo("ab12", "", {}, 1);
    EXPECT_EQ(viewCalls(), (std::vector<std::string>{
                               R"(Android cc/quilmarch/tavo/mainActivity.androidVideoZorder ["1"])",
                               R"(Android C_playVideo ["rtmp://m/live/ab12"])"}));
    onPhone("IOS");
    // Ends the playback started as Android. Were it still running, the next play would stop it
    // first and put extra calls at the front of the expected list.
    video::stopVideo();
    host::clearBridgeCalls();
    video::playVideo("ab12", "", {}, 1);
    EXPECT_EQ(viewCalls(), (std::vector<std::string>{
                               R"(IOS C_playVideo ["rtmp://m/live/ab12"])",
                               R"(IOS AppController.videoZorder {"zorder":"1"})",
                               R"(IOS AppController.setAutoLockScreen {"flag":false})"}))
        << "the Android bridge does nothing on iOS, the iOS wrapper nothing on Android";
}

TEST_F(video_playback, aStopWhenIdleStillLetsTheScreenLockAndDropsTheCallbacks) {
    video::playVideo("ab12", "", {[] {}, [] {}, [] {}});
    video::stopVideo();
    host::clearBridgeCalls();
    video::playVideo("ab12");
    video::stopVideo();
    video::playVideo("ab12", "", {[] {}, {}, {}});
    // Hiding does not clear the playing flag, so the stop below still has a playback to end.
    video::hideVideo();  // hidden, still counted as playing
    EXPECT_TRUE(video::getVideoPlaying());
    host::clearBridgeCalls();
    video::stopVideo();
    video::stopVideo();
    // The first stop makes the first three calls, and sends the hide again although the video is
    // already hidden. The second finds nothing playing and only turns auto-lock on, which gives
    // the repeated last entry.
    EXPECT_EQ(viewCalls(), (std::vector<std::string>{
                               "IOS C_hideVideo []", "IOS C_stopVideo []",
                               R"(IOS AppController.setAutoLockScreen {"flag":true})",
                               R"(IOS AppController.setAutoLockScreen {"flag":true})"}));
    EXPECT_FALSE(video::state().funcSucc);
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_EQ(video::getVideoRealID(), "ab12") << "stopping keeps the id";
    // The single hide counted here came from the first stop, since the record was cleared after
    // the earlier hideVideo.
    video::hideVideo();
    EXPECT_EQ(hostCallCount("C_hideVideo"), 1) << "nothing to hide while idle";
}

TEST_F(video_playback, onWindowsAndWithoutTheHostsFunctionsNothingIsCalled) {
    onPhone("Windows");
    video::playVideo("ab12", "", {}, 1);
    video::hideVideo();
    video::stopVideo();
    video::setVideoSize(0, 46, 242, 320);
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_TRUE(viewCalls().empty());
    EXPECT_FALSE(video::supportsVideo());

    onPhone("Android");
    // Takes away one host function on a platform that otherwise plays video, to separate a missing
    // function from an unsupported platform.
    host::removeFunction("C_playVideo");
    video::playVideo("ab12");
    EXPECT_TRUE(viewCalls().empty());
    // A play that cannot start must leave no network listener behind, or a later network change
    // would act on a playback that never began.
    EXPECT_EQ(logic::event::listenerCount("ON_CHANGED_NETWORK"), 0u);
}

// A true from supportsVideo does not promise that a play reaches the host: for MAC it is true, and
// the play still records no call.
TEST_F(video_playback, aPlatformOtherThanTheSupportedOnePlaysNothingButAllMeansEveryPhone) {
    EXPECT_TRUE(video::supportsVideo());
    onPhone("MAC");
    EXPECT_TRUE(video::supportsVideo()) << "the host decides whether it has the functions";
    video::playVideo("ab12");
    EXPECT_TRUE(viewCalls().empty()) << "the Mac host offers none";
}

TEST_F(video_events, theHostsEventsRunTheCallbacksAndPushTheirEventsAServersAreRefused) {
    std::vector<std::string> heard;
    for (const char* name : {"ON_VIDEO_SUCC", "ON_VIDEO_ERROR", "ON_VIDEO_FINISH"}) {
        // The name is captured by value because the loop variable changes each round, while heard
        // is shared by reference so that callbacks and events land in one ordered list.
        logic::event::listen(name, [&heard, name](const std::vector<Json>&) {
            heard.push_back(name);
        });
    }
    video::setVideoNative(true);
    video::playVideo("intro/a.mp4", "", {[&] { heard.push_back("succ"); },
                                         [&] { heard.push_back("fail"); },
                                         [&] { heard.push_back("finish"); }});
    host::postEnvelope(R"({"functionName": "onVideoSucc", "parameters": []})");
    // Posted messages are handled when a frame runs. Without this frame the list would be empty in
    // any case, and the refusal would not be shown.
    frames(1);
    EXPECT_TRUE(heard.empty()) << "only the host sends it";
    for (const char* name : {"onVideoSucc", "onVideoError", "onVideoFinish"}) {
        host::postEvent(name);
    }
    frames(1);
    // For each host event the playback's callback runs before the pushed event. The callbacks also
    // stay set after one has run, since fail and finish still follow succ.
    EXPECT_EQ(heard, (std::vector<std::string>{"succ", "ON_VIDEO_SUCC", "fail", "ON_VIDEO_ERROR",
                                               "finish", "ON_VIDEO_FINISH"}));
    EXPECT_TRUE(seen.messages.empty()) << "a local file fails silently";
}

TEST_F(video_events, aFullStreamsErrorOffersARetryOfTheSameIdAtLayerZeroWithoutItsCallbacks) {
    int failed = 0;
    video::playVideo("ab12", "", {[] {}, [&] { ++failed; }, [] {}}, 1);
    // The fail callback runs and the retry popup opens as well; having a callback does not
    // suppress the question.
    video::onVideoError();
    EXPECT_EQ(failed, 1);
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "视频加载出错，是否重试？");
    EXPECT_EQ(seen.messages[0].box.okStr, "重试");
    EXPECT_EQ(seen.messages[0].box.cancelStr, "取消");
    video::setVideoRealID("other");  // the retry keeps the failed playback's id
    host::clearBridgeCalls();
    // The retry starts over with the id held by the popup. Layer 1 and the three callbacks are not
    // passed on, so the layer falls back to 0.
    seen.messages[0].box.okFunc();
    EXPECT_EQ(lastPlayedAddress(), "rtmp://m/live/ab12");
    EXPECT_EQ(video::state().zorder, 0);
    EXPECT_FALSE(video::state().funcSucc || video::state().funcFail || video::state().funcFinish);
    // The retry failing calls no callback, so failed stays at 1, but it opens a second retry
    // popup.
    video::onVideoError();
    EXPECT_EQ(failed, 1);
    // Audio only fails silently.
    video::playVideo("ab12", "_1");
    video::onVideoError();
    // Both popups come from the full stream, one from the first error and one from the retry's;
    // the error with play type _1 adds none.
    EXPECT_EQ(seen.messages.size(), 2u);
}

}  // namespace
