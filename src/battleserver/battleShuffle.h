// The battle server's own source for the computer players' path shuffles in an arena check: a
// small integer generator (splitmix64) seeded from the arena's `pvpId` and its random sequence.
// The same request shuffles alike in every run and in every server process, and the battle's own
// sequence is never drawn on for it, so the rules' draws stay those of the client. No standard
// distribution is used: their output differs between library versions. No state of its own;
// each check makes its stream.
//
//   battleShuffle::stream s = battleShuffle::seed(pvpId, sequence);
//   bf.shuffle = [&s](std::vector<Pos>& tiles) { battleShuffle::shuffle(s, tiles); };
#pragma once
#include <cstdint>
#include <vector>

#include "battle/swapLogic.h"
#include "platform/json.h"

namespace battleShuffle {

struct stream {
    uint64_t state = 0;
};

// The stream of a check: the pvpId (a whole number or a text, by its JSON text) and every number
// of the sequence folded into the seed.
stream seed(const Json& pvpId, const std::vector<int64_t>& sequence);

// The next 64 bits.
uint64_t next(stream& s);
// A whole number from `from` to `to`, both included, every one equally likely (`from` when
// `to` is below it).
int64_t uniform(stream& s, int64_t from, int64_t to);

// The path search's shuffle on this stream: for each index i a uniform index r from 1 to the
// size, the two swapped when they differ.
void shuffle(stream& s, std::vector<battle::swapLogic::Pos>& tiles);

}  // namespace battleShuffle
