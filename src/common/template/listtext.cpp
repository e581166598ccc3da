/*
 * Cuts a separated text into trimmed pieces and converts them with from_chars. The list readers
 * that refuse a bad piece share convertAll, which splits, converts in order and stops at the first
 * failure; they differ in the converter they pass and in how they word the reason. A refusal is an
 * empty optional, and nothing is kept between calls.
 */
#include "common/template/listtext.h"

#include <charconv>
#include <cmath>

namespace common::template_::listtext {
namespace {

std::string_view trim(std::string_view piece) {
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
        piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    return piece;
}

std::string entryFault(std::size_t index, std::string_view piece, std::string_view wanted) {
    return "entry " + std::to_string(index + 1) + ": " + inQuotes(piece) + " is not " +
           std::string(wanted);
}

// Every piece converted; nothing when one is not, and that piece in badPiece.
template <typename T>
std::optional<std::vector<T>> convertAll(std::string_view text, char separator,
                                         std::optional<T> (*convert)(std::string_view),
                                         std::string* badPiece) {
    // A text that is empty or holds separators alone has no pieces, so it gives an empty list,
    // which counts as success.
    std::vector<T> values;
    for (const std::string_view piece : split(text, separator)) {
        const std::optional<T> value = convert(piece);
        if (!value) {
            // Copied out, because the pieces belong to the vector made by split and are gone once
            // this returns.
            if (badPiece) *badPiece = piece;
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

}  // namespace

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // A text ending in its separator gets one more pass: "1,2," reaches start 4, the text's size,
    // and finds an empty piece. Without a further separator, start becomes size + 1 and the loop
    // ends.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = trim(text.substr(start, end - start));
        // Dropping shifts what follows: "1,,2" gives two pieces, so a piece's index need not be
        // its place in the text.
        if (!piece.empty()) pieces.emplace_back(piece);
        start = end + 1;
    }
    return pieces;
}

std::optional<double> toNumber(std::string_view piece) {
    piece = trim(piece);
    if (piece.empty()) return std::nullopt;
    double value = 0;
    const char* end = piece.data() + piece.size();
    const auto [stop, error] = std::from_chars(piece.data(), end, value);
    // from_chars must use up the whole piece, so "5x" is refused. It also reads "inf" and "nan",
    // which isfinite turns away.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int64_t> toWhole(std::string_view piece) {
    piece = trim(piece);
    if (piece.empty()) return std::nullopt;
    int64_t value = 0;
    const char* end = piece.data() + piece.size();
    const auto [stop, error] = std::from_chars(piece.data(), end, value);
    // "12.0" stops at the point and is refused, and a value outside int64 comes back as an error
    // instead of wrapping.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<int64_t> wholeOf(double number) {
    constexpr double limit = 9007199254740992.0;  // 2^53
    // Written as a negated <= so that NaN, which fails every such comparison, is refused too. 12.0
    // gives 12, 12.5 differs from its floor.
    if (!(std::fabs(number) <= limit) || std::floor(number) != number) return std::nullopt;
    return static_cast<int64_t>(number);
}

std::optional<std::vector<double>> numbers(std::string_view text, char separator) {
    return convertAll(text, separator, toNumber, nullptr);
}

std::optional<std::vector<int64_t>> wholes(std::string_view text, char separator,
                                           std::string* why) {
    std::string piece;
    auto values = convertAll(text, separator, toWhole, &piece);
    if (!values && why) *why = inQuotes(piece) + " is not a whole number";
    return values;
}

std::vector<int64_t> wholePieces(std::string_view text, char separator) {
    std::vector<int64_t> values;
    for (const std::string_view piece : split(text, separator)) {
        if (const std::optional<int64_t> value = toWhole(piece)) values.push_back(*value);
    }
    return values;
}

std::string inQuotes(std::string_view piece) { return "\"" + std::string(piece) + "\""; }

std::string countFault(std::size_t index, std::size_t found, std::string_view wanted) {
    return "entry " + std::to_string(index + 1) + " holds " + std::to_string(found) + " numbers, " +
           std::string(wanted) + " wanted";
}

std::optional<std::vector<int64_t>> entryWholes(std::string_view entry, std::size_t index,
                                                std::string* why) {
    std::string piece;
    auto values = convertAll(entry, ',', toWhole, &piece);
    // Entry text "4,x" at index 1 gives: entry 2: "x" is not a whole number.
    if (!values && why) *why = entryFault(index, piece, "a whole number");
    return values;
}

std::optional<std::vector<double>> entryNumbers(std::string_view entry, std::size_t index,
                                                std::string* why) {
    std::string piece;
    auto values = convertAll(entry, ',', toNumber, &piece);
    if (!values && why) *why = entryFault(index, piece, "a number");
    return values;
}

std::string replacedAll(std::string text, std::string_view word, std::string_view by) {
    // An empty word is found at every position, so the loop below would never end.
    if (word.empty()) return text;
    for (std::size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + by.size())) {
        text.replace(at, word.size(), by);
    }
    return text;
}

}  // namespace common::template_::listtext
