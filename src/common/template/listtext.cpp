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

}  // namespace

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = trim(text.substr(start, end - start));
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
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int64_t> toWhole(std::string_view piece) {
    piece = trim(piece);
    if (piece.empty()) return std::nullopt;
    int64_t value = 0;
    const char* end = piece.data() + piece.size();
    const auto [stop, error] = std::from_chars(piece.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<std::vector<double>> numbers(std::string_view text, char separator) {
    std::vector<double> values;
    for (const std::string_view piece : split(text, separator)) {
        const std::optional<double> value = toNumber(piece);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

std::optional<std::vector<int64_t>> wholes(std::string_view text, char separator) {
    std::vector<int64_t> values;
    for (const std::string_view piece : split(text, separator)) {
        const std::optional<int64_t> value = toWhole(piece);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

}  // namespace common::template_::listtext
