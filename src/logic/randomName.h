// Random display names. `random` draws a Chinese-style name about four times in five and an
// English-style one otherwise (the room rank list names its made-up entries with it); the
// creation screens draw the Chinese-style name of the chosen sex alone. The Chinese parts are the
// lists of the top-level unit `name`; the English parts are this unit's three read-only lists.
// Every draw comes from the engine's seedable random source, so a seeded run names alike.
//
// Owns nothing but the English lists. Sex numbers are those of the player record: 1 male,
// 2 female.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace logic::randomName {

inline constexpr std::size_t kEnglishNames = 200;
using EnglishList = std::array<std::string_view, kEnglishNames>;

const EnglishList& ename1();  // female given names
const EnglishList& ename2();  // male given names
const EnglishList& ename3();  // family names

// A family name of name1 followed by a given name: of name2 or name4 for 1, of name3 or name5
// for 2, each list with an equal chance. Any other sex, or lists not loaded, give "".
std::string chineseName(int sex);

// A draw of 0 to 100: 80 or less gives chineseName(sex); otherwise a given name of ename2 for 1
// (of ename1 for any other sex) followed by a family name of ename3, with no blank between.
std::string random(int sex);

}  // namespace logic::randomName
