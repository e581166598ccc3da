#include "handler/login.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/newGuide.h"
#include "scene/battle/scene.h"
#include "client/AudioEngine.h"
#include "client/bridge.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "client/umeng.h"
#include "logic/video.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "handler/args.h"
#include "logic/init.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "logic/interface.h"
#include "logic/nc.h"
#include "logic/quillmarch.h"
#include "logic/roomAction.h"
#include "logic/setting.h"
#include "logic/teamData.h"
#include "logic/userdata.h"
#include "message/announceMsg.h"
#include "message/privateChat.h"
#include "message/pushMessage.h"
#include "platform/resets.h"
#include "scene/fastlogin.h"
#include "scene/kit_request.h"
#include "scene/loading.h"
#include "scene/main.h"
#include "scene/mainIcon.h"
#include "scene/newCreate.h"
#include "scene/newCreate2.h"
#include "scene/sceneManager.h"

namespace handler::login {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace face = logic::interface;
namespace link = logic::nc;
namespace SceneType = popup::SceneType;
using args::arg;
using args::Args;
using args::textOf;
using logic::userdata::data;

constexpr const char* kSpinnerChange = "LOADINGMIN_CHANGE";

struct LoginState {
    ResumeCheck resumeCheck = ::battle::pve::checkHasRemuseBattle;
    int registerRetries = 0;  // device logins sent after registration refusals, since the last box
};

LoginState& state() {
    static LoginState s;
    return s;
}

// ---- The reply's check -----------------------------------------------------------------------

// The fields of the login reply the loading reads, checked.
struct LoginReply {
    Json data;                           // the record as received
    std::optional<Json> character;       // none for JSON null (no character yet)
    std::optional<std::int64_t> accId;   // none when absent
    std::int64_t charId = 0;
    std::string charName;
    bool isCreateChar = false;
    std::optional<std::int64_t> characterId;
    std::int64_t tid = 0;
    std::int64_t mainTeamId = 0;
    double rmb = 0;
    bool game = false;
    Json guideList;
    std::optional<std::string> loginToken;  // none unless a non-empty text
};

bool present(const Json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && !it->is_null();
}

// A field that must be a number when it is there; the reason is printed when it is not.
bool numberOrAbsent(const Json& record, const char* key, const char* where) {
    if (!present(record, key) || record[key].is_number()) return true;
    core::print(std::string("onLoginSucceed: ") + where + key + " is not a number; reply dropped");
    return false;
}

std::int64_t wholeOr(const Json& record, const char* key, std::int64_t fallback) {
    if (!present(record, key)) return fallback;
    return args::numberOf(record[key]).value_or(fallback);
}

std::optional<LoginReply> checkReply(const Json& received, const Json& game, const Json& guideList,
                                     const Json& loginToken) {
    if (!received.is_object()) {
        core::print("onLoginSucceed: the reply is not a record; dropped");
        return std::nullopt;
    }
    LoginReply reply;
    reply.data = received;
    if (present(received, "character")) {
        if (!received["character"].is_object()) {
            core::print("onLoginSucceed: character is neither a record nor null; reply dropped");
            return std::nullopt;
        }
        reply.character = received["character"];
    }
    for (const char* key : {"accId", "charId", "diamonds", "vipExp", "rmb", "sex"})
        if (!numberOrAbsent(received, key, "")) return std::nullopt;
    if (reply.character) {
        for (const char* key : {"id", "tid", "mainTeamId", "activeExp", "sex"})
            if (!numberOrAbsent(*reply.character, key, "character.")) return std::nullopt;
    }
    if (present(received, "isCreateChar")) {
        const Json& flag = received["isCreateChar"];
        if (!flag.is_boolean() && !flag.is_number()) {
            core::print("onLoginSucceed: isCreateChar is not a yes or no; reply dropped");
            return std::nullopt;
        }
        reply.isCreateChar = flag.is_boolean() ? flag.get<bool>() : flag.get<double>() != 0;
    }
    if (present(received, "accId")) reply.accId = wholeOr(received, "accId", 0);
    reply.charId = wholeOr(received, "charId", 0);
    if (present(received, "charName")) reply.charName = textOf(received["charName"]);
    if (reply.character) {
        if (present(*reply.character, "id")) reply.characterId = wholeOr(*reply.character, "id", 0);
        reply.tid = wholeOr(*reply.character, "tid", 0);
        reply.mainTeamId = wholeOr(*reply.character, "mainTeamId", 0);
    }
    if (present(received, "rmb")) reply.rmb = received["rmb"].get<double>();
    reply.game = !game.is_null() && !(game.is_boolean() && !game.get<bool>());
    reply.guideList = guideList;
    if (loginToken.is_string() && !loginToken.get_ref<const std::string&>().empty()) {
        reply.loginToken = loginToken.get<std::string>();
    } else if (!loginToken.is_null()) {
        core::print("onLoginSucceed: the login token is not a non-empty text; not saved");
    }
    return reply;
}

// ---- Steps of the loading --------------------------------------------------------------------

std::string numberText(std::int64_t value) { return std::to_string(value); }

std::string serverIdText() {
    const Json& server = link::state().server;
    if (!server.is_object() || !server.contains("id")) return "";
    return textOf(server["id"]);
}

bool onPhone() {
    const std::string& platform = globals::state().platform;
    return platform == "IOS" || platform == "Android";
}

void registerPush(const LoginReply& reply) {
    bridge::pushRegister(numberText(reply.charId), globals::state().loginServerUrl,
                         deploy::state().appstore);
}

// The login record of the login server. Its fields go through the query's form encoding like every
// other value, so a device's MAC or address text cannot change the query; the reply is not read.
void reportLogin(const LoginReply& reply) {
    if (!onPhone()) return;
    const logic::userdata::AppInfo& app = data().appInfo;
    if (!app.pkgName.empty()) core::call(face::literal::registerPackageName, app.pkgName);
    const logic::quillmarch::Fields fields = {
        {"accId", reply.accId ? numberText(*reply.accId) : std::string()},
        {"charId", numberText(reply.charId)},
        {"loginIp", app.ip},
        {"loginMac", app.mac},
        {"appVer", app.verSdk},
        {"appType", app.appType},
        {"appOpsys", app.appOperate},
        {"appModel", app.appModel},
    };
    logic::http::request(logic::quillmarch::loginServerQuery(103, fields));
}

void reportAnalytics(const LoginReply& reply) {
    std::int64_t level = 1;
    std::string name;
    std::int64_t sex = 1;
    if (reply.character) {
        level = logic::countLv::getActiveLv(wholeOr(*reply.character, "activeExp", 0)).lv;
        name = present(*reply.character, "name") ? textOf((*reply.character)["name"]) : "";
        sex = wholeOr(*reply.character, "sex", 0);
    }
    const std::string charId = numberText(reply.charId);
    umeng::umengUserInfo2(charId, "1", numberText(sex), init::getPlatform(), numberText(level),
                          serverIdText(), "");
    umeng::umengUserName(reply.charName);
    umeng::umengUserInfo3(charId, name, numberText(sex));
    umeng::umengUserLevel(numberText(level));
}

void saveLogin(const LoginReply& reply) {
    if (reply.loginToken) logic::setting::saveSetting("loginToken", *reply.loginToken);
    logic::setting::saveSetting("loginServer", serverIdText());
    const logic::userdata::UserData& player = data();
    const bool fast = player.loginType == "fast" && player.haimaLoginOrBind == 1;
    logic::setting::saveSetting("loginType", fast ? "fast" : "sdk");
}

// A map of the character record whose keys arrive as texts, kept with whole-number keys and
// number values; other entries are dropped with a printed line.
Json numericMap(const Json& received, const char* what) {
    Json kept = Json::object();
    if (!received.is_object()) return kept;
    for (const auto& [key, value] : received.items()) {
        const std::optional<std::int64_t> id = args::numberOf(Json(key));
        if (!id || numberText(*id) != key || !value.is_number()) {
            core::print(std::string("onLoginSucceed: ") + what + " entry dropped", key);
            continue;
        }
        kept[key] = value;
    }
    return kept;
}

void goToMainHome() {
    if (scene::sceneManager::SceneModule* hub = scene::sceneManager::Scene(SceneType::mainScene)) {
        hub->afterLoadingEnd = [] {
            scene::main::createSubWidget(scene::main::widgetModule("homepage"));
        };
    }
    popup::changeScene(SceneType::mainScene);
}

void changeThroughLoading(std::function<void()> then) {
    scene::loading::state().okCall = std::move(then);
    popup::changeScene(SceneType::loading);
}

// ---- Creation not finished -------------------------------------------------------------------

void routeToCreation(const LoginReply& reply) {
    logic::userdata::UserData& player = data();
    if (reply.isCreateChar) {
        player.UserInfo.record = reply.character.value_or(Json::object());
        const Json& d = reply.data;
        if (present(d, "diamonds")) player.UserInfo.setDiamonds(wholeOr(d, "diamonds", 0));
        if (present(d, "vipExp")) player.UserInfo.setVipExp(wholeOr(d, "vipExp", 0));
        player.UserInfo.setRmb(reply.rmb);
        if (present(d, "sex")) player.UserInfo.setSex(wholeOr(d, "sex", 0));
        player.UserInfo.setIsCreateChar(true);
    } else {
        player.UserInfo.record = Json{{"isCreateChar", false}};
    }
    if (reply.data.contains("changeUserName"))
        player.UserInfo.record["changeUserName"] = reply.data["changeUserName"];
    player.RoleList.clear();
    player.BadgeList.clear();
    if (reply.isCreateChar) {
        changeThroughLoading([] { popup::changeScene(SceneType::newCreate); });
    } else {
        popup::changeScene(SceneType::newCreate);
    }
}

// ---- Resuming a battle -----------------------------------------------------------------------

void askResume(std::shared_ptr<::battle::core::battleField> bf);

void askGiveUp(std::shared_ptr<::battle::core::battleField> bf) {
    popup::choiceBox(
        kGiveUpQuestion, [bf] { ::battle::pve::leaveSceneCallBack(*bf); },
        [bf] { core::performWithDelay([bf] { askResume(bf); }, 0); }, "确定", "取消");
}

void askResume(std::shared_ptr<::battle::core::battleField> bf) {
    popup::choiceBox(
        kResumeQuestion, [bf] { ::battle::scene::prepareView(bf); },
        [bf] { core::performWithDelay([bf] { askGiveUp(bf); }, 0); }, "确定", "取消");
}

// The resume check never stops a login: whatever goes wrong in it counts as no battle.
::battle::pve::remuseResult guardedResumeCheck() {
    try {
        if (state().resumeCheck) return state().resumeCheck();
    } catch (const std::exception& error) {
        core::print("onLoginSucceed: the resume check failed (" + std::string(error.what()) +
                    "); no battle to resume");
    } catch (...) {
        core::print("onLoginSucceed: the resume check failed; no battle to resume");
    }
    return {};
}

// ---- Existing character ----------------------------------------------------------------------

void loadCharacter(const LoginReply& reply) {
    logic::userdata::UserData& player = data();
    const Json& character = *reply.character;
    player.charId = reply.characterId.value_or(0);
    logic::teamData::chooseTeamAtLogin(character.value("teamInfo", Json()));

    player.UserInfo.record = character;
    logic::userdata::UserInfoRecord& info = player.UserInfo;
    const Json& d = reply.data;
    if (d.contains("changeUserName")) info.record["changeUserName"] = d["changeUserName"];
    if (present(d, "diamonds")) info.setDiamonds(wholeOr(d, "diamonds", 0));
    info.setRmb(reply.rmb);
    // 0 is how the server says the player never chose: the first team.
    player.mainTeamId = reply.mainTeamId == 0 ? 1 : reply.mainTeamId;
    if (!present(character, "pvePointClear")) {
        info.setPvePointClear(0);
        info.setPvePointBattle(0);
    }
    info.record["roomScoreMap"] = numericMap(character.value("roomScoreMap", Json()), "roomScoreMap");
    for (const char* key : {"equipList", "usedEquip"}) {
        info.setIdCountMap(key, logic::userdata::heldCounts(std::string("onLoginSucceed ") + key,
                                                            character.value(key, Json())));
    }

    static constexpr std::string_view kLists[] = {
        face::getRoleList,        face::getBadgeList,          face::getStoneList,
        face::getGiftList,        face::getItemList,           face::getFriendList,
        face::getFollowList,      face::getContextList,        face::getPvePointClearList,
        face::getQuestCountList,  face::getAllActivityInfo,    face::getFragmentList,
        face::getBuyedPveChapter, face::literal::getPvePointJudgeList,
    };
    for (std::string_view name : kLists) core::call(name);
    init::setExtData("loginGameRole");
    init::sendSDKEvent("enterGame");
}

void routeExisting(const LoginReply& reply) {
    loadCharacter(reply);

    link::State& linkState = link::state();
    if (linkState.afterBattleConnect) {
        // One-shot: cleared before it runs, so a login it causes does not run it again.
        std::function<void()> action = std::move(linkState.afterBattleConnect);
        linkState.afterBattleConnect = nullptr;
        action();
        return;
    }

    ::battle::pve::remuseResult resume = guardedResumeCheck();
    if (resume.kind == ::battle::pve::remuseKind::ended && resume.sendReport) {
        // The report of a battle ended before the connection dropped: the loading scene waits
        // for its answer.
        changeThroughLoading([send = std::move(resume.sendReport)] {
            scene::loading::sendReport("endPveBattle", send);
        });
        return;
    }
    if (resume.kind == ::battle::pve::remuseKind::waiting && resume.bf) {
        popup::changeScene(SceneType::black);
        data().nowScene = "battle";
        std::shared_ptr<::battle::core::battleField> bf = resume.bf;
        core::performWithDelay([bf] { askResume(bf); }, 0);
        return;
    }
    if (reply.game) {
        logic::roomAction::reJoin();
        return;
    }
    namespace steps = guide::openFunction;
    if (!steps::isGuideFinished(steps::FINISH_ALL) &&
        !steps::isGuideFinished(steps::GUIDE_BATTLE_FINISH) && !deploy::state().skipAllGuide) {
        ::battle::newGuide::startGuideBattle();
        return;
    }
    goToMainHome();
}

std::string fieldText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : textOf(value);
}

