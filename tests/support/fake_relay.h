// A fake of the game server's relay of moves between two players of one battle, for tests that run
// both clients in one process. Every client sends through the one fake host; the relay takes what
// the host received since it last looked as sent by the client whose code ran (each client's
// scene stand-in tells it after every entry), and hands each relayed move to every joined client,
// the sender included (the server echoes), after a scripted delay, in the order sent.
//
//   support::FakeRelay relay(support::FakeRelay::coop());
//   relay.join(hostId, [&](const std::vector<Json>& args) { hostPush(args); });
//   relay.attach(hostScene, hostId);
//   relay.delay = [](const support::FakeRelay::Delivery& d) { return d.to == hostId ? 0 : 1.5; };
//
// A test that calls a client's code itself (not through its stand-in) calls `collect` for it
// afterwards, so nothing it sent is taken as another client's.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/scheduler.h"
#include "platform/json.h"

namespace support {

class SceneStandIn;

class FakeRelay {
public:
    // The message a client sends with its move, and the one that carries it to the players, with
    // the sender's character id and the move as its parameters.
    struct Names {
        std::string send;
        std::string push;
    };
    static Names coop() { return {"sendCoupePveAction", "onPushCoupeAction"}; }
    static Names duel() { return {"pushPKAction", "onPushPKAction"}; }

    using Deliver = std::function<void(const std::vector<Json>& args)>;
    struct Delivery {
        size_t serial = 0;  // of the relayed move, from 0 in the order sent
        int64_t from = 0;
        int64_t to = 0;
        Json move;
    };
    struct Sent {
        Json envelope;  // {"functionName", "parameters"}
        int mode = 0;   // 1: enciphered by the host
    };

    explicit FakeRelay(Names names);
    FakeRelay(const FakeRelay&) = delete;
    FakeRelay& operator=(const FakeRelay&) = delete;

    // A player of the battle and how a relayed move reaches its client.
    void join(int64_t charId, Deliver deliver);
    // A player whose client takes the relayed move as a server message (its registered handler).
    void joinByServer(int64_t charId);
    // Collects the client's sends after every entry into its scene stand-in.
    void attach(SceneStandIn& scene, int64_t charId);
    // Takes what the fake host received since the last look as sent by this player.
    void collect(int64_t charId);
    // The player's moves are swallowed from now on (a client gone silent), or relayed again.
    void mute(int64_t charId, bool muted = true);

    // Seconds of the virtual clock before a relayed move reaches a player (0: the next frame).
    std::function<double(const Delivery&)> delay = [](const Delivery&) { return 0.0; };

    const std::vector<Json>& moves() const { return moves_; }  // relayed, in the order sent
    const std::vector<Delivery>& delivered() const { return delivered_; }
    // Every message a player sent, relayed moves included.
    const std::vector<Sent>& sentBy(int64_t charId) { return sentBy_[charId]; }
    // The player's messages of that name.
    std::vector<Json> sentBy(int64_t charId, const std::string& functionName);
    size_t swallowed() const { return swallowed_; }

private:
    void deliverNext(int64_t to);

    Names names_;
    std::map<int64_t, Deliver> players_;
    std::vector<int64_t> order_;  // join order: the order a move reaches the players
    std::map<int64_t, bool> muted_;
    std::map<int64_t, std::vector<Delivery>> queues_;
    std::map<int64_t, double> lastDue_;
    std::map<int64_t, std::vector<Sent>> sentBy_;
    std::vector<Json> moves_;
    std::vector<Delivery> delivered_;
    size_t seen_ = 0;
    size_t swallowed_ = 0;
    platform::engine::TimerGroup timers_;
};

}  // namespace support
