// The stand-in game server's rooms, beside its account book: the rooms with their members, lines,
// guard seats and open tables, and the answers a client in a room gets. It answers `getRoomList`
// (one page of every room, or pages of a set size), `getExtraRoomListStatus` (the asked rooms it
// holds, their member count as the people in them), and of `roomAction` the entry (`join`, and `reJoin` to the room last
// entered), `leave`, a public line (`sendContextToRoom`, kept and echoed to the sender as every
// member gets it) and a private line (`sendContextToRoomMember`, answered to its writer), the room's game
// list (`getGameList`, its `tables` as they stand) and joining a dungeon table (`enterGame`, the
// password checked), and a dungeon table the player creates (`createGame`, then "startGame" of
// `onGameAction` starts it with every seated player on the map's first row). A test
// makes a scripted member arrive or speak by sending the envelope the book makes for it.
//
// The player on the connection is the one character given to serve (the book keeps no logins).
// Owns the rooms; the answers run on the server's thread, so every read and change is locked.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "support/game_server.h"

namespace support {

class RoomBook {
public:
    struct Member {
        std::int64_t charId = 0;
        std::string charName;
    };
    struct Room {
        std::int64_t id = 0;  // the owner's character id
        std::string name;
        std::int64_t onlineMax = 20;
        std::int64_t exp = 0;
        std::string title;
        std::vector<Member> members;
        std::vector<Json> lines;   // the public lines, oldest first
        Json guards = Json::array();
        Json tables = Json::array();
    };

    RoomBook();
    void addRoom(Room room);
    // The room list in pages of n rooms, in the order added; 0 (as made): every room on each page.
    void pageSize(std::size_t n);
    std::optional<Room> room(std::int64_t id) const;

    // Installs the answers for the player on the connection.
    void serve(GameServerStandIn& game, Member player);
    // The book's answer to `roomAction` for the player, for a stand-in that serves some of the
    // room operations itself and hands it the rest.
    GameServerStandIn::Answer roomAction(Member player) const;

    // The envelopes of a scripted member arriving in a room and speaking there (also kept).
    Json arrives(std::int64_t roomId, const Member& member, std::int64_t vipExp = 0);
    Json says(std::int64_t roomId, const Member& member, const std::string& text);
    // A scripted member sitting down, ready, at the table the player created in the room: the
    // two envelopes the player gets (none without such a table).
    std::vector<Json> joinsCreatedTable(std::int64_t roomId, const Member& member);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace support
