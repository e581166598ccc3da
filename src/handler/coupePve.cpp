#include "handler/coupePve.h"

#include <optional>
#include <utility>

#include "battle/pve.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "client/popup.h"
#include "scene/chat.h"
#include "scene/coupePveConfirm.h"
#include "scene/inviteAlert.h"
#include "scene/main.h"

namespace handler::coupePve {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
using logic::userdata::data;

const Json& arg(const Args& args, std::size_t index) {
    static const Json none;
    return index < args.size() ? args[index] : none;
}

std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return core::numberText(value.get<double>());
    if (value.is_null()) return "";
    return value.dump();
}

void alert(const std::string& text) { popup::messageBox(text); }

bool inRoomScene() { return popup::runningScene() == popup::SceneType::chatScene; }

bool lobbyOpen() { return scene::coupePveConfirm::state().open; }

// The text the inviter sees for an answer code; none for a code the client does not know.
std::optional<std::string> answerText(std::optional<std::int64_t> code, const std::string& name) {
    if (!code) return std::nullopt;
    switch (*code) {
        case answer::accepted:
            return "玩家 『" + name + "』 接受了您的邀请";
        case answer::refused:
            return "玩家 『" + name + "』 拒绝了您的邀请";
        case answer::inBattle:
            return "玩家 『" + name + "』 正在战斗中，无法接受您的邀请";
        case answer::atDiceTable:
            return "玩家 『" + name + "』 正在玩大话骰，无法接受您的邀请";
        default:
            return std::nullopt;
    }
}

// The answer the client gives by itself where the player cannot take an invitation.
std::optional<int> automaticAnswer() {
    const std::string& place = data().nowScene;
    if (place == "battle") return answer::inBattle;
    if (place == "game") return answer::atDiceTable;
    return std::nullopt;
}

// Team 8's badge list as the team store holds it and its first role id; null where the player has
// no such team or the team no role.
void sendAutomaticAnswer(const Json& inviter, int code) {
    Json badges;
    Json firstRole;
    const auto team = data().newTeamList.find(coupeTeamId);
    if (team == data().newTeamList.end() || !team->second.is_object()) {
        core::print("onBeInviteCoupePve: no co-op team, answered without badges");
    } else {
        badges = team->second.value("badgeList", Json());
        const Json roles = team->second.value("roleList", Json());
        if (roles.is_array() && !roles.empty()) firstRole = roles[0];
    }
    core::call(logic::interface::reposeCoupePve, inviter, code, badges, firstRole);
}

// A lobby message carries the server's whole copy of the lobby record.
void replaceLobby(const Json& record, const char* what, const char* eventName) {
    if (!record.is_object()) {
        core::print(std::string(what) + ": not a lobby record, ignored", record);
        return;
    }
    data().coupeData = record;
    event::pushEvent(eventName, {record});
}

void setReady(const Json& ready, const char* eventName) {
    Json& lobby = data().coupeData;
    if (!lobby.is_object()) lobby = Json::object();
    lobby["ready"] = ready;
    event::pushEvent(eventName, {ready});
}

}  // namespace

void onInviteCoupePveSucceed(const Args&) {
    event::pushEvent("ON_INVITE_SUCCEED");
    event::pushEvent("ON_INVITE_COUPE_SUCCEED");
}

void onInviteCoupePveFailed(const Args& args) { alert(textOf(arg(args, 0))); }

void onBeInviteCoupePve(const Args& args) {
    if (const std::optional<int> code = automaticAnswer()) {
        // Nothing shows: the inviter learns why from the answer's text.
        sendAutomaticAnswer(arg(args, 0), *code);
        return;
    }
    const Json coupeInvite = {
        {"charId", arg(args, 0)}, {"charName", arg(args, 1)}, {"pveId", arg(args, 2)}};
    event::pushEvent("ON_BE_INVITE_COUPE", {coupeInvite});
    scene::inviteAlert::create(coupeInvite, 1);
}

void onReposeCoupeSucceed(const Args& args) {
    event::pushEvent("ON_INVITE_ALERT_EXIT");
    if (common::template_::wholeNumber(arg(args, 0)) != answer::accepted) return;
    const Json& coupe = arg(args, 1);
    if (!coupe.is_object()) {
        core::print("onReposeCoupeSucceed: not a lobby record, ignored", coupe);
        return;
    }
    data().coupeData = coupe;
    scene::coupePveConfirm::State& lobby = scene::coupePveConfirm::state();
    lobby.questId = coupe.value("pveId", Json());
    lobby.mine = false;
    lobby.isCoupe = true;
    if (inRoomScene()) {
        scene::chat::enterCoupePve();
    } else if (!lobbyOpen()) {
        scene::main::createSubWidget(&scene::coupePveConfirm::subWidget());
    }
    event::pushEvent("ON_REPOSE_COUPE_SUCCEED", {coupe});
}

