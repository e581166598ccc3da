// What the handlers read out of a server message's parameters: a parameter by position (a missing
// one is null), whole numbers sent as numbers or texts, a shown text, and a record from id to
// number. Owns no state; every handler module uses it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace handler::args {

using Args = std::vector<Json>;

// The parameter at index, null when the message has fewer.
const Json& arg(const Args& args, std::size_t index);

// A whole number as the server sends it: a number (a fraction is rounded down) or a text that
// holds one; nothing otherwise.
std::optional<std::int64_t> numberOf(const Json& value);

// The parameter at index when it is a whole number (a number or a text that holds one, no
// fraction); anything else is printed under the handler's name and gives nothing.
std::optional<std::int64_t> wholeArg(const char* handler, const Args& args, std::size_t index);

// A value as a box shows it: a text as it is, a number in its short form, null as "".
std::string textOf(const Json& value);

// A record from id to number with both read as numbers; an entry that is not a pair of numbers is
// left out with a printed line. Null and an empty list (how an empty record may travel) are
// empty; anything else is no record at all (printed, nothing).
std::optional<std::map<std::int64_t, std::int64_t>> numberMap(const Json& received,
                                                              std::string_view what);

}  // namespace handler::args
