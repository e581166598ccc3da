// The dynamic value type of message arguments, server records and data files. Members keep the
// order in which they were written, so a record prints and travels the way it was built.
#pragma once
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
