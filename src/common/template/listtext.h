// Splitting the list-valued texts of the data tables: records joined by "|" or ";", values by ",".
// The typed decoders of the table units are built on these. Blanks around pieces are ignored, and
// an empty piece after a trailing separator counts as absent.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common::template_::listtext {

// The pieces between separators, each trimmed of blanks; empty pieces are dropped. The pieces are
// copies, so splitting a text that a row read returns by value is safe.
std::vector<std::string> split(std::string_view text, char separator);

// A trimmed piece as a decimal number or a whole number; nothing when it is not one.
std::optional<double> toNumber(std::string_view piece);
std::optional<int64_t> toWhole(std::string_view piece);

// Every piece as a number; nothing when any piece is not one.
std::optional<std::vector<double>> numbers(std::string_view text, char separator);
std::optional<std::vector<int64_t>> wholes(std::string_view text, char separator);

}  // namespace common::template_::listtext