// ---- The handler table -----------------------------------------------------------------------

void showText(const Json& text) { popup::messageBox(textOf(text)); }

void showWithConfirm(const Json& text, popup::Action action = {}) {
    popup::MessageBox box;
    box.okStr = "确认";
    box.cancelStr = "返回";
    box.okFunc = action;
    box.cancelFunc = std::move(action);
    popup::messageBox(textOf(text), std::move(box));
}

void forgetLogin() {
    logic::setting::saveSetting("loginToken", "");
    logic::setting::saveSetting("loginServer", "");
}

}  // namespace

ResumeCheck& resumeCheck() { return state().resumeCheck; }

const core::HandlerTable& exports() {
    static const core::HandlerTable table = {
        {"onLoginSucceed",
         [](const Args& a) { onLoginSucceed(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)); }},
        {"onLoginFailed", [](const Args& a) { onLoginFailed(arg(a, 0)); }},
        {"onLoginWithTokenFailed", [](const Args& a) { onLoginWithTokenFailed(arg(a, 0)); }},
        {"onRegisterSucceed", [](const Args&) { onRegisterSucceed(); }},
        {"onRegisterFailed", [](const Args& a) { onRegisterFailed(arg(a, 0)); }},
        {"onSetInitNameSucceed", [](const Args& a) { onSetInitNameSucceed(arg(a, 0)); }},
        {"onSetInitNameFailed", [](const Args& a) { onSetInitNameFailed(arg(a, 0)); }},
        {"onCreateCharSucceed", [](const Args& a) { onCreateCharSucceed(arg(a, 0), arg(a, 1)); }},
        {"onCreateCharFailed", [](const Args& a) { onCreateCharFailed(arg(a, 0)); }},
        {"onSetSignSucceed", [](const Args& a) { onSetSignSucceed(arg(a, 0)); }},
        {"onSetSignFailed", [](const Args& a) { onSetSignFailed(arg(a, 0)); }},
        {"noLogin", [](const Args&) {}},
        {"unCreateCHAR", [](const Args&) {}},
    };
    return table;
}

