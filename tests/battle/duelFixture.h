// Shared pieces of the duel tests: a duel start record for two players, a headless walk that
// stops at every wait (the test moves for both players), and the messages the client sent.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/arenaFixture.h"
#include "battle/core.h"
#include "battle/view.h"

namespace support {

inline constexpr int64_t playerA = 501;
inline constexpr int64_t playerB = 502;

// A duel of side A (one fire and one wood fighter) against side B (two wind fighters, no
// `roleList`), with `hp` base HP each.
Json duelStart(int64_t hp = 5000);

// The client's walk of one duel: the control duties, the loading handshake, and a stop at every
// wait for a move; `bf.startPlay` restarts it (a restart asked for while it walks is folded in).
class DuelWalk {
public:
    explicit DuelWalk(std::shared_ptr<battle::core::battleField> bf);
    void play();
    battle::core::battleField& bf() { return *bf_; }

private:
    std::shared_ptr<battle::core::battleField> bf_;
    battle::view::Driver driver_;
    bool walking_ = false;
    bool again_ = false;
};

// The best link of the board now, as a move record from outside.
Json linkMoveJson(battle::core::battleField& bf);
// The envelopes the client sent since index `from`, as {"functionName", "parameters"}.
std::vector<Json> sentSince(size_t from);
// The `action` text of the battle's last command.
std::string lastKind(const battle::core::battleField& bf);

}  // namespace support
