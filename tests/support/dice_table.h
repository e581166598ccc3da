// The stand-in game server's dice tables of one room: `roomAction` `getGameList` is answered with
// the listed tables, `enterGame` with `onEnterGameRoomSucceed` (the table's record and the
// player's own), `createGame` with the new table for everybody, its record and the entry, and
// every table move (`onGameAction`) is kept and answered with the table messages the test
// scripted for its action. A test may instead have one whole game played at the two-seat table
// (playGame): the owner in the other seat starts the round on the player's ready, answers each
// call with one more of the face, and the player's open is judged on the fixed dice; the stake
// goes with onChangeGold. `exitGame` is kept and answered with nothing.
//
// Installs itself as the server's answer to `roomAction`; the operations it does not know go to
// the answer given to serve (a room book's), so both work on one server. The answers run on the
// server's thread; every read and change is locked.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"
#include "support/game_server.h"

namespace support {

class DiceTableStandIn {
public:
    DiceTableStandIn(Json table, Json self);
    void serve(GameServerStandIn& game, GameServerStandIn::Answer others = {});

    // A row of the room's game list (`gameType`, `tableId`, `itemId`, `userMap`).
    void list(Json row);
    // The whole game at the two-seat table: the player's and the owner's five dice, the player's
    // gold, and the stake won or lost.
    void playGame(Json ownDice, Json ownerDice, std::int64_t gold, std::int64_t stake);

    // The table messages that answer a move of this action, replacing any scripted before.
    void onMove(const std::string& action, std::vector<Json> replies);
    // A table message's envelope.
    static Json message(const std::string& name, Json parameters);

    struct Move {
        std::int64_t roomId = 0;
        std::string subAction;  // "enterGame", "onGameAction" or "exitGame"
        Json args;              // the argument text parsed
    };
    std::vector<Move> moves() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace support
