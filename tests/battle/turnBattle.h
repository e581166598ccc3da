// A small battle mode for the tests of the scene stand-in and the fake relay: a side of badges
// against monsters on the battle tables of battleTables.h, the player's link then the monsters'
// turn each round, as in the campaign. With turns on, two clients share side 1 and take the rounds
// in turn (the host the odd ones, the guest the even ones) against a 15 s countdown, 17 s on the
// partner's turn; each client sends its moves as "sendCoupePveAction" and takes the partner's
// from "onPushCoupeAction" (the echo of its own is dropped). Leaving sends "endTurnBattle".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/core.h"
#include "support/scene_stand_in.h"

namespace support {

struct TurnClient {
    int64_t charId = 0;
    std::shared_ptr<battle::core::battleField> bf;
    std::unique_ptr<SceneStandIn> scene;
    int refused = 0;  // relayed moves that did not decode or come from a stranger
    int queued = 0;   // partner's moves that came while the scene was not waiting for one
};

inline constexpr double ownTurnSeconds = 15;
inline constexpr double partnerTurnSeconds = 17;

// The battle of one client. Side 1: badges 1 (water, 3000 HP) and 2 (fire, 3000 HP); side 2:
// monsters of `monsterHp` each, of fire and wood. `turns` off: every round is the local player's,
// with no countdown and nothing sent.
std::shared_ptr<battle::core::battleField> turnBattle(bool master, bool turns,
                                                      int64_t monsterHp = 40);

// A client's handler of "onPushCoupeAction" (the sender's id, the move): a chat line shows at
// once; any other move is queued and, while the scene waits for a move, taken at once.
void receiveMove(TurnClient& client, int64_t partnerId, const std::vector<Json>& args);

// A player that links the board's longest path `seconds` after each of its waits.
SceneStandIn::Hooks linkingPlayer(double seconds);

}  // namespace support
