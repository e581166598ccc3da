#include "common/template/rowStack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/template/listtext.h"

namespace common::template_::rowStack {

std::vector<const templateRow*> present(const std::vector<const templateRow*>& rows) {
    std::vector<const templateRow*> kept;
    for (const templateRow* row : rows) {
        if (row) kept.push_back(row);
    }
    return kept;
}

double value(const templateRow& row) { return row.rule().value; }

namespace {

running metFrom(const std::vector<const templateRow*>& rows) {
    running met;
    for (const templateRow* row : rows) met.add(*row);
    return met;
}

}  // namespace

double highestLevel(const std::vector<const templateRow*>& rows) {
    return value(*metFrom(rows).highest);
}

double sum(const std::vector<const templateRow*>& rows) { return metFrom(rows).sum; }

double compounded(std::vector<const templateRow*> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const templateRow* a, const templateRow* b) {
        const double va = value(*a);
        const double vb = value(*b);
        if (va != vb) return va > vb;
        return a->id() > b->id();
    });
    // Each further value multiplies by 1 + v / 100, in that order, as the game server computes it:
    // 50 and 16 give 57 (50 x 1.16 is 57.99999999999999 in doubles), not 58. The build keeps
    // floating point strict, so client and battle server agree on every such rounding.
    double result = value(*rows.front());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        result = result * (1 + value(*rows[i]) / 100);
    }
    return std::floor(result);
}

std::optional<double> combine(way how, const std::vector<const templateRow*>& rows) {
    switch (how) {
        case way::highestLevel:
            return highestLevel(rows);
        case way::sum:
            return sum(rows);
        case way::compounded:
            return compounded(rows);
        case way::none:
            break;
    }
    return std::nullopt;
}

std::optional<double> combine(way how, const running& met) {
    if (met.first == nullptr) return std::nullopt;
    if (how == way::highestLevel) return value(*met.highest);
    if (how == way::sum) return met.sum;
    return std::nullopt;
}

}  // namespace common::template_::rowStack
