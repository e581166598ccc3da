/*
 * Turns the host's platform events into player state, server calls and scene changes, and gives
 * the rest of the client thin calls into the channel bridge. load() registers a listener for each
 * event name and only then starts the bridge. A channel login runs from onLoginResult, which
 * stores the account and queries the chosen server's login server, to onChannelReply, which
 * updates the account and connects or binds with the returned token. What is learnt is kept in
 * logic::userdata::data(), and getPlatform() reads the channel from there.
 */
#include "logic/init.h"
#include "platform/resets.h"

#include <cstdlib>

#include "client/bridge.h"
#include "client/deploy.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "logic/nc.h"
#include "logic/payFlight.h"
#include "logic/quillmarch.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/host/host.h"

namespace handler::init {

namespace {

namespace core = common::system::core;
namespace quillmarch = logic::quillmarch;

// The toast of the payment results; the size of every toast that gives none.
constexpr int kToastFontSize = 35;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Null becomes "", so callers can treat an absent argument and an empty text alike. Values that
// are neither text nor number come out as JSON, for example true as "true".
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    if (value.is_number()) return core::numberText(value.get<double>());
    return value.dump();
}

// The host may send fewer arguments than a handler reads; a missing one becomes null instead of an
// access past the end.
Json arg(const std::vector<Json>& args, std::size_t index) {
    return index < args.size() ? args[index] : Json();
}

// A number, or a text that reads wholly as one.
std::optional<double> numberOf(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string text = trimmed(value.get<std::string>());
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so "1x" leaves end on the x and is
    // refused, while " 1 " was trimmed before and gives 1.
    if (*end != '\0') return std::nullopt;
    return number;
}

bool onPlatform(const char* name) { return platform::host::C_platform() == name; }
bool onAndroid() { return onPlatform("Android"); }
bool onIos() { return onPlatform("IOS"); }

// A channel setting of the build (app ids, keys, product codes): never printed.
std::string channelSetting(const std::string& kind, const std::string& channel) {
    // The kind and the channel form the setting's name: channelAppId for the channel uc is looked
    // up as channelAppId_uc. A missing setting yields "", and the field is still sent, empty.
    const std::string name = kind + "_" + channel;
    const std::optional<std::string> value = deploy::setting(name);
    if (!value) core::print("the deployment has no setting", name);
    return value.value_or("");
}

Json chosenEntry() { return logic::nc::serverAt(chosenServer()); }

std::string chosenServerId() {
    const Json entry = chosenEntry();
    return entry.is_object() ? textOf(entry.value("id", Json())) : "";
}

// The channel's own fields of the type-8 query, after `appSrc`.
quillmarch::Fields channelFields(const std::string& channel) {
    // Reads the account that onLoginResult has just stored, so that must happen first. The field
    // names differ by channel, and the same value can travel under another name: haima sends uId
    // as appId, sharesdk sends uSession as sdktype.
    const logic::userdata::SdkPlatformInfo& info = logic::userdata::data().sdkPlatformInfo;
    const auto is = [&channel](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (channel == name) return true;
        }
        return false;
    };
    if (channel == "haima") return {{"appId", info.uId}, {"sessionid", info.uSession}};
    if (is({"itools", "uc", "360"})) {
        return {{"appId", channelSetting("channelAppId", channel)}, {"sessionid", info.uSession}};
    }
    // These two send uId twice, as userId and as appId; their configured key goes into channel.
    if (is({"pps", "lj_test"})) {
        return {{"userId", info.uId},
                {"channel", channelSetting("channelKey", channel)},
                {"token", info.uSession},
                {"productCode", channelSetting("channelProductCode", channel)},
                {"appId", info.uId}};
    }
    if (is({"xy", "xx", "baidu", "i4", "pp", "tongbu", "kuaiyong"})) {
        return {{"appId", channelSetting("channelAppId", channel)},
                {"sessionid", info.uSession},
                {"userId", info.uId}};
    }
    if (channel == "sharesdk") return {{"sdktype", info.uSession}, {"userId", info.uId}};
    if (is({"wdj", "mi", "huawei", "baiduA"})) {
        return {{"sessionid", info.uSession}, {"userId", info.uId}};
    }
    return {{"appId", info.uId}};  // "ppns" and any other channel
}

