// The battle's random sequence; see random.h.
#include "battle/random.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

#include "battle/conf.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"

namespace battle::random {

namespace {

void print(const std::string& line) { platform::engine::writeLine(line); }

void refuse(Sequence& s, const std::string& why) {
    print("battle random sequence refused: " + why);
    s.sequence.clear();
    s.radnomMax = 0;
    s.useCnt = 0;
    s.recodeFile.clear();
}

// The system generator of the local fallback, seeded with the current time on first use.
std::mt19937& systemGenerator() {
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace

namespace {

// The check both forms of the list end with; the caller then takes the list in (the JSON form's
// own numbers are moved in).
bool soundSequence(Sequence& s, const std::vector<int64_t>& seq) {
    if (seq.empty()) {
        refuse(s, "the list is empty, so no draw is possible");
        return false;
    }
    for (size_t i = 0; i < seq.size(); ++i) {
        if (seq[i] > maxEntry || seq[i] < -maxEntry) {
            refuse(s, "entry " + std::to_string(i + 1) + " (" + std::to_string(seq[i]) +
                          ") lies outside +-2^53");
            return false;
        }
    }
    return true;
}

void restart(Sequence& s, const std::string& file) {
    s.radnomMax = static_cast<int64_t>(s.sequence.size());
    s.useCnt = 0;
    s.recodeFile = s.debugBattle ? file : std::string();
}

}  // namespace

bool setSequence(Sequence& s, const std::vector<int64_t>& seq, const std::string& file) {
    if (!soundSequence(s, seq)) return false;
    s.sequence = seq;
    restart(s, file);
    return true;
}

bool setSequence(Sequence& s, const Json& seq, const std::string& file) {
    if (!seq.is_array()) {
        refuse(s, "it is not a list");
        return false;
    }
    // Read as the vector it is, each entry by its kind straight from its storage: indexing the
    // JSON value and asking each entry its kind one question at a time cost more than the check.
    const Json::array_t& list = *seq.get_ptr<const Json::array_t*>();
    std::vector<int64_t> numbers;
    numbers.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        // Written only for a refusal: a sound list of any length builds no text.
        const auto where = [i] { return "entry " + std::to_string(i + 1); };
        if (entry.is_number_unsigned()) {
            const uint64_t number = *entry.get_ptr<const Json::number_unsigned_t*>();
            if (number > uint64_t(maxEntry)) {
                refuse(s, where() + " lies outside +-2^53");
                return false;
            }
            numbers.push_back(static_cast<int64_t>(number));
        } else if (entry.is_number_integer()) {
            numbers.push_back(*entry.get_ptr<const Json::number_integer_t*>());
        } else if (entry.is_number_float()) {
            const double value = *entry.get_ptr<const Json::number_float_t*>();
            if (!std::isfinite(value) || value != std::floor(value)) {
                refuse(s, where() + " is not a whole number");
                return false;
            }
            if (std::fabs(value) > double(maxEntry)) {
                refuse(s, where() + " lies outside +-2^53");
                return false;
            }
            numbers.push_back(static_cast<int64_t>(value));
        } else {
            refuse(s, where() + " is not a number");
            return false;
        }
    }
    if (!soundSequence(s, numbers)) return false;
    s.sequence = std::move(numbers);
    restart(s, file);
    return true;
}

void setUseCnt(Sequence& s, int64_t n) { s.useCnt = n; }

int64_t getUseCnt(const Sequence& s) { return s.useCnt; }

int64_t nextRandomOffShortPath(Sequence& s) {
    const int64_t done = s.useCnt;
    const auto i = static_cast<int64_t>(static_cast<uint64_t>(done) + 1);  // wraps explicitly
    s.useCnt = i;
    if (s.sequence.empty()) {
        print("battle random sequence is empty: draw " + std::to_string(i) + " gives 0");
        return 0;
    }
    // The length is the list's own, not `radnomMax`, so a wrong count can never index past it.
    const auto n = static_cast<int64_t>(s.sequence.size());
    const int64_t position = conf::floorMod(done, n);
    return drawnNumber(s.sequence[static_cast<size_t>(position)], i);
}

int64_t randomOffShortPath(Sequence& s, int64_t v, int64_t from, int64_t to) {
    int64_t result = from;
    if (to < from) {
        print("battle random range [" + std::to_string(from) + "," + std::to_string(to) +
              "] is empty: the draw gives " + std::to_string(from));
    } else {
        int64_t span = 0;
        if (!__builtin_sub_overflow(to, from, &span) && span < INT64_MAX) {
            // The ranges the rules draw from fit in 64 bits: the same remainder, without the
            // 128-bit division (the tile producer draws hundreds of times a fill).
            const int64_t width = span + 1;
            int64_t remainder = v % width;
            if (remainder < 0) remainder += width;
            result = remainder + from;
        } else {
            // In 128 bits so that no range, however wide, overflows.
            const __int128 width = static_cast<__int128>(to) - from + 1;
            __int128 remainder = static_cast<__int128>(v) % width;
            if (remainder < 0) remainder += width;
            result = static_cast<int64_t>(remainder + from);
        }
    }
    if (!s.recodeFile.empty()) {
        // Never through a link, like every write of the client's own (a record that cannot be
        // written is passed over).
        platform::engine::appendFile(s.recodeFile, std::to_string(v) + ',' +
                                                       std::to_string(result) + " in [" +
                                                       std::to_string(from) + ',' +
                                                       std::to_string(to) + "]\n");
    }
    return result;
}

void getInitSequence(Sequence& s) {
    if (s.needServer) return;
    std::uniform_int_distribution<int64_t> draw(1, 10000);
    const int64_t count = s.radnomMax;
    for (int64_t k = 0; k < count; ++k) s.sequence.push_back(draw(systemGenerator()));
    s.radnomMax = static_cast<int64_t>(s.sequence.size());
    s.useCnt = 0;
}

}  // namespace battle::random
