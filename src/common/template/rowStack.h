// How the values of several rows on one property combine: the rules that the buff and passive
// units choose between by the `type` of the first row. Owns no state. A row is read for `level`,
// `propNum` and its id; null rows are dropped first by `present`.
#pragma once
#include <optional>
#include <vector>

#include "common/template/templateRow.h"

namespace common::template_::rowStack {

// The ways of combining; each unit maps its first row's `type` to one.
enum class way { none, highestLevel, sum, compounded };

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
// The rows combined in `way`; nothing for `none`. The rows are never empty and hold no null.
std::optional<double> combine(way how, const std::vector<const templateRow*>& rows);

// Rows met one at a time, for a caller that combines them without gathering a list (the combat
// numbers combine a fighter's rows at every attack): the first row (its type picks the way), the
// row of the highest level as `highestLevel` picks it, and the sum in the order met.
struct running {
    const templateRow* first = nullptr;
    const templateRow* highest = nullptr;
    double sum = 0;

    void add(const templateRow& row) {
        if (first == nullptr)
            first = highest = &row;
        else if (row.rule().level > highest->rule().level)
            highest = &row;
        sum += value(row);
    }
};
// The met rows combined in `way`, for the ways that read only what `running` keeps (the highest
// level and the sum); nothing for any other way: a compounded value needs the whole list.
std::optional<double> combine(way how, const running& met);

}  // namespace common::template_::rowStack
