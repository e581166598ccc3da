#include "logic/growUpFunc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// A funcBase text's three numbers and the running sums of its steps, kept per text: both follow
// from the text alone, so a kept line never goes stale; every fighter on such a line asks at its
// set-up. sums[k] is the sum after k steps, kept up to kKeptSums; failsAt is the first level
// whose step is not finite (0 while none is known).
struct stepLine {
    std::string text;
    bool usable = false;
    double b1 = 0;
    double b2 = 0;
    double b3 = 0;
    std::vector<double> sums{0};
    int64_t failsAt = 0;
};

constexpr size_t kKeptLines = 64;
constexpr size_t kKeptSums = 1024;

stepLine& stepLineOf(std::string_view baseList) {
    thread_local std::vector<stepLine> lines;
    for (stepLine& line : lines)
        if (line.text == baseList) return line;
    if (lines.size() == kKeptLines) lines.clear();
    stepLine& line = lines.emplace_back();
    line.text = baseList;
    const auto base = listtext::numbers(baseList, ';');
    if (base && base->size() == 3) {
        line.usable = true;
        line.b1 = (*base)[0];
        line.b2 = (*base)[1];
        line.b3 = (*base)[2];
    }
    return line;
}

}  // namespace

int64_t maxLevel() {
    int64_t highest = 0;
    for (const char* name : {"exp", "badgeExp", "roleExp"}) {
        const auto* table = gd::table(name);
        if (table && !table->data.empty()) highest = std::max(highest, table->data.rbegin()->first);
    }
    return highest > 0 ? highest : kShippedMaxLevel;
}

int64_t func0(int64_t lv, std::string_view /*baseList*/) { return lv - 1; }

int64_t func1(int64_t lv, std::string_view baseList) {
    if (lv <= 1) return 0;
    stepLine& line = stepLineOf(baseList);
    if (!line.usable) return refuse(baseList, "is not three numbers joined by \";\"");
    const int64_t highest = maxLevel();
    if (lv > highest) {
        return refuse(baseList, "asked at level " + std::to_string(lv) + ", above the highest " +
                                    std::to_string(highest));
    }
    const auto steps = static_cast<size_t>(lv - 1);
    if (line.sums.size() > steps) return static_cast<int64_t>(line.sums[steps]);
    if (line.failsAt != 0 && line.failsAt <= lv) {
        return refuse(baseList, "gives no finite step at level " + std::to_string(line.failsAt));
    }
    // The sums kept end below this level: the walk goes on from the last one kept.
    double sum = line.sums.back();
    for (size_t i = line.sums.size(); i <= steps; ++i) {
        const double term =
            std::floor(line.b1 / (line.b2 * static_cast<double>(i) + line.b3) * 1000) / 1000;
        sum = std::floor(sum + term);
        if (!std::isfinite(sum) || std::fabs(sum) > kLargestStep) {
            line.failsAt = static_cast<int64_t>(i) + 1;
            return refuse(baseList, "gives no finite step at level " + std::to_string(i + 1));
        }
        if (line.sums.size() == i && i < kKeptSums) line.sums.push_back(sum);
    }
    return static_cast<int64_t>(sum);
}

growthFunction byName(std::string_view name) {
    if (name == "func0") return &func0;
    if (name == "func1") return &func1;
    return nullptr;
}

}  // namespace logic::growUpFunc