// The login server's name for the channel where it differs from the platform's. channelFields()
// and the settings still use the platform's name: baiduA is sent as baidug, but its fields are
// chosen by "baiduA".
std::string appSource(const std::string& channel) {
    if (channel == "haima") return "HAIMA";
    if (channel == "tongbu") return "tb";
    if (channel == "kuaiyong") return "ky";
    if (channel == "huawei") return "hw";
    if (channel == "baiduA") return "baidug";
    return channel;
}

void onChannelReply(const std::string& body, bool ok) {
    const std::optional<Json> reply = quillmarch::replyObject("channel login", body, ok);
    if (!reply) {
        logic::event::pushEvent("LOADINGMIN_CHANGE");
        popup::messageBox(quillmarch::kFailedText);
        return;
    }
    if (!quillmarch::succeeded(*reply)) {
        popup::messageBox(quillmarch::errorText(*reply));
        return;
    }
    logic::userdata::UserData& player = logic::userdata::data();
    const std::string userId = quillmarch::fieldText(*reply, "userId");
    const std::string userName = quillmarch::fieldText(*reply, "userName");
    // An empty field in the reply keeps the value that the host reported with the login.
    if (!userId.empty()) player.sdkPlatformInfo.uId = userId;
    if (!userName.empty()) player.sdkPlatformInfo.uName = userName;
    if (getPlatform() == "360") {
        const Json data = reply->value("data", Json());
        // The 360 data may come as JSON or as text already. JSON is serialised first, because
        // setSdkUserInfo takes a text; empty data is not passed on.
        if (data.is_object() || data.is_array()) {
            if (!data.empty()) setSdkUserInfo(data.dump());
        } else if (data.is_string() && !data.get<std::string>().empty()) {
            setSdkUserInfo(data.get<std::string>());
        }
    }
    const std::string token = quillmarch::fieldText(*reply, "token");
    // Without a token there is nothing to connect or bind with, but the account fields updated
    // above stay.
    if (token.empty()) return;
    player.haimaLoginToken = token;
    // Despite its name this field decides for whichever channel is running: 1 connects to the
    // chosen server, 2 binds the token to an account, and any other value only leaves the token
    // stored.
    if (player.haimaLoginOrBind == 1) {
        logic::nc::connect(chosenServer());
    } else if (player.haimaLoginOrBind == 2) {
        core::call("bindAccount", 1, token);
    }
}

// The channel ended the account: no link, no saved token, no reconnection, server select.
void endAccount(const Json& result) {
    // numberOf accepts 1 as a number or a text, so "1" ends the account too; null, "" and other
    // numbers leave the session untouched.
    const std::optional<double> number = numberOf(result);
    if (!number || *number != 1) return;
    logic::nc::disConnect();
    logic::setting::saveSetting("loginToken", "");
    if (onIos()) bridge::clearPush();
    logic::nc::state().reConnectFlag = false;
    popup::changeScene(popup::SceneType::serverScene);
}

}  // namespace

// Built on first use, so other units can fill in their hooks before load() runs, whatever the
// order of static initialisation.
Hooks& hooks() {
    static Hooks current;
    return current;
}

// The hook is asked on each call, so a changed selection is seen at once. Until one is set, the
// deployment's defalutConnect is used.
int chosenServer() {
    if (hooks().chosenServer) return hooks().chosenServer();
    return deploy::state().defalutConnect;
}

// load() walks this list and picks a handler by name. A name added here needs its own branch
// there, or an empty handler would be registered for it.
const std::vector<std::string>& platformEvents() {
    static const std::vector<std::string> names = {
        "onBack",         "platformInit",   "onPushToken", "onPushData", "onLoginResult",
        "onSwitchResult", "onLogoutResult", "onPayResult", "onAppInfo"};
    return names;
}

// An empty id keeps the known one in both places, but the channel is overwritten each time: an
// empty or null channel makes getPlatform() answer "tavo".
void platformInit(const Json& deviceId, const Json& channel) {
    auto& data = logic::userdata::data();
    const std::string id = textOf(deviceId);
    if (!id.empty()) {
        data.deviceId = id;
        // uploadGuide() drops steps while this id is empty, so storing it here lets later steps be
        // reported.
        logic::guideUpload::state().deviceId = id;
    }
    data.sdkplatform = textOf(channel);
    core::print("platformInit", getPlatform());
    // Called last, so that the redraw already sees the new channel.
    if (hooks().refreshLoginButtons) hooks().refreshLoginButtons();
}

