/*
 * Reacts to the server connection opening, failing and closing, and decides how the player gets
 * logged in again. A loss sets reConnectFlag and, on most scenes, calls reconnectAlert, which
 * connects and listens for the failure event. A failed attempt shows a box whose retry button
 * pushes that event, which leads back to reconnectAlert. An open connection stops the listening,
 * reads and clears the flag, and sends one of several logins. Alongside the login it downloads the
 * channel table, which can close the game for this channel, and then the server list, which can
 * offer a newer build.
 */
#include "handler/nc.h"
#include "platform/resets.h"

#include <algorithm>
#include <optional>

#include "client/AudioEngine.h"
#include "client/config.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "logic/init.h"
#include "logic/event.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/host/host.h"
#include "client/popup.h"
#include "logic/video.h"
#include "scene/battle/scene.h"
#include "scene/fastlogin.h"

namespace handler::nc {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace link = logic::nc;
namespace SceneType = popup::SceneType;

// Pushed by the buttons of the failure boxes and heard by reconnectListener, which makes it the
// link between a button press and the next attempt.
constexpr const char* kConnectFailed = "ONCONNECT_FAILED";
constexpr const char* kSpinnerChange = "LOADINGMIN_CHANGE";
constexpr int kRoomToastFontSize = 25;

struct HandlerState {
    event::ListenerRef reconnectListener;
};

HandlerState& state() {
    static HandlerState s;
    return s;
}

// Made once and reused, because unListen must be given the same reference that listen was given. A
// fresh listener on each call could never be taken off again.
const event::ListenerRef& reconnectListener() {
    HandlerState& s = state();
    if (!s.reconnectListener) {
        s.reconnectListener =
            event::makeListener([](const std::vector<Json>&) { reconnectAlert(); });
    }
    return s.reconnectListener;
}

// The stored login token; "" counts as none.
std::optional<std::string> storedToken() {
    // Logging out writes an empty string instead of removing the setting, so an empty token has to
    // read as no token or chooseLogin would try to log in with it.
    std::optional<std::string> token = logic::setting::value("loginToken");
    if (token && token->empty()) return std::nullopt;
    return token;
}

// The link's open and its loss both leave the player without video and with the game's music.
void quietMedia() {
    video::stopVideo();
    AudioEngine::setMusicVolume(deploy::state().musicVolume);
}

void pushConnectFailed() { event::pushEvent(kConnectFailed); }

// "确认" of the logout question: no token, no reconnection, back to server select.
void logOutAfterFailure() {
    logic::setting::saveSetting("loginToken", "");
    // Cleared so that the next open connection counts as a first one and not as the return after a
    // loss.
    link::state().reConnectFlag = false;
    popup::changeScene(SceneType::serverScene);
}

void askLogOut() {
    // Declining the logout pushes the failure event, so the player goes back to reconnecting and
    // is not left without a box.
    popup::choiceBox("确定退出该账号？", logOutAfterFailure, pushConnectFailed, "确认", "取消");
}

void showFailureBox() {
    const bool hasToken = storedToken().has_value();
    // Stays empty when no token is stored: there is no account to log out of, and the second
    // button is then a plain cancel.
    popup::Action second;
    if (hasToken) {
        // The first box closes with this press; the question comes a frame later.
        second = [] { core::performWithDelay(askLogOut, 0); };
    }
    popup::choiceBox("连接服务器失败,请检查网络连接", pushConnectFailed, std::move(second), "重连",
                     hasToken ? "退出登陆" : "取消");
}

bool inChannelSdkList(const std::string& channel) {
    const std::vector<std::string>& list = channelSdkList();
    return std::find(list.begin(), list.end(), channel) != list.end();
}

// Which login the open connection sends; the first rule that matches wins.
void chooseLogin(bool afterLoss) {
    const std::string channel = init::getPlatform();
    const std::optional<std::string> token = storedToken();
    logic::userdata::UserData& player = logic::userdata::data();
    // Tested before the SDK list, so on this channel a stored token is used whatever loginType
    // says. Without a token the later rules decide.
    if (channel == "sharesdk" && token) {
        core::call("loginWithToken", *token);
        return;
    }
    if (inChannelSdkList(channel) && token && !afterLoss) {
        if (logic::setting::value("loginType") == std::optional<std::string>("fast")) {
            core::call("loginWithToken", *token);
            return;
        }
        // No login is sent on this connection. It is closed and the old token erased before the
        // channel's own login starts, so that a later connection does not pick the old token up.
        link::disConnect();
        logic::setting::saveSetting("loginToken", "");
        init::sdkLogin();
        return;
    }
    if (token) {
        core::call("loginWithToken", *token);
        // The mark is cleared after the toast, so the next reconnection does not repeat the
        // message.
        if (player.beforeConnect == "chat") {
            popup::toast("断线导致退出主播房间，不影响主播在战斗中的收益", kRoomToastFontSize);
            player.beforeConnect = "";
        }
        return;
    }
    if (player.loginType == "normal") {
        popup::changeScene(SceneType::fastScene);
        return;
    }
    // The token is an optional, so its presence is tested before its content is looked at.
    if ((player.loginType == "haima" || player.loginType == "sdk") && player.haimaLoginToken &&
        !player.haimaLoginToken->empty()) {
        // The first argument tells the two kinds of login apart: 1 goes with a channel token, 0
        // with a device id.
        core::call("login", 1, *player.haimaLoginToken);
        return;
    }
    const std::string deviceId = logic::guideUpload::getDeviceId();
    // The spinner is closed here because no login goes out, and so no reply would come to close
    // it.
    if (deviceId.empty()) {
        // A device login without an id would log in to no account.
        core::print("no device id yet: the quick login is not sent");
        popup::closeSpinner(true);
        popup::messageBox(kNoDeviceIdText);
        return;
    }
    ::scene::fastlogin::state().fast = std::string("1");
    core::call("login", 0, deviceId);
}

std::string serverListPath() {
    const std::optional<std::string>& path = globals::state().SERVER_LIST_PATH;
    if (path) return *path;
    // Before the hot update has named it, the same rule names it.
    return deploy::state().isappstore ? "update/appstoreServerList.json" : "update/serverList.json";
}

void onServerList(const std::string& body, bool ok) {
    // A failed download is passed over quietly: the update offer is optional and must not hold up
    // the login running beside it.
    if (!ok) return;
    const Json list = platform::readJsonOrDiscarded(body);
    if (!list.is_object()) {
        core::print("checkNeedUpdate: the server list is not a JSON object");
        return;
    }
    if (deploy::state().isappstore && list.contains("appstorechecking") &&
        list["appstorechecking"].is_number() && list["appstorechecking"].get<double>() == 1) {
        return;  // under the store's review no build is offered
    }
    // Without a numeric maxBuild there is nothing to compare with, so no offer is made.
    if (!list.contains("maxBuild") || !list["maxBuild"].is_number()) return;
    // Only a strictly older script version gets the offer: 120 against a maxBuild of 121 does, 121
    // against 121 does not.
    if (static_cast<double>(config::scriptsVersion()) < list["maxBuild"].get<double>()) {
        popup::MessageBox box;
        box.cancelFunc = [] { core::__RESTART(); };
        popup::messageBox("客户端可以更新啦！点击确定重启应用！", std::move(box));
    }
}

}  // namespace

