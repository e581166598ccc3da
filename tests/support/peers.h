// The stand-in peers of a whole client run, on loopback: an update server holding the channel
// list, the server list and a small update (build 3002 over the packaged 3001: a newer build
// number and one data file) that is also the login server (support/account_book), and a game
// server that accepts the connection, answers the heartbeat and keeps the account book. The main
// job's program and the tests that run the client start these; each peer runs on threads of its
// own until the object goes.
#pragma once
#include <memory>
#include <string>

#include "platform/json.h"
#include "support/account_book.h"
#include "support/game_server.h"
#include "support/http_server.h"

namespace support {

class StandInPeers {
public:
    // The update files are written under folder; keyHex is the game server's cipher key, a fresh
    // random one when none is given. The heartbeat is answered enciphered.
    explicit StandInPeers(const std::string& folder, const std::string& keyHex = "");

    // The build the small update brings, and the file it adds (relative to the writable folder).
    static constexpr int kUpdateBuild = 3002;
    static constexpr const char* kUpdateFile = "update/res/welcome.txt";

    std::string updateBase() const { return http_->base(); }
    int gamePort() const { return game_->port(); }
    std::string keyHex() const { return keyHex_; }
    // The deployment for the client: the given one with its update host and query service
    // pointing here and the game server's cipher key.
    Json deployment(Json packaged) const;

    HttpStandIn& http() { return *http_; }
    GameServerStandIn& game() { return *game_; }
    AccountBook& book() { return book_; }

private:
    std::string keyHex_;
    std::unique_ptr<GameServerStandIn> game_;
    std::unique_ptr<HttpStandIn> http_;
    AccountBook book_;
};

}  // namespace support
