#include "battleserver/battleShuffle.h"

#include <utility>

namespace battleShuffle {

namespace {

// One step of splitmix64 over a value (its finaliser), used to fold the seed.
uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

stream seed(const Json& pvpId, const std::vector<int64_t>& sequence) {
    uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (const char byte : pvpId.dump()) state = mix(state ^ static_cast<unsigned char>(byte));
    for (const int64_t number : sequence) state = mix(state ^ static_cast<uint64_t>(number));
    state = mix(state ^ static_cast<uint64_t>(sequence.size()));
    return stream{state};
}

uint64_t next(stream& s) {
    s.state += 0x9e3779b97f4a7c15ULL;
    return mix(s.state);
}

int64_t uniform(stream& s, int64_t from, int64_t to) {
    if (to <= from) return from;
    const uint64_t span = static_cast<uint64_t>(to) - static_cast<uint64_t>(from) + 1;
    if (span == 0) return static_cast<int64_t>(next(s));  // the whole 64-bit range
    // Draws past the last whole multiple of the span are drawn again, so no number is favoured.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t value = next(s);
    while (value >= limit) value = next(s);
    return static_cast<int64_t>(static_cast<uint64_t>(from) + value % span);
}

void shuffle(stream& s, std::vector<battle::swapLogic::Pos>& tiles) {
    const int64_t size = static_cast<int64_t>(tiles.size());
    for (int64_t i = 1; i <= size; ++i) {
        const int64_t r = uniform(s, 1, size);
        if (r != i)
            std::swap(tiles[static_cast<std::size_t>(i - 1)],
                      tiles[static_cast<std::size_t>(r - 1)]);
    }
}

}  // namespace battleShuffle
