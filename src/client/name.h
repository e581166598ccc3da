// The Chinese name parts of the random names: family names, two lists of male given names, a list
// of female given names and the single characters used as female given names. The game start
// loads them from the packaged file "names.json" before the first screen opens; the creation
// screens and logic/randomName draw from them.
//
// Owns the five read-only lists for the run (empty until loaded). The load checks the file: each
// list present and a list of non-empty texts, `name1` of 496 entries (435 of one character and 61
// of two), `name5` of 96 single characters, `name2` to `name4` of one entry at least, and no entry
// repeated in `name1` or `name5`. A file that does not check is refused whole, with the reason
// printed, and the lists stay as they were.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"

namespace name {

inline constexpr const char* kFile = "names.json";
inline constexpr std::size_t kFamilyNames = 496;
inline constexpr std::size_t kOneCharacterFamilyNames = 435;
inline constexpr std::size_t kFemaleCharacters = 96;

const std::vector<std::string>& name1();  // family names
const std::vector<std::string>& name2();  // male given names, first list
const std::vector<std::string>& name3();  // female given names, first list
const std::vector<std::string>& name4();  // male given names, second list
const std::vector<std::string>& name5();  // single characters used as female given names

// The packaged file; false (printed) when it is missing or does not check.
bool load();
// The lists from a parsed file; false (printed, nothing changed) when it does not check.
bool loadFrom(const Json& file);
bool loaded();

void reset();

}  // namespace name
