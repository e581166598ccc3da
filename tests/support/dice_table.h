// The stand-in game server's one scripted dice table: `roomAction` `enterGame` is answered with
// `onEnterGameRoomSucceed` (the table's record and the player's own), and every table move
// (`onGameAction`) is kept and answered with the table messages the test scripted for its action.
// A second seat is played by the test sending the messages that seat's moves would bring (the
// envelopes come from message()). `exitGame` is kept and answered with nothing. The whole game
// with its rules is not played here.
//
// Installs itself as the server's answer to `roomAction`, so it replaces a room book's answer.
// The answers run on the server's thread; every read and change is locked.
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
    void serve(GameServerStandIn& game);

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