const std::vector<std::string>& channelSdkList() { return init::sdkLoginChannels(); }

const core::HandlerTable& exports() {
    static const core::HandlerTable table = {
        {"onConnect",
         [](const std::vector<Json>& args) {
             // Missing arguments become null. A null result is not the number -1, so onConnect
             // treats it as an open connection.
             onConnect(args.size() > 0 ? args[0] : Json(), args.size() > 1 ? args[1] : Json());
         }},
        {"onClose", [](const std::vector<Json>&) { onClose(); }},
    };
    return table;
}

void onConnect(const Json& result, const Json& extra) {
    core::print("onConnect", result, extra);
    event::pushEvent(kSpinnerChange);
    quietMedia();
    // The number -1 alone means failure. The return keeps the listener and reConnectFlag as they
    // were, so a retry still counts as coming after a loss.
    if (result.is_number() && result.get<double>() == -1) {
        showFailureBox();
        return;
    }
    getChannelTb();
    link::startTimeHandler();
    // Once connected, a later failure event must not start another connection through this
    // listener.
    event::unListen(kConnectFailed, reconnectListener());
    link::State& s = link::state();
    // Copied before it is cleared: chooseLogin needs the old value, while the next connection must
    // start from false.
    const bool afterLoss = s.reConnectFlag;
    s.reConnectFlag = false;
    chooseLogin(afterLoss);
}

