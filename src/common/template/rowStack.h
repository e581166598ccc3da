// How the values of several rows on one property combine: the rules that the buff and passive
// units choose between by the `type` of the first row. Owns no state. A row is read for `level`,
// `propNum` and its id; null rows are dropped first by `present`.
#pragma once
#include <optional>
#include <vector>

#include "common/template/templateRow.h"

namespace common::template_::rowStack {

// The rows that are there, in order.
std::vector<const templateRow*> present(const std::vector<const templateRow*>& rows);

// A row's value: its `propNum` as a number, or the first number of a text of two joined by ";"
// ("10;25" counts as 10); 0 for anything else.
double value(const templateRow& row);

// The rows are never empty here.
// The `propNum` of the row of the highest `level` (the first of them on a tie).
double highestLevel(const std::vector<const templateRow*>& rows);
// The sum of every `propNum`.
double sum(const std::vector<const templateRow*>& rows);
// The largest `propNum` (the higher id first on a tie) raised by every other one as a percentage,
// in that order, rounded down.
double compounded(std::vector<const templateRow*> rows);

}  // namespace common::template_::rowStack