void onLoginSucceed(const Json& received, const Json& game, const Json& guideList,
                    const Json& loginToken) {
    const std::optional<LoginReply> checked = checkReply(received, game, guideList, loginToken);
    if (!checked) {
        // The login screens take their buttons back with the box; a login of the connection's
        // own gets the box alone.
        event::pushEvent(kSpinnerChange);
        if (scene::fastlogin::onLoginUnreadable() == scene::kit::Arrival::unasked)
            popup::messageBox(scene::kit::kBadAnswerText);
        return;
    }
    scene::fastlogin::onLoginAnswered();
    const LoginReply& reply = *checked;
    state().registerRetries = 0;
    logic::userdata::UserData& player = data();

    event::pushEvent(kSpinnerChange);
    video::stopVideo();
    AudioEngine::setMusicVolume(deploy::state().musicVolume);

    player.currentRoom.reset();
    player.RoomList.clear();
    scene::mainIcon::exit();

    if (reply.accId) logic::guideUpload::setCharId(*reply.accId);
    registerPush(reply);
    reportLogin(reply);
    init::setScreenState(logic::setting::value("screenOn") != std::optional<std::string>("1"));
    reportAnalytics(reply);

    logic::userdata::initUserData(reply.charId);
    core::call(face::getTeamList);
    core::call(face::getOfflineMessage);
    readSQLData(reply.charId);
    readSQLDataAche(reply.charId);
    event::pushEvent(kSpinnerChange);

    saveLogin(reply);
    guide::core::onGetGuideFinishList(reply.guideList);
    event::pushEvent("OPEN_FUNCTION_CHANGE");

    if (!reply.isCreateChar || !reply.character || reply.tid == 0) {
        routeToCreation(reply);
        return;
    }
    routeExisting(reply);
}

