/*
 * Turns room requests into calls on the server interface and keeps no state between them. Most
 * operations inside a room pass through `send`, which checks the name and the shape of the
 * arguments before `argumentText` writes them as text. `exitGame` and `gameAction` go round
 * `send`, because they fix the operation name themselves and need another argument text or an
 * enciphered call. The other functions hand their arguments straight to a call of their own.
 */
#include "logic/roomAction.h"

#include <algorithm>
#include <string>

#include "common/system/core.h"
#include "logic/interface.h"

namespace logic::roomAction {

namespace {

namespace core = common::system::core;
namespace face = logic::interface;

// The argument text of an operation: the writer's empty table for no arguments.
std::string argumentText(const Json& args) {
    // Null and an empty array both become "{}": `join` passes the default empty array and so goes
    // out with "{}", while a list holding 5 goes out as "[5]".
    if (args.is_null() || (args.is_array() && args.empty())) return Json::object().dump();
    return args.dump();
}

}  // namespace

// The list is built on the first call and its views point at string literals, so the reference and
// the names in it stay valid for the rest of the run.
const std::vector<std::string_view>& subActions() {
    static const std::vector<std::string_view> names = {
        "join",          "reJoin",           "leave",
        "openSpecialPveEffect", "sendContextToRoom", "sendContextToRoomMember",
        "preUploadToRoom",      "getGuestList",      "inviteGuest",
        "removeGuest",          "getGuideListComplex", "setTitle",
        "getRoomMember",        "getRoomRankList",   "getRoomExp",
        "getGuardList",         "buyGuard",          "getRoomTaskList",
        "getRoomTaskState",     "openRoomTask",      "getRoomShopInfo",
        "roomShopBuy",          "getGameList",       "createGame",
        "enterGame",            "exitGame",          "onGameAction",
    };
    return names;
}

// The match is exact, letter case included: "reJoin" is found, "rejoin" is not.
bool isSubAction(std::string_view name) {
    const auto& names = subActions();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void send(std::int64_t roomId, std::string_view subAction, const Json& args) {
    if (!isSubAction(subAction)) {
        core::print("roomAction: not a room operation, not sent:", std::string(subAction));
        return;
    }
    // Null passes because `argumentText` treats it as no arguments. An object is refused even when
    // empty, since arguments are told apart by their position in the list.
    if (!args.is_null() && !args.is_array()) {
        core::print("roomAction: the arguments of", std::string(subAction),
                    "are not a list, not sent");
        return;
    }
    core::call(face::roomAction, roomId, std::string(subAction), argumentText(args));
}

// Sent without `send`, whose `argumentText` would turn the empty array into "{}"; this call
// carries "[]".
void exitGame(std::int64_t roomId) {
    core::call(face::roomAction, roomId, "exitGame", Json::array().dump());
}

// `gameAction` picks the call by these exact names, so a move not listed here goes out
// unenciphered.
bool isEncipheredMove(std::string_view action) {
    return action == "updateMultiBattlePlayer" || action == "endMultiBattleFight";
}

void gameAction(std::int64_t roomId, const Json& move) {
    // The object test comes first because `value` throws on any other JSON type. A missing
    // `action` becomes null and is caught by the string test below.
    const Json action = move.is_object() ? move.value("action", Json()) : Json();
    if (!action.is_string()) {
        core::print("roomAction: a table move without its action name, not sent");
        return;
    }
    // The whole record, its `action` included, is the single element of the argument list:
    // {"action":"x"} becomes [{"action":"x"}].
    const std::string text = Json::array({move}).dump();
    if (isEncipheredMove(action.get<std::string>()))
        core::encryptCall(face::roomAction, roomId, "onGameAction", text);
    else
        core::call(face::roomAction, roomId, "onGameAction", text);
}

void join(std::int64_t roomId) { send(roomId, "join"); }
void reJoin() { send(0, "reJoin"); }
void leave(std::int64_t roomId) { send(roomId, "leave"); }

void sendContextToRoom(std::int64_t roomId, int chatType, std::string_view context,
                       std::string_view context2) {
    send(roomId, "sendContextToRoom",
         Json::array({chatType, std::string(context), std::string(context2)}));
}

void getRoomList(std::int64_t kind, std::int64_t page) { core::call(face::getRoomList, kind, page); }
void setPersonality(std::int64_t personality) {
    core::call(face::literal::setPersonality, personality);
}
void createRoom() { core::call(face::createRoom); }
// The ids travel as one list argument, not one argument each: ids 3 and 5 give the single argument
// [3,5].
void getExtraRoomListStatus(const std::vector<std::int64_t>& roomIds) {
    core::call(face::getExtraRoomListStatus, Json(roomIds));
}
void follow(std::int64_t charId) { core::call(face::follow, charId); }
void recruit(std::int64_t charId) { core::call(face::recruit, charId); }
void startPK(std::int64_t roomId, std::int64_t mainTeamId, std::int64_t targetCharId) {
    core::call(face::startPK, roomId, mainTeamId, targetCharId);
}
void agreePK(std::int64_t inviterCharId, int answer, std::int64_t mainTeamId) {
    core::call(face::agreePK, inviterCharId, answer, mainTeamId);
}
void cancelPK() { core::call(face::cancelPK); }
void endPkBattle(std::int64_t winnerCharId) { core::encryptCall(face::endPkBattle, winnerCharId); }
void buyActive() { core::call(face::literal::buyActive); }
void uploadBackground() { core::call(face::literal::uploadBackground); }
// `stageId` and `team` are handed over as JSON values; unlike the arguments of a room operation
// they are not turned into text here.
void newPveBattleForRoom(const Json& stageId, const Json& team, std::int64_t roomId) {
    core::call(face::literal::newPveBattleForRoom, stageId, team, roomId);
}
void getSimpleUserInfo(std::int64_t charId) { core::call(face::getSimpleUserInfo, charId); }
void getAlbumPhotoList(std::int64_t charId) { core::call(face::getAlbumPhotoList, charId); }
void getOfflineMessage() { core::call(face::getOfflineMessage); }
void clearOfflineMessage() { core::call(face::clearOfflineMessage); }

}  // namespace logic::roomAction
