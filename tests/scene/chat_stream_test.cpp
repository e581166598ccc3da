// The room scene's live stream: the stream query, the stream messages, the state bar's switches,
// the music, the placement and the restart from the background, with the video unit and the
// runtime's handlers as they run.
#include "scene/chat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "common/db.h"
#include "common/system/core.h"
#include "handler/nc.h"
#include "handler/others.h"
#include "handler/room.h"
#include "logic/event.h"
#include "logic/http.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "logic/video.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "scene/guide/core.h"
#include "sceneManagerFixture.h"
#include "support/popup_recorder.h"
#include "support/room_state.h"
#include "support/video_view.h"

namespace {

namespace chat = scene::chat;
namespace core = common::system::core;
namespace host = platform::host;
namespace ui = platform::engine::ui;
namespace sceneManager = scene::sceneManager;
using logic::userdata::data;
using support::lastPlayedAddress;

// The id of the room's owner. The stream query sends it as charId, so it is the 42 in the address
// that the query test expects.
constexpr std::int64_t kOwner = 42;
// The volume the tests expect whenever the stream is silent. It is neither 0 nor 1, so a muted
// stream (0) and music given back (0.7) cannot be confused.
constexpr double kMusic = 0.7;
constexpr const char* kLive = R"({"errCode": 0, "type": 1, "streamId": "ab12"})";
constexpr const char* kNotLive = R"({"errCode": 0, "type": 0})";
constexpr const char* kNotLiveBox = "主播还没有开播哦，亲～";

// Shared ground for the stream tests: a phone, a login server, a stream address base and a room
// owned by kOwner. Tests drive the scene through open, press, stream and reply, each of which also
// moves the clock on, and then read the widgets through at, shown and icon.
class StreamFixture : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        core::setIsClient(true);
        core::load();
        logic::http::load();
        video::load();
        // A test that does not call onPlatform itself therefore runs as a phone, where the stream
        // query is sent.
        onPlatform("IOS");
        globals::state().loginServerUrl = "http://login.test/lg";
        deploy::apply({{"syskey", "tstkey"}});
        deploy::state().musicVolume = kMusic;
        video::setVideoURI("rtmp://m/live/");
        data().UserInfo.setId(7);
        data().currentRoom = support::roomWithId(kOwner, "room");
        support::recordPopups(seen);
    }
    // The name is held in two places, the host and the globals, and both are set together so that
    // they cannot disagree. Tests call this before entering the room, since the query and the
    // placement depend on the platform.
    static void onPlatform(const char* name) {
        host::setPlatformName(name);
        globals::state().platform = name;
    }
    // The room scene switched to; the stream query answered with body (none: not yet), then the
    // entrance and the delayed play.
    void open(const char* body = nullptr) {
        sceneManager::change(sceneManager::SceneType::chatScene);
        // The reply comes before the clock moves, so the entrance already finds the stream live
        // and playback starts with it. Tests that want the reply to arrive after the entrance pass
        // no body and call reply themselves.
        if (body) reply(body);
        advance(sceneManager::kFadeSeconds + 0.5);
    }
    void leave() {
        sceneManager::change(sceneManager::SceneType::mainScene);
        // The wait covers the whole fade plus half a second, so the checks after it see the new
        // scene settled.
        advance(sceneManager::kFadeSeconds + 0.5);
    }
    // Answers the last HTTP request.
    void reply(const std::string& body, bool ok = true) {
        // A fatal assertion in a helper ends only the helper, not the test that called it. The
        // check also keeps back() from being called on an empty list.
        ASSERT_FALSE(host().httpRequests.empty());
        // The status is 0 for success and -1 for failure. Only the newest request is answered; a
        // test that needs an older one keeps its id and calls respondHttp directly.
        host().respondHttp(host().httpRequests.back().id, {ok ? 0 : -1, "", body});
        frames(1);
    }
    void press(void (*button)(const std::string&)) {
        // Calls the button's handler directly with the release event, bypassing hit testing. The
        // 0.3 s that follow outlast the 0.2 s after which a stream starts again, so a press is
        // seen with its delayed effects.
        button("releaseUp");
        advance(0.3);
    }
    void stream(const std::string& text) {
        // Hands the message straight to the handler as its single argument, with no connection
        // involved.
        handler::others::onStreamMessage({text});
        advance(0.3);
    }
    static void runHandler(const common::system::core::HandlerTable& table, const char* name) {
        // Runs the handler registered under the name with no arguments. A name that is not in the
        // table runs nothing.
        for (const auto& entry : table) {
            if (entry.name == name) entry.function({});
        }
    }
    // Gives null both for a path with no widget entry and for an entry whose object is not set.
    static ui::WidgetPtr at(const std::string& path) {
        const scene::tool::WidgetDesc* desc = chat::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    // A missing widget counts as not shown, so a false here does not by itself prove that the
    // widget exists and is hidden.
    static bool shown(const std::string& path) { return at(path) && at(path)->isVisible(); }
    // The switch's icon: 1 when img_1 shows alone, 2 when img_2 does.
    static int icon(const std::string& button) {
        const std::string path = "top_bar/state_layout/" + button;
        // Both images are read because exactly one must show. Both or neither gives 0, which
        // matches no switch state and so fails any comparison with 1 or 2.
        const bool one = shown(path + "/img_1");
        const bool two = shown(path + "/img_2");
        return one && !two ? 1 : two && !one ? 2 : 0;
    }
    support::PopupRecord seen;
};

