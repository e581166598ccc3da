#include "common/template/rowStack.h"

#include <algorithm>
#include <cmath>

namespace common::template_::rowStack {

std::vector<const templateRow*> present(const std::vector<const templateRow*>& rows) {
    std::vector<const templateRow*> kept;
    for (const templateRow* row : rows) {
        if (row) kept.push_back(row);
    }
    return kept;
}

double highestLevel(const std::vector<const templateRow*>& rows) {
    const templateRow* best = rows.front();
    for (const templateRow* row : rows) {
        if (row->integer("level") > best->integer("level")) best = row;
    }
    return best->number("propNum");
}

double sum(const std::vector<const templateRow*>& rows) {
    double total = 0;
    for (const templateRow* row : rows) total += row->number("propNum");
    return total;
}

double compounded(std::vector<const templateRow*> rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const templateRow* a, const templateRow* b) {
        const double va = a->number("propNum");
        const double vb = b->number("propNum");
        if (va != vb) return va > vb;
        return a->id() > b->id();
    });
    // (100 + v) / 100 rather than 1 + v / 100: whole percentages then compound exactly, so 20 and
    // 15 give 23 on every machine, client and battle server alike.
    double result = rows.front()->number("propNum");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        result = result * (100 + rows[i]->number("propNum")) / 100;
    }
    return std::floor(result);
}

}  // namespace common::template_::rowStack
