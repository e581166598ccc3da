// The growth functions of the growth lines: a line's `func` number picks "func" + number, which
// turns a fighter's level and the line's `funcBase` parameters into the growth step, the whole
// number of times the line's per-step gains are added to a template's base values. Owns no state;
// the attribute formulas of common/template/countLv call it for badges, goddesses and monsters. Reads the
// level tables for the highest level a fighter can have.
#pragma once
#include <cstdint>
#include <string_view>

namespace logic::growUpFunc {

using growthFunction = int64_t (*)(int64_t lv, std::string_view baseList);

// lv - 1; baseList is not read.
int64_t func0(int64_t lv, std::string_view baseList);

// baseList is three numbers b1;b2;b3. For i from 1 to lv - 1 the term b1 / (b2 * i + b3) is cut
// down to three decimals and the running sum is cut down to a whole number after every step, so
// each step adds only the whole part of its term. 0 at level 1 and below. A baseList that is not
// three numbers, a term that does not come out finite (a zero divisor), or a level above
// maxLevel() (a level from a server message can be anything) is printed and gives 0.
int64_t func1(int64_t lv, std::string_view baseList);

// The highest level of the level tables (players, badges, goddesses); the shipped 150 while none
// is loaded.
int64_t maxLevel();

// The function named name ("func0", "func1"); nothing for any other name.
growthFunction byName(std::string_view name);

}  // namespace logic::growUpFunc
