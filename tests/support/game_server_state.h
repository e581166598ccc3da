// The inside of the game-server stand-in, shared by its two halves: game_server.cpp keeps the
// script (what arrived, the answers, the drops) and the public calls; game_server_network.cpp keeps
// the sockets on the server's thread. Only those two files include this header; keeping the Asio
// half apart means only it is compiled with Asio.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/cipher.h"
#include "support/game_server.h"

namespace support {

struct GameServerNetwork;  // the acceptor, the connections and the server's thread

struct GameServerStandIn::State {
    struct Scripted {
        Answer answer;
        int mode = 0;
    };
    // What the server does with an arrived message: send the frames, then close when dropReason
    // is set.
    struct Reply {
        std::vector<std::string> frames;
        std::optional<std::string> dropReason;
    };

    std::optional<platform::host::cipher::Key> key;  // set before the network starts
    int port = 0;
    std::shared_ptr<GameServerNetwork> network;

    mutable std::mutex mutex;
    std::vector<Received> received;
    std::map<std::string, Scripted> answers;
    std::map<std::string, bool> dropOn;
    std::function<void(int)> beforeAnswer;
    bool keepConnections = false;
    int connections = 0;
    bool open = false;
    std::string closeReason;

    // On the server's thread: records the message and runs its script.
    Reply onMessage(int connection, int mode, std::string text);
    // The frame of an envelope in the mode; throws when it cannot be framed (mode 1 without a key).
    std::string frameOf(const Json& envelope, int mode) const;
};

// The network half. startNetwork listens on 127.0.0.1 at the port (0: an ephemeral one), sets
// state.port and starts the server's thread; stopNetwork closes everything and joins it. The
// other two run on the server's thread and wait for it, so calls take effect in order.
void startNetwork(GameServerStandIn::State& state, int port);
void stopNetwork(GameServerStandIn::State& state);
// To the current connection, or to the next one when none is open.
void sendFrameOnNetwork(GameServerStandIn::State& state, std::string frame);
void dropOnNetwork(GameServerStandIn::State& state, const std::string& why);
// To the connection of that number; from the server's thread it writes at once.
void sendFrameToConnection(GameServerStandIn::State& state, int connection, std::string frame);

}  // namespace support
