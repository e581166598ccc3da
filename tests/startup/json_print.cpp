/*
 * Writes the compact dump; the test framework finds PrintTo by the value's namespace.
 */
#include "json_print.h"

namespace nlohmann {

void PrintTo(const Json& value, std::ostream* out) { *out << value.dump(); }

}  // namespace nlohmann
