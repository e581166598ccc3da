// The dynamic value type of message arguments, server records and data files, and the one reader of
// JSON text that comes from outside (server messages, HTTP bodies, update documents, data tables,
// saved files). Members keep the order in which they were written, so a record prints and travels
// the way it was built. The reader runs in time linear in the text, whatever its shape (long lists,
// objects with many members), and refuses as it goes: a value nested too deep, a whole number out
// of range or a list past its bound stops it at once, before the rest is read. No state.
#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using Json = nlohmann::ordered_json;

namespace platform {

// Far above anything the system writes or receives; a deeper value would overflow the stack of
// every recursive copy or print of it.
inline constexpr int kMaxJsonDepth = 64;
// Whole numbers beyond ±2^53 do not survive a trip through a double and are refused.
inline constexpr std::int64_t kMaxJsonInteger = std::int64_t{1} << 53;

// Whether whole numbers beyond ±2^53 are refused by the reader (the rule for every outside text), or
// kept for a caller that refuses them itself and can say where they stand (the data tables name the
// row and field).
enum class BigIntegers { refuse, keep };

// Whether a whole number lies within ±2^53.
bool integerFits(const Json& value);

// What a reader refuses. A rule that bounds the lists of a text (a move's tiles by the board's
// cells) sets maxListLength: the first element past it stops the reading.
struct ReadLimits {
    int maxDepth = kMaxJsonDepth;
    BigIntegers bigIntegers = BigIntegers::refuse;
    std::size_t maxListLength = SIZE_MAX;
};

// Reads outside text as JSON. On refusal gives nothing and sets `error` to a message that quotes no
// byte of the text: the position of a syntax error, the depth limit, an out-of-range whole number
// or a list past its bound. A member named twice keeps its first place and its last value.
std::optional<Json> readJson(std::string_view text, std::string& error, const ReadLimits& limits);
std::optional<Json> readJson(std::string_view text, std::string& error,
                             int maxDepth = kMaxJsonDepth,
                             BigIntegers bigIntegers = BigIntegers::refuse);
// The same reader for callers that only tell good from bad: a refused text gives a discarded value
// (`is_discarded()`, neither object nor array), as a failed parse of the JSON library does.
Json readJsonOrDiscarded(std::string_view text);

}  // namespace platform
