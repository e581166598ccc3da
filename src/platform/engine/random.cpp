#include "platform/engine/random.h"

#include <random>
#include <string>

#include "platform/engine/console.h"

namespace platform::engine::random {
namespace {

// The standard fixes this generator's output for a seed; the draws below map it without the
// library's distributions, whose results differ between standard libraries.
std::mt19937_64& generator() {
    static std::mt19937_64 engine(0);
    return engine;
}

}  // namespace

void seed(std::uint64_t value) { generator().seed(value); }

int intIn(int lo, int hi) {
    if (hi < lo) {
        writeLine("random intIn: " + std::to_string(hi) + " is below " + std::to_string(lo));
        return lo;
    }
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // Draws past the last whole multiple of the span are thrown back, so every value is as likely.
    const std::uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % span;
    std::uint64_t draw = generator()();
    while (draw >= limit) draw = generator()();
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw % span));
}

double realIn(double lo, double hi) {
    const double unit = static_cast<double>(generator()() >> 11) * 0x1.0p-53;  // [0, 1)
    if (!(hi > lo)) return lo;
    return lo + (hi - lo) * unit;
}

void reset() { seed(0); }

}  // namespace platform::engine::random
