/*
 * Computes how far a value has grown by a given level, with a formula chosen by name. One formula
 * is linear; the other adds up a shrunken fraction for each level passed and takes its upper limit
 * from the loaded level tables. Parameters that do not decode, a level above the limit and a sum
 * out of range are printed and give 0.
 */
#include "common/template/growUpFunc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace logic::growUpFunc {
namespace {

namespace core = common::system::core;
namespace listtext = common::template_::listtext;
namespace gd = common::template_::gamedata;

// The highest level of the shipped level tables, used while none of them is loaded.
constexpr int64_t kShippedMaxLevel = 150;

// Beyond this a double no longer holds every whole number, and the cast to int64_t would be
// undefined; no shipped line comes near it.
constexpr double kLargestStep = 9'007'199'254'740'992.0;  // 2^53

int64_t refuse(std::string_view baseList, const std::string& why) {
    core::print("growUpFunc.func1: funcBase \"" + std::string(baseList) + "\" " + why +
                ", growth step 0");
    return 0;
}

}  // namespace

int64_t maxLevel() {
    int64_t highest = 0;
    for (const char* name : {"exp", "badgeExp", "roleExp"}) {
        const auto* table = gd::table(name);
        // The rows are ordered by id, so the last key is the table's highest level.
        if (table && !table->data.empty()) highest = std::max(highest, table->data.rbegin()->first);
    }
    return highest > 0 ? highest : kShippedMaxLevel;
}

int64_t func0(int64_t lv, std::string_view /*baseList*/) { return lv - 1; }

int64_t func1(int64_t lv, std::string_view baseList) {
    // Returns before the parameters are read, so a bad list goes unreported at level 1.
    if (lv <= 1) return 0;
    const auto base = listtext::numbers(baseList, ';');
    if (!base || base->size() != 3) return refuse(baseList, "is not three numbers joined by \";\"");
    const double b1 = (*base)[0];
    const double b2 = (*base)[1];
    const double b3 = (*base)[2];
    const int64_t highest = maxLevel();
    // Also bounds the loop below, which runs once for each level passed.
    if (lv > highest) {
        return refuse(baseList, "asked at level " + std::to_string(lv) + ", above the highest " +
                                    std::to_string(highest));
    }
    double sum = 0;
    for (int64_t i = 1; i <= lv - 1; ++i) {
        // Each term is cut to three decimals and the sum to a whole number at every step, so
        // fractions do not carry over. With "3;1;1" at level 4 the terms 1.5, 1 and 0.75 give sums
        // of 1, 2 and 2, where a single cut at the end would give 3.
        const double term = std::floor(b1 / (b2 * static_cast<double>(i) + b3) * 1000) / 1000;
        sum = std::floor(sum + term);
        // A divisor of 0 shows up here as infinity or NaN, before the cast.
        if (!std::isfinite(sum) || std::fabs(sum) > kLargestStep) {
            return refuse(baseList, "gives no finite step at level " + std::to_string(i + 1));
        }
    }
    return static_cast<int64_t>(sum);
}

growthFunction byName(std::string_view name) {
    if (name == "func0") return &func0;
    if (name == "func1") return &func1;
    return nullptr;
}

}  // namespace logic::growUpFunc
