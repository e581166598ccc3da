// The room's requests to the game server: every operation inside a room travels as the one call
// "roomAction" with the room id, the operation's name and the JSON text of its argument array, and
// a few other calls serve rooms beside it. Owns no state. The room screens, the screens that lead
// into a room and the handlers send through here, never by writing the call themselves, so that
// the arguments always come from the JSON writer (a quote or backslash in a player's text stays
// inside its string) and the boss fight's reports always go enciphered.
//
// Every request is answered later by named server messages (handler/room); nothing is returned.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace logic::roomAction {

// The operations the server knows, in the order of its vocabulary.
const std::vector<std::string_view>& subActions();
bool isSubAction(std::string_view name);

// One room operation: args is its argument array in order. No arguments go as "{}", the writer's
// form of an empty table. A name that is not an operation is printed and nothing is sent.
void send(std::int64_t roomId, std::string_view subAction, const Json& args = Json::array());

// Leaving a table from the room's leaving path and from the dice table: the literal empty list.
void exitGame(std::int64_t roomId);

// One move of a table game, its record naming the move in `action`. The boss fight's two
// reporting moves go enciphered.
void gameAction(std::int64_t roomId, const Json& move);
bool isEncipheredMove(std::string_view action);

// The operations with a fixed room id or arguments.
void join(std::int64_t roomId);
void reJoin();  // the room of the last login; the room id is 0
void leave(std::int64_t roomId);
void sendContextToRoom(std::int64_t roomId, int chatType, std::string_view context,
                       std::string_view context2);

// The other calls that serve rooms.
void getRoomList(std::int64_t kind, std::int64_t page);
void setPersonality(std::int64_t personality);
void createRoom();
void getExtraRoomListStatus(const std::vector<std::int64_t>& roomIds);
void follow(std::int64_t charId);
void recruit(std::int64_t charId);
void startPK(std::int64_t roomId, std::int64_t mainTeamId, std::int64_t targetCharId);
// answer 0 accepts, 1 refuses.
void agreePK(std::int64_t inviterCharId, int answer, std::int64_t mainTeamId);
void cancelPK();
// Enciphered: the duel's winner as this client saw it.
void endPkBattle(std::int64_t winnerCharId);
void buyActive();
void uploadBackground();
void newPveBattleForRoom(const Json& stageId, const Json& team, std::int64_t roomId);
void getSimpleUserInfo(std::int64_t charId);
void getAlbumPhotoList(std::int64_t charId);
void getOfflineMessage();
void clearOfflineMessage();

}  // namespace logic::roomAction