// ---- The states and their transitions --------------------------------------------------------

class chat_stream : public StreamFixture {};

// One snapshot of everything a stream event may change, compared as a whole so that a row also
// catches side effects it did not aim at. For video and bgm, 1 is on and 2 is off.
struct Observed {
    bool canPlay;
    int video;
    int bgm;
    std::string playing;  // the address playing, "" for none
    double music;
    bool background;
    bool feed;
    bool operator==(const Observed&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print both snapshots
// when a row fails.
std::ostream& operator<<(std::ostream& out, const Observed& o) {
    return out << "{canPlay " << o.canPlay << ", video " << o.video << ", bgm " << o.bgm
               << ", playing '" << o.playing << "', music " << o.music << ", background "
               << o.background << ", feed " << o.feed << "}";
}

TEST_F(chat_stream, everyEventFromEveryStateOnAPhone) {
    // The states that several rows end in. notLive and liveOff differ only in canPlay. The picture
    // hides the background and the feed, while sound alone brings the background back. Either way
    // the music is at 0 while the stream plays.
    const Observed notLive{false, 2, 2, "", kMusic, true, true};
    const Observed liveOff{true, 2, 2, "", kMusic, true, true};
    const Observed video{true, 1, 2, "rtmp://m/live/ab12", 0, false, false};
    const Observed audio{true, 2, 1, "rtmp://m/live/ab12_1", 0, true, true};
    // Differs from audio only in the feed: switching straight from the picture to the sound leaves
    // the feed hidden, whereas going through the off state has already brought it back.
    const Observed audioFromVideo{true, 2, 1, "rtmp://m/live/ab12_1", 0, true, false};
    using Steps = std::function<void()>;
    const Steps toVideo = [this] { open(kLive); };
    // The room opens live with the video on, so a single press of the video switch turns it off
    // and leaves the stream available.
    const Steps toLiveOff = [this] {
        open(kLive);
        press(chat::onVideoState);
    };
    const Steps toAudio = [this, toLiveOff] {
        toLiveOff();
        press(chat::onBgmState);
    };
    const struct {
        const char* row;
        Steps steps;
        Observed after;
        // False for the rows where the reply cannot be used; the icons are then not compared with
        // the state fields.
        bool barRefreshed = true;
    } rows[] = {
        {"query live, then the entrance", toVideo, video},
        {"query live after the entrance", [this] { open(); reply(kLive); },
         {true, 1, 2, "", 0, true, true}},
        {"query not live", [this] { open(kNotLive); }, notLive},
        {"query errCode 1 while playing",
         [this] {
             // The error arrives while the picture is playing. It takes canPlay away, yet the
             // switch, the playback and the hidden background all stay as they were.
             open(kLive);
             chat::onVideoInfo("", R"({"errCode": 1, "errMsg": "busy", "type": 0})", true);
         },
         {false, 1, 2, "rtmp://m/live/ab12", 0, false, false}},
        // Nothing refreshes the bar: its icons stay as the layout draws them.
        {"failed query", [this] { open(); reply("", false); }, {false, 2, 2, "", kMusic, true, true},
         false},
        {"reply not JSON", [this] { open(); reply("<html>"); }, {false, 2, 2, "", kMusic, true, true},
         false},
        {"video switch in Video", toLiveOff, liveOff},
        {"video switch in Live, off", [&] { toLiveOff(); press(chat::onVideoState); }, video},
        {"video switch in Audio only", [&] { toAudio(); press(chat::onVideoState); },
         {true, 1, 2, "rtmp://m/live/ab12", 0, false, false}},
        {"audio switch in Live, off", toAudio, audio},
        {"audio switch in Video", [&] { toVideo(); press(chat::onBgmState); }, audioFromVideo},
        {"audio switch in Audio only", [&] { toAudio(); press(chat::onBgmState); }, liveOff},
        {"stream message 1 when not live",
         [this] {
             // A start message in a room that was not live goes all the way to the picture,
             // without any press.
             open(kNotLive);
             stream(R"({"type": 1, "streamId": "ab12"})");
         },
         video},
        {"stream message 1 in Audio only",
         [&] {
             // The same message with the sound alone on keeps that choice: the address still ends
             // in _1 and the video switch stays off.
             toAudio();
             stream(R"({"type": 1, "streamId": "ab12"})");
         },
         audio},
        {"stream message 0 in Video", [&] { toVideo(); stream(R"({"type": 0})"); }, notLive},
        {"stream message 0 in Live, off", [&] { toLiveOff(); stream(R"({"type": 0})"); }, notLive},
        {"resume in Video",
         [&] {
             toVideo();
             logic::event::pushEvent("ON_RESUME_FROM_BACKGROUND");
             advance(0.3);
         },
         video},
        {"resume in Audio only",
         [&] {
             toAudio();
             logic::event::pushEvent("ON_RESUME_FROM_BACKGROUND");
             advance(0.3);
         },
         audio},
        {"resume in Live, off",
         [&] {
             // With both switches off there is nothing to take up again, so a resume must not
             // start playback.
             toLiveOff();
             logic::event::pushEvent("ON_RESUME_FROM_BACKGROUND");
             advance(0.3);
         },
         liveOff},
        {"leaving the room in Video",
         [&] {
             // Playback stops and the music returns, but the switch stays at 1 and the background
             // stays hidden: this handler leaves the scene's own picture of the stream alone.
             toVideo();
             runHandler(handler::room::exports(), "onLeaveRoom");
         },
         {true, 1, 2, "", kMusic, false, false}},
        {"the team confirmation in Video", [&] { toVideo(); chat::hideVideo(); }, video},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        // Each row starts over, so the switches one row leaves behind cannot help or spoil the
        // next.
        restart();
        row.steps();
        // The last address is still known after a stop, so it is read only while the unit says it
        // is playing. Playing with no recorded address gives "?", which matches no expected value.
        const Observed now{chat::state().videoCanPlay,
                           chat::state().videoState,
                           chat::state().bgmState,
                           video::getVideoPlaying() ? lastPlayedAddress().value_or("?") : "",
                           AudioEngine::getMusicVolume(),
                           shown("top_bar/bg"),
                           shown("top_bar/scroll") && shown("top_bar/scroll_bg")};
        EXPECT_EQ(now, row.after);
        if (row.barRefreshed) {
            EXPECT_EQ(icon("video_btn"), row.after.video);
            EXPECT_EQ(icon("bgm_btn"), row.after.bgm);
        }
        // The streamed text is evaluated only when the check fails, that is when there is a
        // message, so front() is not reached on an empty list.
        EXPECT_TRUE(seen.messages.empty()) << seen.messages.front().text;
    }
}

TEST_F(chat_stream, eachSideEffectOfTheRowsThatLeaveTheStateAsItWas) {
    // Resume: hidden and stopped, and the same stream again 0.2 s later.
    open(kLive);
    // Drops the calls made while entering, so the counts below belong to the resume alone.
    host::clearBridgeCalls();
    logic::event::pushEvent("ON_RESUME_FROM_BACKGROUND");
    // Read before the clock moves: the stop happens within the event itself, and only the new
    // start is delayed.
    EXPECT_FALSE(video::getVideoPlaying());
    advance(0.3);
    EXPECT_EQ(support::hostCallCount("C_hideVideo"), 2) << "hidden, then hidden by the stop";
    EXPECT_EQ(support::hostCallCount("C_playVideo"), 1);
    // The team confirmation hides the view only.
    host::clearBridgeCalls();
    chat::hideVideo();
    EXPECT_EQ(support::viewCalls(), std::vector<std::string>{"IOS C_hideVideo []"});
    // Leaving the room forgets the unit's id, not the scene's.
    runHandler(handler::room::exports(), "onLeaveRoom");
    EXPECT_EQ(video::getVideoRealID(), std::nullopt);
    EXPECT_EQ(chat::state().videoRealID, "ab12");
}

TEST_F(chat_stream, theNotLiveBoxForEitherSwitch) {
    open(kNotLive);
    press(chat::onVideoState);
    press(chat::onBgmState);
    ASSERT_EQ(seen.messages.size(), 2u);
    for (const auto& message : seen.messages) {
        EXPECT_EQ(message.text, kNotLiveBox);
        EXPECT_EQ(message.box.okStr, "关闭");
        EXPECT_FALSE(message.box.cancelFunc) << "one button";
    }
    // The refusal has to come before the player is reached, not just add a box on top of it.
    EXPECT_EQ(support::hostCallCount("C_playVideo"), 0);
}

TEST_F(chat_stream, aLiveReplyAfterTheEntranceShowsOnWithNothingPlayingAndTwoPressesPlay) {
    open();
    reply(kLive);
    EXPECT_EQ(icon("video_btn"), 1);
    EXPECT_FALSE(video::getVideoPlaying());
    // The switch already stands at 1 although nothing plays, so the first press turns it off. Only
    // the second one is a change to on, and that starts the playback.
    press(chat::onVideoState);
    EXPECT_EQ(icon("video_btn"), 2);
    EXPECT_FALSE(video::getVideoPlaying());
    press(chat::onVideoState);
    EXPECT_EQ(icon("video_btn"), 1);
    EXPECT_EQ(lastPlayedAddress(), "rtmp://m/live/ab12");
}

TEST_F(chat_stream, theStateBarsButtonsTakeTheirTouchesOnRelease) {
    open(kLive);
    const ui::WidgetPtr button = at("top_bar/state_layout/video_btn");
    ASSERT_TRUE(button);
    // Unlike press, this goes through the touch system at the button's centre, so it also covers
    // the widget's place and its binding to the handler.
    ui::touchBegan(ui::testing::centreOf(*button));
    EXPECT_EQ(chat::state().videoState, 1) << "the press does nothing";
    ui::touchEnded(ui::testing::centreOf(*button));
    EXPECT_EQ(chat::state().videoState, 2);
    EXPECT_FALSE(video::getVideoPlaying());
}

// Back to the city: the view hidden at once; with the video or the audio-only switch on, the
// anchor's sound goes on alone 0.2 s later and a toast says so.
TEST_F(chat_stream, backHidesTheViewAndKeepsTheAnchorsSoundOnlyWhileASwitchIsOn) {
    // A null press leaves the room as it opened, with the video on. Pressing the video switch from
    // there turns both off, which is the one case where no sound is kept.
    struct Case {
        const char* name;
        void (*press)(const std::string&);
        bool kept;
    };
    for (const Case& c : {Case{"video on", nullptr, true}, Case{"audio only", chat::onBgmState, true},
                          Case{"both off", chat::onVideoState, false}}) {
        SCOPED_TRACE(c.name);
        restart();
        guide::core::onGetGuideFinishList(Json::array({10006, 10008, 10009}));
        open(kLive);
        if (c.press) press(c.press);
        // Toasts and bridge calls from entering and pressing are dropped here, so that what is
        // counted later comes from going back.
        seen.toasts.clear();
        host::clearBridgeCalls();
        chat::onBack("releaseUp");
        if (c.kept) {
            EXPECT_GE(support::hostCallCount("C_hideVideo"), 1) << "the view hidden";
        }
        EXPECT_EQ(support::hostCallCount("C_playVideo"), 0) << "not at once";
        // Just past the 0.2 s delay, so the delayed start has had its chance in each case,
        // including the one that must stay silent.
        advance(0.25);
        EXPECT_EQ(support::hostCallCount("C_playVideo"), c.kept ? 1 : 0);
        if (c.kept) {
            // The sound-only address is expected even when the video switch was the one that was
            // on.
            EXPECT_EQ(lastPlayedAddress(), "rtmp://m/live/ab12_1");
            ASSERT_EQ(seen.toasts.size(), 1u);
            EXPECT_EQ(seen.toasts[0].first, "您已进入主播后台音频模式");
        } else {
            EXPECT_TRUE(seen.toasts.empty());
        }
    }
}

TEST_F(chat_stream, aStreamMessageOutsideTheRoomOnlyStoresTheIdAndAnEndStopsTheSound) {
    open(kLive);
    press(chat::onBgmState);  // the anchor's sound alone
    leave();
    EXPECT_EQ(lastPlayedAddress(), "rtmp://m/live/ab12_1") << "the sound goes on in the city";
    EXPECT_TRUE(video::getVideoPlaying());
    // The field says off while the sound is still playing: outside the room, the video unit and
    // not the scene's fields tells whether a stream runs.
    EXPECT_EQ(chat::state().bgmState, 2) << "the scene's fields are reset";
    stream(R"({"type": 0})");
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), kMusic);
    host::clearBridgeCalls();
    stream(R"({"type": 1, "streamId": "cd34"})");
    // The new id is kept by the unit although no playback starts for it.
    EXPECT_EQ(video::getVideoRealID(), "cd34");
    EXPECT_EQ(support::hostCallCount("C_playVideo"), 0);
}

