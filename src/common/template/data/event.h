// The encounter events with their two choices, read through the data root as "event"; nothing in
// the system plays them. Here: the decoder of a choice's outcome.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::event {

// The table's fields in position order.
const Schema& schema();

// One entry of an outcome: a type and a signed whole value (type 1 changes the player's gold).
struct outcome {
    int64_t type = 0;
    int64_t value = 0;
};
// `eventA` / `eventB`: entries joined by "|", each a type and a value joined by ";"
// ("1;-5000|3;1" is two entries); "" is none. Nothing, with the reason in why, when an entry does
// not decode.
std::optional<std::vector<outcome>> decodeOutcome(std::string_view text,
                                                  std::string* why = nullptr);

}  // namespace common::template_::data::event
