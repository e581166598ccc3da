// Shared pieces of the co-op battle tests, on the packaged tables: the start record of a stage for
// the joint team of badges 1 to 4, and two clients (host and guest) in one process, each with its
// battle, its scene stand-in and a scripted player, joined by the fake relay of the game server.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/pve.h"
#include "support/fake_relay.h"
#include "support/fresh_platform.h"
#include "support/scene_stand_in.h"

namespace coupeTest {

inline constexpr int64_t hostId = 7;
inline constexpr int64_t guestId = 9;

// The co-op start record of the stage: badges of templates 1 to 4 (slots 1-2 the host's, 3-4 the
// guest's), no goddesses, the host `hostId`, on a fixed sequence.
Json coupeRecord(int64_t pveId, bool guide = false);

// One player's client.
struct Client {
    double playSpeed = 1;  // of its scene: a slow device plays the list's pauses longer
    int64_t charId = 0;
    std::shared_ptr<battle::core::battleField> bf;
    std::unique_ptr<support::SceneStandIn> scene;
    int moves = 0;  // moves its player submitted
    // Partner's moves that reached it while its scene still played (not at a wait).
    int arrivedMidAnimation = 0;
};

class CoupeFixture : public support::FreshPlatform {
protected:
    void SetUp() override;
    void TearDown() override;

    // The battle of `self` (the partner the other player), headless; fails the test when refused.
    std::shared_ptr<battle::core::battleField> start(int64_t self, const Json& record);
    // A client with the scene stand-in: its player links the best path `seconds` after each of
    // its waits (nothing when `silent` says so), and the turn countdown runs the co-op rule.
    void open(Client& client, int64_t self, const Json& record, double seconds);
    // Host and guest joined by the relay (each relayed move reaches the other after
    // `partnerDelay` s and its sender after `echoDelay` s), both scenes started.
    void openPair(const Json& record, double partnerDelay, double echoDelay);
    // Runs the virtual clock until both scenes are left or `seconds` have passed.
    void playOut(double seconds);

    // Whether a client's player submits at its waits (a silent one lets its turns run out).
    std::function<bool(const Client&)> submits = [](const Client&) { return true; };
    double thinkSeconds = 1;
    Client host;
    Client guest;
    std::unique_ptr<support::FakeRelay> relay;
};

// The turn banners of a battle: {self, second, img} in order.
std::vector<Json> turnBanners(const battle::core::battleField& bf);

}  // namespace coupeTest
