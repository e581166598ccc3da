// The engine's one source of cosmetic randomness for screens: where a coin lands, how long a
// sparkle waits, which draw level a flying picture gets. Seeded by the game start, so a run can be
// replayed with its seed. The battle rules never draw from it: a battle's outcomes come from the
// battle's own sequence. Owns the generator.
#pragma once
#include <cstdint>

namespace platform::engine::random {

void seed(std::uint64_t value);
// A whole number from lo to hi, both ends included; lo when hi is below it (printed).
int intIn(int lo, int hi);
// A real number from lo up to hi (hi itself excluded); lo when hi is not above it.
double realIn(double lo, double hi);
// Back to the seed 0 (tests).
void reset();

}  // namespace platform::engine::random