void onClose() {
    core::print("onClose");
    event::pushEvent(kSpinnerChange);
    quietMedia();
    link::stopTimer();
    // Set before the scene checks, so that even where no reconnection starts here, the next open
    // connection is known to follow a loss.
    link::state().reConnectFlag = true;
    const std::optional<int> running = popup::runningScene();
    if (running == SceneType::tvbattleScene) {
        // The battle goes on without the server; leaving it reconnects.
        ::battle::scene::state().disconnect = true;
        return;
    }
    // On server select the player chooses a server anyway, so nothing reconnects by itself.
    if (running == SceneType::serverScene) return;
    // The chat room cannot go on without the server, so the player is moved to the main scene
    // before the reconnection starts.
    if (running == SceneType::chatScene) popup::changeScene(SceneType::mainScene);
    reconnectAlert();
}

void reconnectAlert() {
    event::pushEvent(kSpinnerChange);
    link::connect(std::nullopt, true);
    event::listen(kConnectFailed, reconnectListener());
}

void getChannelTb() {
    // The request's success flag is ignored; a failed download shows itself in onGetChannelTb as a
    // body that is not a JSON object.
    logic::http::request(deploy::state().updateDownLoadURL + "update/channel.json",
                         [](const std::string& header, const std::string& body, bool) {
                             onGetChannelTb(header, body);
                         });
}

void onGetChannelTb(const std::string&, const std::string& body) {
    core::print("onGetChannelTb", body);
    const Json channels = platform::readJsonOrDiscarded(body);
    if (!channels.is_object()) {
        // Without a readable table it is unknown whether the channel is open, so the player can
        // only ask again or quit.
        popup::notice(
            kRetryText, [] { getChannelTb(); }, [] { platform::host::C_exit(); },
            std::string("重试"), std::string("关闭"));
        return;
    }
    const std::optional<std::string> closeTip = closedChannelTip(channels, init::getPlatform());
    if (!closeTip) {
        // The build check waits for an open channel; a closed one gets its notice, whose button
        // exits the game.
        checkNeedUpdate();
        return;
    }
    popup::notice(*closeTip, [] { platform::host::C_exit(); });
}

// A channel missing from the table counts as open. A listed one is open only if "open" is exactly
// true: with false and a closeTip of "x" the result is "x", and with the number 1 and no tip it is
// the default text.
std::optional<std::string> closedChannelTip(const Json& list, const std::string& channel) {
    const auto entry = list.find(channel);
    if (entry == list.end()) return std::nullopt;
    // The object test comes first because value() throws on anything that is not an object. An
    // entry such as a bare number therefore ends at the default text.
    if (entry->is_object() && entry->value("open", Json()) == Json(true)) return std::nullopt;
    if (entry->is_object()) {
        const Json closeTip = entry->value("closeTip", Json());
        if (closeTip.is_string() && !closeTip.get<std::string>().empty()) {
            return closeTip.get<std::string>();
        }
    }
    return std::string(kClosedChannelText);
}

void checkNeedUpdate() {
    logic::http::request(deploy::state().updateDownLoadURL + serverListPath(),
                         [](const std::string&, const std::string& body, bool ok) {
                             onServerList(body, ok);
                         });
}

// Drops the kept listener, so the next use of reconnectListener makes a new one.
void reset() { state().reconnectListener.reset(); }

TAVO_RESET(reset);

}  // namespace handler::nc
