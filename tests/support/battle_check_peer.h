// The game server's side of the battle server's link, on loopback: a game-server stand-in that
// answers the battle server's registration (succeed for this peer's registration text, fail for
// any other), sends it checks and keeps the replies; and the real battle-server program started
// against it from a settings file of its own (the registration text goes in that file, never on
// a command line or into a printed line). Used by the program's tests, the cross-check harness
// and the main job's peers.
//
//     support::BattleCheckPeer peer;
//     const pid_t server = peer.startProgram(program, folder);       // output in folder
//     ASSERT_TRUE(support::waitUntil([&] { return peer.registered(); }));
//     peer.send("pveBattle", {7, 9, parm, actionList});
//     ASSERT_TRUE(support::waitUntil([&] { return peer.replies("onEndPveBattle").size() == 1; }));
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/json.h"
#include "support/game_server.h"

namespace support {

class BattleCheckPeer {
public:
    // A fresh registration text when none is given.
    explicit BattleCheckPeer(std::string registerText = "");

    int port() const { return game_.port(); }
    const std::string& registerText() const { return registerText_; }
    GameServerStandIn& game() { return game_; }

    // The battle server's settings pointed at this peer (any free listening port, short retries).
    Json settings() const;
    // Writes the settings to folder/battleServer.json and starts the program with them; its
    // output goes to folder/battle-server.out. A resources folder other than the packaged one
    // (its data tables) is handed over in TAVO_RES. `shellPrefix` runs in the program's shell
    // before it starts (a descriptor limit: "ulimit -n 64; ", a setting: "export A=1; ").
    pid_t startProgram(const std::string& program, const std::string& folder,
                       const std::string& resources = "", const std::string& shellPrefix = "");

    // A registration with this peer's text has arrived.
    bool registered() const;
    // A message to the battle server on its current connection.
    void send(const std::string& functionName, Json parameters);
    // The `parameters` of every message of that name received so far, in order.
    std::vector<Json> replies(const std::string& functionName) const;
    // Every message received so far, in order, by name.
    std::vector<std::string> names() const;

private:
    std::string registerText_;
    GameServerStandIn game_;
};

// 20 random letters and digits.
std::string freshRegisterText();

}  // namespace support