void onLoginFailed(const Json& text) {
    showText(text);
    scene::fastlogin::onLoginRefused();
    forgetLogin();
    event::pushEvent(kSpinnerChange);
}

void onLoginWithTokenFailed(const Json& text) {
    forgetLogin();
    scene::fastlogin::onLoginRefused();
    showWithConfirm(text, [] {
        event::pushEvent("ON_LOGIN_WITH_TOKEN_FAILED");
        link::disConnect();
        link::state().reConnectFlag = false;
        popup::changeScene(SceneType::serverScene);
    });
}

void onRegisterSucceed() {
    const std::optional<logic::userdata::LoginData>& pending = data().loginData;
    if (pending) {
        core::call(face::login, 0, pending->user);
    } else {
        core::print("onRegisterSucceed: no pending account; no login sent");
    }
    event::pushEvent(kSpinnerChange);
}

void onRegisterFailed(const Json& text) {
    // A refused device login answers with a registration refusal; retrying it forever would keep
    // the player behind the spinner, so it is retried once before the refusal is shown.
    if (scene::fastlogin::state().fast && state().registerRetries < 1) {
        ++state().registerRetries;
        // The quick login screen's login waits anew, with a limit of its own.
        if (scene::fastlogin::onLoginAnswered() != scene::kit::Arrival::unasked) {
            scene::fastlogin::sendLogin(0, data().deviceId);
        } else {
            core::call(face::login, 0, data().deviceId);
            popup::openSpinner();
        }
    } else {
        state().registerRetries = 0;
        showWithConfirm(text);
        scene::fastlogin::onLoginRefused();
    }
    event::pushEvent(kSpinnerChange);
}

