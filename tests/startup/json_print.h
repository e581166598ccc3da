// A failed check prints a value as its JSON text, one short line, instead of the test framework's
// element-by-element listing; the listing is also built anew, and slowly, in every test file that
// compares values.
#pragma once
#include <ostream>

#include "platform/json.h"

namespace nlohmann {

void PrintTo(const Json& value, std::ostream* out);

}  // namespace nlohmann
