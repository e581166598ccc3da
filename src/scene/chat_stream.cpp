// The room scene's live stream: whether the anchor is live (the login server's stream query on
// entering, the stream check, the server's stream messages), the state bar's video and audio-only
// switches, the room music's volume by them, the video view's placement by the page layout, the
// anchor's sound in the background, the restart on coming back from the background and the guide
// characters' rooms. The video unit plays; this part decides when.
//
// Owns the stream fields of the scene's state (videoCanPlay, videoState, bgmState, isTopChanged,
// middleLayoutOffset, the scene's videoRealID). Driven by the scene's set-up, entrance and
// teardown, its events, the state bar's buttons and the table-game pages.
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "logic/http.h"
#include "logic/quillmarch.h"
#include "logic/setting.h"
#include "logic/video.h"
#include "platform/json.h"
#include "scene/contacts.h"

namespace scene::chat {

namespace {

using namespace detail;
namespace core = common::system::core;
using tool::WidgetDesc;

constexpr const char* kNotLiveText = "主播还没有开播哦，亲～";
constexpr double kReplayDelay = 0.2;  // lets the host finish hiding or stopping the last view
constexpr int kOn = 1;
constexpr int kOff = 2;

constexpr const char* kBackground = "top_bar/bg";
constexpr const char* kStateBar = "top_bar/state_layout";
constexpr const char* kTopBar = "top_bar";
constexpr const char* kMiddle = "middle_layout";

bool isPhone() { return checkPlatform(); }

void showBackground(bool shown) { screen().setShown(kBackground, shown); }

void setMusic(bool silent) {
    AudioEngine::setMusicVolume(silent ? 0 : deploy::state().musicVolume);
}

// A plain delayed play: nothing cancels it, and it runs after the scene has closed too (that is
// how the anchor's sound goes on in the city).
void playLater(std::optional<std::string> id, std::string playType) {
    core::performWithDelay(
        [id = std::move(id), playType = std::move(playType)] { video::playVideo(id, playType); },
        kReplayDelay);
}

// A reply's number field (a number, or a text holding one); nothing otherwise.
std::optional<double> numberField(const Json& reply, const char* key) {
    const Json value = reply.value(key, Json());
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        try {
            std::size_t used = 0;
            const std::string& text = value.get_ref<const std::string&>();
            const double number = std::stod(text, &used);
            if (used == text.size()) return number;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

// A reply's stream id: absent for no or an empty id; a refused one is printed without itself.
struct StreamId {
    std::optional<std::string> id;
    bool refused = false;
};

// say: print the refusal (the runtime's handler has printed that of a stream message).
StreamId streamIdOf(const Json& reply, bool say = true) {
    const Json value = reply.value("streamId", Json());
    std::string text;
    if (value.is_string()) {
        text = value.get<std::string>();
    } else if (value.is_number_integer()) {
        text = value.dump();
    } else if (!value.is_null()) {
        if (say) core::print("chat: a stream id that is not a text counts as not live");
        return {std::nullopt, true};
    }
    if (text.empty()) return {};
    if (!video::isStreamId(text)) {
        if (say) core::print("chat: a stream id of other characters than letters, digits, \".\", \"_\" and "
                    "\"-\" counts as not live");
        return {std::nullopt, true};
    }
    return {text, false};
}

std::optional<Json> replyObject(const std::string& body) {
    const Json reply = platform::readJsonOrDiscarded(body);
    if (!reply.is_object()) return std::nullopt;
    return reply;
}

void showSwitch(const char* button, int value) {
    const std::string path = std::string(kStateBar) + "/" + button;
    screen().setShown(path + "/img_1", value == kOn);
    screen().setShown(path + "/img_2", value != kOn);
}

// The scene stops holding the anchor for live: both switches off, background and feed back.
void notLive() {
    State& s = state();
    if (s.videoCanPlay) {
        s.videoCanPlay = false;
        showBackground(true);
        s.videoState = kOff;
        s.bgmState = kOff;
        showTopChatVisible(true);
    } else {
        showBackground(true);
        s.videoState = kOff;
        s.bgmState = kOff;
    }
    refreshStateLayout();
}

}  // namespace

// ---- Tree and teardown ---------------------------------------------------------------------------

void detail::addStreamControls(WidgetDesc& topBar) {
    const auto switchButton = [](void (*fn)(const std::string&)) {
        WidgetDesc button = kit::eventButton(fn);
        button.add("img_1", WidgetDesc::of("ImageView"));
        button.add("img_2", WidgetDesc::of("ImageView"));
        return button;
    };
    topBar.add("scroll", WidgetDesc::of("ScrollView"));
    topBar.add("scroll_bg", WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    topBar.add("state_layout", WidgetDesc::of("Layout")
                                   .add("video_btn", switchButton(onVideoState))
                                   .add("bgm_btn", switchButton(onBgmState))
                                   .add("barrage_btn", switchButton(onBarrageState))
                                   .add("setting_btn", kit::eventButton(onSetting)));
}

void detail::closeStream() {
    State& s = state();
    for (std::optional<std::int64_t>* request : {&s.videoInfoRequest, &s.videoCheckRequest}) {
        if (*request) logic::http::cancelRequest(**request);
        request->reset();
    }
    s.videoCanPlay = false;
    s.videoState = kOff;
    s.bgmState = kOff;
    s.barrageState = 1;
    s.isTopChanged = false;
}

// ---- Set-up and entrance ---------------------------------------------------------------------

void startStreamMode() { checkCanShowGuideNativeVideo(); }

bool checkCanShowGuideNativeVideo() {
    video::setVideoNative(false);
    return false;
}

void setGuideVideoCallBack(std::function<void()> callback) {
    state().guideVideoCallBack = std::move(callback);
}

void runGuideVideoCallback() {
    // Cleared before it runs: a callback that stores another keeps it for the next set-up.
    const std::function<void()> callback = std::move(state().guideVideoCallBack);
    state().guideVideoCallBack = nullptr;
    if (callback) callback();
}

bool checkIsGuideChar(std::int64_t charId) {
    for (const std::int64_t id : contacts::guideCharIds(globals::state().GUIDE_CHAR_ID)) {
        if (id == charId) return true;
    }
    return false;
}

void getVideoInfo() {
    const std::string address = logic::quillmarch::loginServerQuery(
        87, {{"charId", std::to_string(roomId())}});
    state().videoInfoRequest = logic::http::request(
        address, [](const std::string& header, const std::string& body, bool ok) {
            state().videoInfoRequest.reset();
            onVideoInfo(header, body, ok);
        });
}

void onVideoInfo(const std::string&, const std::string& body, bool ok) {
    State& s = state();
    s.videoCanPlay = false;
    const std::optional<Json> reply = ok ? replyObject(body) : std::nullopt;
    if (!reply) {
        core::print("chat: the stream query failed or its reply is not JSON; counted as not live");
        return;
    }
    if (numberField(*reply, "errCode") != 0.0) {
        const Json message = reply->value("errMsg", Json());
        core::print("chat: the stream query failed:", message.is_string() ? message.get<std::string>()
                                                                         : message.dump());
        refreshStateLayout();
        return;
    }
    const StreamId stream = streamIdOf(*reply);
    if (numberField(*reply, "type") == 1.0 && !stream.refused) {
        if (stream.id) {
            s.videoRealID = stream.id;
            video::setVideoRealID(stream.id);
        }
        s.videoCanPlay = true;
        s.videoState = kOn;
    } else {
        s.videoState = kOff;
    }
    refreshStateLayout();
}

void playVideoWhenSceneStart() {
    State& s = state();
    if (!isPhone() || !s.videoCanPlay) return;
    showBackground(false);
    // The switch is on before the view is placed: the placement acts only while it is.
    s.videoState = kOn;
    changeVideoSize();
    playLater(std::nullopt, "");
    showTopChatVisible(false);
    s.bgmState = kOff;
    setMusic(true);
    refreshStateLayout();
}

// ---- Stream messages and the stream check ----------------------------------------------------

void onStreamMessage(const std::vector<Json>& args) {
    const std::string text = !args.empty() && args[0].is_string() ? args[0].get<std::string>() : "";
    checkVideo(text, false);
}

void onTimer() {
    State& s = state();
    if (!s.videoRealID) return;
    // syskey first, then type and the stream id; the HTTP layer prints the address without them.
    const std::string address = globals::state().loginServerUrl +
                                "?syskey=" + logic::http::urlencode(logic::quillmarch::syskeyField().second) +
                                "&type=89&loginKey=" + logic::http::urlencode(*s.videoRealID);
    s.videoCheckRequest = logic::http::request(
        address, [](const std::string& header, const std::string& body, bool) {
            state().videoCheckRequest.reset();
            onCheckVideo(header, body);
        });
}

void onCheckVideo(const std::string&, const std::string& body) { checkVideo(body, true); }

void detail::checkVideo(const std::string& body, bool sayRefusal) {
    State& s = state();
    const std::optional<Json> reply = replyObject(body);
    if (!reply) return;
    const std::optional<double> type = numberField(*reply, "type");
    const std::optional<double> errCode = numberField(*reply, "errCode");
    const StreamId stream = type == 1.0 ? streamIdOf(*reply, sayRefusal) : StreamId{};
    if (type == 1.0 && !stream.refused) {
        if (stream.id) video::setVideoRealID(stream.id);
        if (s.videoCanPlay) {
            if (isPhone()) showBackground(s.videoState != kOn);
            return;
        }
        s.videoCanPlay = true;
        if (isPhone()) showBackground(false);
        s.videoState = kOn;
        showTopChatVisible(false);
        changeVideoSize();
        s.bgmState = kOff;
        refreshStateLayout();
        return;
    }
    if (type == 1.0 || type == 0.0 || errCode != 0.0) notLive();
}

// ---- The switches ------------------------------------------------------------------------------

void onVideoState(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !isPhone() || s.videoRealID == "") return;
    if (s.videoState == kOff && s.videoCanPlay) {
        s.videoState = kOn;
        changeVideoSize();
        playLater(std::nullopt, "");
        s.bgmState = kOff;
        showBackground(false);
        showTopChatVisible(false);
        setMusic(true);
    } else if (s.videoState == kOff) {
        popup::messageBox(kNotLiveText, popup::MessageBox{{}, {}, "关闭", std::nullopt});
    } else {
        video::stopVideo();
        s.videoState = kOff;
        s.bgmState = kOff;
        showBackground(true);
        showTopChatVisible(true);
    }
    refreshStateLayout();
}

void onBgmState(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !isPhone() || s.videoRealID == "") return;
    if (s.bgmState == kOff && s.videoCanPlay) {
        s.bgmState = kOn;
        setMusic(true);
        playLater(std::nullopt, "_1");
        s.videoState = kOff;
    } else if (s.bgmState == kOff) {
        popup::messageBox(kNotLiveText, popup::MessageBox{{}, {}, "关闭", std::nullopt});
    } else {
        s.bgmState = kOff;
        video::stopVideo();
    }
    showBackground(true);
    refreshStateLayout();
}

void refreshStateLayout() {
    const State& s = state();
    showSwitch("video_btn", s.videoState);
    showSwitch("barrage_btn", s.barrageState);
    showSwitch("bgm_btn", s.bgmState);
    playMusicByState();
}

void playMusicByState() {
    const State& s = state();
    setMusic(!(s.videoState == kOff && s.bgmState == kOff));
}

void showTopChatVisible(bool flag) {
    screen().setShown("top_bar/scroll", flag);
    screen().setShown("top_bar/scroll_bg", flag);
}

// ---- Placement ---------------------------------------------------------------------------------

void changeVideoSize() {
    const State& s = state();
    if (s.videoState != kOn) return;
    const std::string& platform = globals::state().platform;
    if (platform == "IOS") {
        video::setVideoSize(0, 46, s.isTopChanged ? 182 : 242, 320);
    } else if (platform == "Android") {
        video::setVideoSize(0, 40, 640, 480);
    }
}

void changeTopSize(bool flag) {
    State& s = state();
    if (flag == s.isTopChanged) return;
    // The top bar keeps its top edge: shortened, its foot rises, and the page tabs follow it.
    const double by = flag ? s.middleLayoutOffset : -s.middleLayoutOffset;
    if (const ui::WidgetPtr top = screen().at(kTopBar)) {
        const auto size = top->contentSize();
        top->setContentSize(size.width, size.height - by);
        top->setPosition(top->position().x, top->position().y + by);
    }
    if (const ui::WidgetPtr middle = screen().at(kMiddle)) {
        middle->setPosition(middle->position().x, middle->position().y + by);
    }
    s.isTopChanged = flag;
    changeVideoSize();
}

// ---- Leaving the scene's view ------------------------------------------------------------------

void hideVideo() { video::hideVideo(); }

bool detail::keepAnchorAudio() {
    const State& s = state();
    if (!s.videoRealID || !s.videoCanPlay || (s.videoState != kOn && s.bgmState != kOn)) return false;
    playLater(s.videoRealID, "_1");
    return true;
}

void changeToAudio() {
    const State& s = state();
    if (!isOpen()) return;
    const auto audioAllow = logic::setting::value("audioAllow");
    if (audioAllow != "1" && s.videoRealID && s.videoCanPlay) {
        video::hideVideo();
        playLater(s.videoRealID, "_1");
        setMusic(true);
        return;
    }
    video::stopVideo();
    setMusic(false);
}

void onResumeFromBackground() {
    if (!isPhone()) return;
    video::hideVideo();
    video::stopVideo();
    // The switches say what was playing: the video, the anchor's sound alone, or nothing.
    const State& s = state();
    if (s.videoState == kOn) {
        playLater(std::nullopt, "");
    } else if (s.bgmState == kOn) {
        playLater(std::nullopt, "_1");
    }
}

void onVideoSucc(const std::vector<Json>&) {}
void onVideoError(const std::vector<Json>&) {}

}  // namespace scene::chat