TEST_F(chat_stream, theConnectionsCloseStopsThePlaybackAndGivesTheMusicBack) {
    open(kLive);
    // Without this the checks below could pass on a stream that never started.
    ASSERT_TRUE(video::getVideoPlaying());
    handler::nc::onClose();
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), kMusic);
}

// ---- Addresses and unsafe ids ------------------------------------------------------------------

TEST_F(chat_stream, theQueryAndTheCheckAskTheLoginServerWithTheirKeysInOrder) {
    open(kLive);
    ASSERT_FALSE(host().httpRequests.empty());
    // The first request is the one made on entering; the timer's check comes later and is read
    // from the back of the list. Addresses are compared as whole strings, so the order of the keys
    // counts.
    EXPECT_EQ(host().httpRequests.front().url, "http://login.test/lg?type=87&charId=42");
    // Capturing begins before the timer runs, so that its output is checked for the key and the
    // parameter name.
    platform::engine::CapturedLines lines;
    chat::onTimer();
    EXPECT_EQ(host().httpRequests.back().url,
              "http://login.test/lg?syskey=tstkey&type=89&loginKey=ab12");
    EXPECT_FALSE(lines.contains("tstkey"));
    EXPECT_FALSE(lines.contains("loginKey"));
    // The check's reply is read as a stream message.
    reply(kNotLive);
    EXPECT_FALSE(chat::state().videoCanPlay);
    EXPECT_EQ(icon("video_btn"), 2);
}