void onSetInitNameSucceed(const Json& character) {
    if (!character.is_object()) {
        core::print("onSetInitNameSucceed: the character is not a record; ignored");
        scene::newCreate::onSetInitNameUnreadable();
        return;
    }
    data().UserInfo.record = character;
    scene::newCreate::onSetInitNameSucceed(character);
}

void onSetInitNameFailed(const Json& text) {
    showText(text);
    scene::newCreate::onSetInitNameFailed();
    scene::newCreate2::onSetInitNameFailed();
}

void onCreateCharSucceed(const Json&, const Json&) { event::pushEvent("ON_CREATECHAR_SUCCEED"); }

void onCreateCharFailed(const Json& text) {
    showText(text);
    scene::newCreate::onCreateCharFailed();
    scene::newCreate2::onCreateCharFailed();
}

void onSetSignSucceed(const Json& text) {
    data().UserInfo.setSign(fieldText(text));
    event::pushEvent("SIGN_CHANGE");
}

void onSetSignFailed(const Json& text) { showText(text); }

void readSQLData(std::int64_t charId) {
    logic::userdata::UserData& player = data();
    player.allMessageList.clear();

    namespace chats = message::privateChat;
    chats::initPrivate(charId);
    for (const chats::PrivateChatEntry& row : chats::UserPrivateChat()) {
        const std::optional<std::int64_t> peer = args::numberOf(Json(row.charId));
        if (!peer) {
            core::print("readSQLData: a private message without a peer id, skipped");
            continue;
        }
        player.privateMessageList[*peer].messageList.push_back(Json{{"messageId", row.messageId},
                                                                    {"myCharId", row.myCharId},
                                                                    {"charId", row.charId},
                                                                    {"title", row.title},
                                                                    {"charName", row.charName},
                                                                    {"chatType", row.chatType},
                                                                    {"type", row.type},
                                                                    {"time", row.time},
                                                                    {"context", row.context},
                                                                    {"isMe", row.isMe}});
        player.allMessageList.push_back(Json{{"announctType", 1},
                                             {"context", row.context},
                                             {"charId", row.charId},
                                             {"title", row.title},
                                             {"charName", row.charName},
                                             {"chatType", row.chatType},
                                             {"time", row.time},
                                             {"messageId", row.messageId},
                                             {"mType", row.type},
                                             {"isMe", row.isMe},
                                             {"myCharId", row.myCharId}});
    }

    message::announceMsg::initAnnounceMsg(charId);
    for (const message::announceMsg::AnnounceEntry& row : message::announceMsg::UserAnnounceMsg()) {
        Json entry = {{"charId", row.charId}, {"name", row.name},         {"type", row.type},
                      {"time", row.time},     {"cost", row.cost},         {"exp", row.exp},
                      {"charmExp", row.charmExp}, {"context", row.context}};
        player.announceList.push_back(entry);
        entry["announctType"] = 2;
        player.allMessageList.push_back(std::move(entry));
    }

    // Times are stored as texts; "100" comes after "20". A time that is no number sorts first.
    const auto timeOf = [](const Json& entry) {
        return args::numberOf(entry.value("time", Json())).value_or(0);
    };
    std::stable_sort(player.allMessageList.begin(), player.allMessageList.end(),
                     [&](const Json& a, const Json& b) { return timeOf(a) < timeOf(b); });
}

void readSQLDataAche(std::int64_t charId) { message::pushMessage::readAllMessage(charId); }

void reset() { state() = LoginState{}; }

TAVO_RESET(reset);

}  // namespace handler::login