void onPushToken(const Json& type, const Json& token) {
    core::call("registerPushToken", type, token);
}

void onPushData(const Json& msgId, const Json& msgType) {
    auto& data = logic::userdata::data();
    // Null is kept apart from "": an absent argument clears the stored value to nothing, while an
    // empty text is stored as a text.
    data.messageId = msgId.is_null() ? std::nullopt : std::optional<std::string>(textOf(msgId));
    data.messageType =
        msgType.is_null() ? std::nullopt : std::optional<std::string>(textOf(msgType));
}

void onLoginResult(const Json& uId, const Json& uName, const Json& uSession) {
    // All three parts are replaced together, and before the query is built, because
    // channelFields() reads them from the player state.
    logic::userdata::data().sdkPlatformInfo = {textOf(uId), textOf(uName), textOf(uSession)};
    const std::optional<std::string> address = channelLoginQuery();
    if (!address) {
        core::print("onLoginResult: the chosen server has no login server");
        return;
    }
    logic::http::request(*address, [](const std::string&, const std::string& body, bool ok) {
        onChannelReply(body, ok);
    });
}

std::optional<std::string> channelLoginQuery() {
    const Json entry = chosenEntry();
    // value() throws on JSON that is not an object, so the entry is tested first; a missing entry
    // then ends as no address.
    const Json base = entry.is_object() ? entry.value("loginServerUrl", Json()) : Json();
    if (!base.is_string() || base.get<std::string>().empty()) return std::nullopt;
    const std::string channel = getPlatform();
    // The common fields come first and the channel's own are appended. For kuaiyong that gives
    // syskey, loginKey, appSrc=ky, then appId, sessionid and userId.
    quillmarch::Fields fields = {quillmarch::syskeyField(), {"loginKey", ""},
                                 {"appSrc", appSource(channel)}};
    for (auto& field : channelFields(channel)) fields.push_back(std::move(field));
    return quillmarch::loginServerQuery(base.get<std::string>(), 8, fields);
}

void onSwitchResult(const Json& result) { endAccount(result); }
void onLogoutResult(const Json& result) { endAccount(result); }

void onPayResult(const Json& result) {
    // The position in this array is the result code, so the order must stay: 0 shows the first
    // text and 3 the last. A code such as 4 shows no toast but still reaches payFlight below.
    static const char* texts[] = {"充值失败", "充值成功，请等待充值结果", "支付超时", "支付中"};
    const std::optional<double> number = numberOf(result);
    if (!number) return;
    for (int i = 0; i < 4; ++i) {
        if (*number == i) popup::toast(texts[i], kToastFontSize);
    }
    // Nothing is credited here: the diamonds, the card and the fund come from the game server.
    logic::payFlight::onPayResult(*number);
}

