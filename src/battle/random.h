// The battle's random sequence: every random choice of the rules (a critical hit, a dodge, a drop,
// a monster's target, the refill tiles, a wave's size) is drawn from the number list that the game
// server sends with the battle's start, so the same list and the same moves give the same battle
// on the client, on a rebuild from the journal, on a partner's client and on the battle server.
// Each battle record holds its own `Sequence` (the battle server replays many battles); the
// battle mode sets it at the start of every battle, and the rules draw through `getRandom`.
//
//   battle::random::Sequence seq;
//   if (!battle::random::setSequence(seq, start["battleRandomQue"], "")) { refuse the battle }
//   int64_t roll = battle::random::getRandom(seq, 1, 100);
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json.h"

namespace battle::random {

struct Sequence {
    std::vector<int64_t> sequence;  // the battle's numbers; empty until set
    int64_t radnomMax = 15;         // the length N of `sequence` (the name is spelt so); 15 unset
    int64_t useCnt = 0;             // draws made since the sequence was set
    bool needServer = false;        // when true the local fallback does nothing
    std::string recodeFile;         // the draw record, kept only with `debugBattle` on
    // This battle's diagnostics switch, set by whoever starts the battle: the client from its
    // deployment switch `debugBattle`, the battle server never. The rules read no client setting.
    bool debugBattle = false;
};

// Entries must lie within +-2^53: the server's numbers travel as JSON numbers, and beyond that a
// peer reading them as doubles would no longer see the same integer.
inline constexpr int64_t maxEntry = int64_t{1} << 53;

// Takes `seq` as the sequence and restarts the count at 0; with `s.debugBattle` on, `file` becomes
// the draw record. An empty list, or one with an entry outside +-2^53, is refused with a printed
// error: the sequence is then left empty (no number of an earlier battle is reused) and the
// result is false, so the caller can refuse to run the battle.
bool setSequence(Sequence& s, const std::vector<int64_t>& seq, const std::string& file);
// The same from the JSON list of a start record; every entry must be a whole number.
bool setSequence(Sequence& s, const Json& seq, const std::string& file);

void setUseCnt(Sequence& s, int64_t n);
int64_t getUseCnt(const Sequence& s);

// The out-of-line halves of the two calls below: every case off their short path (a count or
// number past 32 bits, an empty sequence or range, a draw record to write).
int64_t nextRandomOffShortPath(Sequence& s);
int64_t randomOffShortPath(Sequence& s, int64_t v, int64_t from, int64_t to);

// Draw i's raw number from its entry: entry + i x (i + 1), wrapped to 64 bits. Past about
// 3 x 10^9 draws the product no longer fits; it wraps the same way on every build and peer.
inline int64_t drawnNumber(int64_t entry, int64_t i) {
    const uint64_t count = static_cast<uint64_t>(i);
    return static_cast<int64_t>(static_cast<uint64_t>(entry) + count * (count + 1));
}

// The next raw number: with i the new draw count, entry ((i - 1) mod N) + 1 plus i x (i + 1)
// (drawnNumber). The count wraps from the largest to the smallest 64-bit number.
// Drawing from an empty sequence prints an error and gives 0 (the draw still counts).
// The rules draw thousands of times a battle: a count from 0 within 32 bits, every battle's,
// takes the short unsigned division here.
inline int64_t getNextRandom(Sequence& s) {
    const int64_t done = s.useCnt;
    const size_t n = s.sequence.size();
    if (done < 0 || done > int64_t{UINT32_MAX} || n == 0 || n > UINT32_MAX)
        return nextRandomOffShortPath(s);
    s.useCnt = done + 1;
    return drawnNumber(s.sequence[static_cast<uint32_t>(done) % static_cast<uint32_t>(n)],
                       done + 1);
}

// A number from `from` to `to`, both included: the raw number's floored remainder plus `from`,
// so a negative entry still gives a number in range. A range with `to` below `from` still makes
// its one draw (the number of draws fixes every later result) and gives `from`, with a printed
// warning.
inline int64_t getRandom(Sequence& s, int64_t from, int64_t to) {
    const int64_t v = getNextRandom(s);
    int64_t span = 0;
    if (to < from || __builtin_sub_overflow(to, from, &span) || span >= int64_t{UINT32_MAX} ||
        v < 0 || v > int64_t{UINT32_MAX} || !s.recodeFile.empty())
        return randomOffShortPath(s, v, from, to);
    return static_cast<int64_t>(static_cast<uint32_t>(v) % static_cast<uint32_t>(span + 1)) +
           from;
}

// The local fallback, which no battle mode uses: unless `needServer` is set, appends `radnomMax`
// numbers from 1 to 10000 drawn by the system generator and restarts the count.
void getInitSequence(Sequence& s);

}  // namespace battle::random
