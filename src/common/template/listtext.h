// Splitting the list-valued texts of the data tables: records joined by "|" or ";", values by ",".
// The typed decoders of the table units are built on these, and give the reasons written here when
// an entry does not decode. Blanks around pieces are ignored, and an empty piece after a trailing
// separator counts as absent.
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
// A number that is a whole number within ±2^53 (past that a double skips whole numbers, and a cast
// of a larger one to int64 is undefined), as one; nothing for any other number.
std::optional<int64_t> wholeOf(double number);

// Every piece as a number; nothing when any piece is not one (for wholes, with the reason in why:
// "\"x\" is not a whole number").
std::optional<std::vector<double>> numbers(std::string_view text, char separator);
std::optional<std::vector<int64_t>> wholes(std::string_view text, char separator,
                                           std::string* why = nullptr);
// The pieces that are whole numbers, in order; the others are skipped.
std::vector<int64_t> wholePieces(std::string_view text, char separator);

// The text with every occurrence of word replaced by `by` (placeholders such as "[player]");
// replaced text is not searched again.
std::string replacedAll(std::string text, std::string_view word, std::string_view by);

// The reasons the entry decoders give. `index` counts from 0; a reason names the entry from 1
// ("entry 2"). A piece is shown in double quotes.
std::string inQuotes(std::string_view piece);
// "entry 2 holds 3 numbers, 4 wanted"
std::string countFault(std::size_t index, std::size_t found, std::string_view wanted);
// The values of one entry, split at ","; nothing, with the reason in why, when a value is not one.
std::optional<std::vector<int64_t>> entryWholes(std::string_view entry, std::size_t index,
                                                std::string* why);
std::optional<std::vector<double>> entryNumbers(std::string_view entry, std::size_t index,
                                                std::string* why);

}  // namespace common::template_::listtext