void onAppInfo(const Json& text) {
    std::vector<std::string> fields;
    const std::string all = textOf(text);
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = all.find('|', start);
        // The text after the last bar is taken up to the end. "a| b" gives "a" and "b", and an
        // empty text gives one empty field.
        fields.push_back(trimmed(all.substr(start, bar == std::string::npos ? bar : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // Makes the seven indexes below valid whatever arrived: two fields are padded with five empty
    // ones, and of nine the last two are dropped.
    fields.resize(7);
    logic::userdata::data().appInfo = {fields[0], fields[1], fields[2], fields[3],
                                       fields[4], fields[5], fields[6]};
}

// Not the same set as the channels named in channelFields(): sharesdk has fields there but is not
// listed here, while oppo is listed here and takes the default field, appId.
const std::vector<std::string>& sdkLoginChannels() {
    static const std::vector<std::string> list = {
        "haima", "oppo", "itools", "pps",      "lj_test", "ppns", "uc",     "360",    "xy",
        "xx",    "baidu", "i4",    "pp",       "tongbu",  "kuaiyong", "wdj", "mi",   "huawei",
        "baiduA"};
    return list;
}

std::string getPlatform() {
    const std::string& channel = logic::userdata::data().sdkplatform;
    return channel.empty() ? "tavo" : channel;
}

void sdkLogin(const std::optional<std::string>& loginType) { bridge::platformLogin(loginType); }
void sdkAccountSwitch() { bridge::accountSwitch(); }
void sdkLogout() { bridge::logout(); }
void showToolBar() { bridge::showToolBar(); }
void hideToolBar() { bridge::hideToolBar(); }
void realNameRegister() { bridge::realNameRegister(); }
void submitLoginGameRole() { bridge::submitLoginGameRole(); }

// Builds the text only; setExtData() sends it. The level and the vip level are derived from
// experience and stay 0 when numberIf finds none. Huawei gets a shorter record, in which the id
// passed in is not used.
std::string extData(const std::string& id) {
    const logic::userdata::UserInfoRecord& info = logic::userdata::data().UserInfo;
    const std::int64_t level =
        info.numberIf("activeExp") ? logic::countLv::getActiveLv(info.number("activeExp")).lv : 0;
    if (getPlatform() == "huawei") {
        return Json{{"roleLevel", level},
                    {"roleName", info.text("name")},
                    {"serverName", "1服"},
                    {"sociaty", "无"}}
            .dump();
    }
    const std::int64_t vip =
        info.numberIf("vipExp") ? logic::countLv::getVipLv(info.number("vipExp")).lv : 0;
    return Json{{"partyName", "无帮派"},
                {"zoneId", "1"},
                {"_id", id},
                {"roleId", info.number("id")},
                {"roleName", info.text("name")},
                {"roleLevel", level},
                {"zoneName", chosenServerId()},
                {"balance", info.number("diamonds")},
                {"vip", vip}}
        .dump();
}

void setExtData(const std::string& id) {
    if (onAndroid()) bridge::setExtData(extData(id));
}

void sendSDKEvent(const std::string& eventName) {
    if (onAndroid()) bridge::sendSDKEvent(eventName, chosenServerId());
}

void setTags(const std::vector<std::string>& tags) {
    if (!onAndroid()) return;
    // The player's id may be a number or a text in the record; textOf gives the bridge a text in
    // either case, "" when it is null.
    const Json id = logic::userdata::data().UserInfo.field("id");
    bridge::setTags(textOf(id), tags);
}

void setScreenState(bool flag) {
    // Negated because the bridge asks whether to lock, while the flag here says whether the screen
    // is unlocked.
    if (onAndroid()) bridge::setScreenLocked(!flag);
}

void setSdkUserInfo(const std::string& json) {
    if (onAndroid()) bridge::setUserInfo(json);
}

void sdkPay() {}

void load() {
    for (const std::string& name : platformEvents()) {
        core::Handler handler;
        if (name == "onBack") {
            handler = [](const std::vector<Json>&) {
                // Tested when the event arrives and not at load, so the back-key stack may set its
                // hook later.
                if (hooks().onBack) {
                    hooks().onBack();
                } else {
                    core::print("onBack arrived before the back-key stack was loaded");
                }
            };
        } else if (name == "platformInit") {
            // arg() fills missing arguments with null, so the handlers below never index past the
            // list.
            handler = [](const std::vector<Json>& a) { platformInit(arg(a, 0), arg(a, 1)); };
        } else if (name == "onPushToken") {
            handler = [](const std::vector<Json>& a) { onPushToken(arg(a, 0), arg(a, 1)); };
        } else if (name == "onPushData") {
            handler = [](const std::vector<Json>& a) { onPushData(arg(a, 0), arg(a, 1)); };
        } else if (name == "onLoginResult") {
            handler = [](const std::vector<Json>& a) {
                onLoginResult(arg(a, 0), arg(a, 1), arg(a, 2));
            };
        } else if (name == "onSwitchResult") {
            handler = [](const std::vector<Json>& a) { onSwitchResult(arg(a, 0)); };
        } else if (name == "onLogoutResult") {
            handler = [](const std::vector<Json>& a) { onLogoutResult(arg(a, 0)); };
        } else if (name == "onPayResult") {
            handler = [](const std::vector<Json>& a) { onPayResult(arg(a, 0)); };
        } else if (name == "onAppInfo") {
            handler = [](const std::vector<Json>& a) { onAppInfo(arg(a, 0)); };
        }
        core::regListner(name, std::move(handler));
    }
    // Started only after the loop, so that an answer to either call finds its listener registered.
    bridge::platformStart();
    bridge::getAppInfo();
}

void reset() { hooks() = Hooks{}; }

TAVO_RESET(reset);

}  // namespace handler::init