// The id holds a space and an ampersand, and the latter would begin a new parameter in an address.
// Such an id must reach neither the scene's field, the unit's field nor the player, whichever way
// it arrives.
TEST_F(chat_stream, anIdOfOtherCharactersCountsAsNotLiveInOnePrintedLineWithoutIt) {
    const struct {
        const char* where;
        std::function<void()> send;
    } cases[] = {
        {"query", [this] { reply(R"({"errCode": 0, "type": 1, "streamId": "a b&c"})"); }},
        {"stream message", [this] { stream(R"({"type": 1, "streamId": "a b&c"})"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        restart();
        open();
        platform::engine::CapturedLines lines;
        c.send();
        EXPECT_FALSE(chat::state().videoCanPlay);
        EXPECT_EQ(chat::state().videoRealID, std::nullopt);
        EXPECT_EQ(video::getVideoRealID(), std::nullopt);
        EXPECT_EQ(support::hostCallCount("C_playVideo"), 0);
        EXPECT_FALSE(lines.contains("a b&c"));
        int refusals = 0;
        // Counts the refusal lines: none would mean the id was dropped silently, two that it was
        // reported twice.
        for (const std::string& line : lines.lines()) {
            if (line.find("other characters") != std::string::npos) ++refusals;
        }
        EXPECT_EQ(refusals, 1) << lines.joined();
    }
}

// ---- Placement ---------------------------------------------------------------------------------

TEST_F(chat_stream, theViewIsPlacedByPlatformAndTopBar) {
    // On iOS the shortened bar narrows the view from 242 to 182 and leaves its position and height
    // alone. On Android the four values are the same either way and travel as strings.
    const struct {
        const char* platform;
        bool shortened;
        std::string call;
    } cases[] = {
        {"IOS", false, R"(IOS AppController.setVideoSize {"x":0,"y":46,"width":242,"height":320})"},
        {"IOS", true, R"(IOS AppController.setVideoSize {"x":0,"y":46,"width":182,"height":320})"},
        {"Android", false,
         R"(Android cc/quilmarch/tavo/mainActivity.setVideoSize ["0","40","640","480"])"},
        {"Android", true,
         R"(Android cc/quilmarch/tavo/mainActivity.setVideoSize ["0","40","640","480"])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.shortened ? " shortened" : ""));
        restart();
        onPlatform(c.platform);
        open(kLive);
        // Set by hand after the room is open and before changeTopSize, which moves the bar by this
        // amount.
        chat::state().middleLayoutOffset = 148;
        chat::changeTopSize(c.shortened);
        // Changing the bar may itself place the view, so only the explicit call that follows is
        // compared.
        host::clearBridgeCalls();
        chat::changeVideoSize();
        EXPECT_EQ(support::viewCalls(), std::vector<std::string>{c.call});
    }
}

TEST_F(chat_stream, theTopBarShortensByTheOffsetAndTheTabsFollow) {
    open(kLive);
    chat::state().middleLayoutOffset = 148;
    const double topY = at("top_bar")->position().y;
    const double topHeight = at("top_bar")->contentSize().height;
    const double tabsY = at("middle_layout")->position().y;
    chat::changeTopSize(true);
    // If the repeat were applied, the bar would have moved by 296 instead of 148 and the checks
    // below would fail.
    chat::changeTopSize(true);  // the same flag does nothing
    EXPECT_DOUBLE_EQ(at("top_bar")->position().y, topY + 148);
    EXPECT_DOUBLE_EQ(at("top_bar")->contentSize().height, topHeight - 148);
    EXPECT_DOUBLE_EQ(at("middle_layout")->position().y, tabsY + 148);
    chat::changeTopSize(false);
    EXPECT_DOUBLE_EQ(at("top_bar")->position().y, topY);
    EXPECT_DOUBLE_EQ(at("middle_layout")->position().y, tabsY);
    EXPECT_FALSE(chat::state().isTopChanged);
}

TEST_F(chat_stream, thePlaybacksBridgeCallsOnEntering) {
    onPlatform("Android");
    // The steps of open are written out because the calls must be cleared between the reply and
    // the entrance. The comparison covers the order too: the view is placed, then its depth is
    // set, then the stream starts.
    sceneManager::change(sceneManager::SceneType::chatScene);
    reply(kLive);
    host::clearBridgeCalls();
    advance(sceneManager::kFadeSeconds + 0.5);
    EXPECT_EQ(support::viewCalls(),
              (std::vector<std::string>{
                  R"(Android cc/quilmarch/tavo/mainActivity.setVideoSize ["0","40","640","480"])",
                  R"(Android cc/quilmarch/tavo/mainActivity.androidVideoZorder ["0"])",
                  R"(Android C_playVideo ["rtmp://m/live/ab12"])"}));
}

// ---- Platforms ---------------------------------------------------------------------------------

TEST_F(chat_stream, onWindowsNothingAsksNothingPlaysAndTheSwitchesDoNothing) {
    onPlatform("Windows");
    // No body is passed, since no query is sent here and reply would find no request to answer.
    open();
    EXPECT_TRUE(host().httpRequests.empty()) << "no stream query off the phones";
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), kMusic) << "the bar refreshed at once";
    // Set by hand so that the switches staying at 2 cannot be put down to the refusal given when
    // the room is not live.
    chat::state().videoCanPlay = true;
    press(chat::onVideoState);
    press(chat::onBgmState);
    EXPECT_EQ(chat::state().videoState, 2);
    EXPECT_EQ(chat::state().bgmState, 2);
    stream(R"({"type": 1, "streamId": "ab12"})");
    EXPECT_TRUE(shown("top_bar/bg")) << "the background stays off the phones";
    EXPECT_TRUE(host::bridgeCalls().empty());
}

TEST_F(chat_stream, aPhoneWithoutThePlayerChangesOnlyIconsBackgroundAndMusic) {
    // Removed before the room opens, so the entrance already runs without it. The switches and the
    // music then follow the stream's state, while the unit reports that nothing plays.
    host::removeFunction("C_playVideo");
    open(kLive);
    EXPECT_EQ(icon("video_btn"), 1);
    EXPECT_FALSE(shown("top_bar/bg"));
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0);
    press(chat::onBgmState);
    EXPECT_EQ(icon("bgm_btn"), 1);
    EXPECT_EQ(icon("video_btn"), 2);
    EXPECT_TRUE(shown("top_bar/bg"));
    EXPECT_EQ(support::hostCallCount("C_playVideo"), 0);
    EXPECT_FALSE(video::getVideoPlaying());
}

// ---- The guide's rooms, the background audio, the teardown ---------------------------------------

TEST_F(chat_stream, theGuideCharactersAreTheServersList) {
    // The list may be text with commas or a single number. Id 4 against "5,42,9" shows that whole
    // entries are compared: a plain text search would find the 4 inside 42.
    const struct {
        Json ids;
        std::int64_t charId;
        bool guide;
    } cases[] = {{"5,42,9", 42, true}, {"5,42,9", 4, false}, {42, 42, true}, {0, 42, false}};
    for (const auto& c : cases) {
        globals::state().GUIDE_CHAR_ID = c.ids;
        EXPECT_EQ(chat::checkIsGuideChar(c.charId), c.guide) << c.ids.dump() << " " << c.charId;
    }
    // Turned on first, so that the false read at the end must come from the check, which also
    // clears the flag.
    video::setVideoNative(true);
    EXPECT_FALSE(chat::checkCanShowGuideNativeVideo());
    EXPECT_FALSE(video::state().videoNative);
}

TEST_F(chat_stream, onWindowsTheGuideVideoCallbackRunsOnce2sAfterTheSetUp) {
    onPlatform("Windows");
    int ran = 0;
    // Registered before the scene is entered, because the 2 s are counted from its set-up: nothing
    // has run at 1.9 s, and one call has been made by 2.1 s.
    chat::setGuideVideoCallBack([&] { ++ran; });
    sceneManager::change(sceneManager::SceneType::chatScene);
    advance(1.9);
    EXPECT_EQ(ran, 0);
    advance(0.2);
    EXPECT_EQ(ran, 1);
    leave();
    open();
    // A second visit waits past the same 2 s, so a callback still registered would have run again.
    advance(2.1);
    EXPECT_EQ(ran, 1) << "cleared once run";
}

TEST_F(chat_stream, theBackgroundAudioFollowsTheSetting) {
    // The databases are started before the settings are initialised, and both are fatal checks
    // because the steps below depend on saved values.
    ASSERT_TRUE(logic::db::startDatabases());
    ASSERT_TRUE(logic::setting::initSetting());
    open(kLive);
    // With "1", changeToAudio stops the stream and gives the music back. With "0", it plays the
    // anchor's sound alone and mutes the music.
    logic::setting::saveSetting("audioAllow", "1");
    chat::changeToAudio();
    EXPECT_FALSE(video::getVideoPlaying());
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), kMusic);
    logic::setting::saveSetting("audioAllow", "0");
    chat::changeToAudio();
    advance(0.3);
    EXPECT_EQ(lastPlayedAddress(), "rtmp://m/live/ab12_1");
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0);
}

TEST_F(chat_stream, theTeardownResetsTheSwitchesAndALateQueryReplyTouchesNothing) {
    sceneManager::change(sceneManager::SceneType::chatScene);
    advance(sceneManager::kFadeSeconds + 0.5);
    // The id is kept because the reply must go to this very request after the room has been left,
    // whichever request is the newest by then.
    const std::int64_t query = host().httpRequests.back().id;
    chat::state().middleLayoutOffset = 148;
    chat::changeTopSize(true);
    leave();
    EXPECT_FALSE(chat::state().isTopChanged);
    EXPECT_EQ(chat::state().middleLayoutOffset, 148) << "kept";
    // The reply says live and would turn the stream on if the scene were still listening, so the
    // unchanged fields show that it is ignored.
    host().respondHttp(query, {0, "", kLive});
    frames(1);
    EXPECT_FALSE(chat::state().videoCanPlay);
    EXPECT_EQ(chat::state().videoState, 2);
    EXPECT_EQ(chat::state().videoRealID, std::nullopt);
}

// ---- Picture ----------------------------------------------------------------------------------

class chat_streamPicture : public StreamFixture {};

// The top bar in the Video state: the background and the feed hidden, the video switch on.
TEST_F(chat_streamPicture, theTopBarWhileTheVideoPlays) {
    open(kLive);
    EXPECT_EQ(icon("video_btn"), 1);
    EXPECT_EQ(icon("bgm_btn"), 2);
    // The barrage switch is not part of the Observed snapshot; it stands at on while the video
    // plays.
    EXPECT_EQ(icon("barrage_btn"), 1);
}

}  // namespace