void onReposeCoupeFailed(const Args& args) {
    alert(textOf(arg(args, 0)));
    event::pushEvent("ON_INVITE_ALERT_EXIT");
}

void onReposeCoupeBattle(const Args& args) {
    event::pushEvent("ON_INVITE_ALERT_EXIT");
    const std::optional<std::int64_t> code = common::template_::wholeNumber(arg(args, 1));
    if (const std::optional<std::string> text = answerText(code, textOf(arg(args, 0)))) {
        alert(*text);
    } else {
        core::print("onReposeCoupeBattle: unknown answer code", arg(args, 1));
    }
    event::pushEvent("ON_REPOSE_COUPE_BATTLE", {arg(args, 1)});
}

void onEnterReadyCoupeBattle(const Args& args) {
    replaceLobby(arg(args, 0), "onEnterReadyCoupeBattle", "ON_ENTER_READY_COUPE");
}

void onUpdateCoupePveTeamSucceed(const Args& args) {
    replaceLobby(arg(args, 0), "onUpdateCoupePveTeamSucceed", "ON_UPDATE_COUPE_TEAM");
}

void onUpdateCoupePveTeamFailed(const Args& args) { alert(textOf(arg(args, 0))); }

void changeCoupeReady(const Args& args) { setReady(arg(args, 0), "ON_CHANGE_COUPE_READY"); }

void onReadyForCoupeSucceed(const Args& args) { setReady(arg(args, 0), "ON_READY_COUPE"); }

void onReadyForCoupeFailed(const Args& args) { alert(textOf(arg(args, 0))); }

void onCancelCoupeBattle(const Args& args) {
    data().coupeData = Json::object();
    event::pushEvent("ON_CANCEL_COUPE", {arg(args, 0)});
    // One frame later, once the listeners have closed the lobby or the popup.
    core::performWithDelay([] { alert("双人战斗已取消"); }, 0);
}

void onStartCoupeBattleSucceed(const Args& args) {
    if (inRoomScene()) scene::chat::hideVideo();
    // The lobby's close sends cancelCoupePve, as every close of a paired lobby does. It goes out
    // after the server has started the battle, so it cannot undo the start; what a cancellation
    // of a started battle does is the server's to decide.
    scene::coupePveConfirm::exit();
    // The battle keeps who plays it: two battles may run side by side in one process (tests).
    battle::pve::coupePlayers players;
    players.self = data().UserInfo.id();
    const Json& lobby = data().coupeData;
    const std::optional<std::int64_t> masterId = common::template_::wholeNumber(
        lobby.is_object() ? lobby.value("masterId", Json()) : Json());
    const std::optional<std::int64_t> inviteId = common::template_::wholeNumber(
        lobby.is_object() ? lobby.value("inviteId", Json()) : Json());
    // The host's partner is the guest; the guest's the host (the start record names it too).
    players.partner = inviteId && *inviteId != players.self ? inviteId : masterId;
    battle::pve::startCoupePveBattle(arg(args, 0), arg(args, 1), players, true);
}

void onStartCoupeBattleFailed(const Args& args) { alert(textOf(arg(args, 0))); }

const common::system::core::HandlerTable& exports() {
    static const common::system::core::HandlerTable table = {
        {"onInviteCoupePveSucceed", onInviteCoupePveSucceed},
        {"onInviteCoupePveFailed", onInviteCoupePveFailed},
        {"onBeInviteCoupePve", onBeInviteCoupePve},
        {"onReposeCoupeSucceed", onReposeCoupeSucceed},
        {"onReposeCoupeFailed", onReposeCoupeFailed},
        {"onReposeCoupeBattle", onReposeCoupeBattle},
        {"onEnterReadyCoupeBattle", onEnterReadyCoupeBattle},
        {"onUpdateCoupePveTeamSucceed", onUpdateCoupePveTeamSucceed},
        {"onUpdateCoupePveTeamFailed", onUpdateCoupePveTeamFailed},
        {"changeCoupeReady", changeCoupeReady},
        {"onReadyForCoupeSucceed", onReadyForCoupeSucceed},
        {"onReadyForCoupeFailed", onReadyForCoupeFailed},
        {"onCancelCoupeBattle", onCancelCoupeBattle},
        {"onStartCoupeBattleSucceed", onStartCoupeBattleSucceed},
        {"onStartCoupeBattleFailed", onStartCoupeBattleFailed},
    };
    return table;
}

}  // namespace handler::coupePve
