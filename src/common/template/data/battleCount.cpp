/*
 * Counts battle values into a map that the caller owns, tests a value against a judgement's limit,
 * and words judgements from the counter's row, which supplies the text before and after the
 * number.
 */
#include "common/template/data/battleCount.h"

#include <cmath>

#include "common/template/gamedata.h"

namespace common::template_::data::battleCount {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "battleCount", {{"id", integer}, {"desc", text}, {"count", text}, {"type", integer}}};
    return table;
}

bool met(int64_t direction, double value, double limit) {
    if (direction == atLeast) return value >= limit;
    if (direction == atMost) return value <= limit;
    return false;
}

bool addStarCountMap(starCountMap& counts, int64_t counter, double value) {
    // Each value is rounded up before it is added, so two values of 0.5 count 2, not 1.
    counts[counter] += static_cast<int64_t>(std::ceil(value));
    return true;
}

bool updateStarCountMapMax(starCountMap& counts, int64_t counter, double value) {
    const int64_t whole = static_cast<int64_t>(std::ceil(value));
    const auto held = counts.find(counter);
    // An equal value changes nothing and gives false; an absent counter takes whatever comes, even
    // 0.
    if (held != counts.end() && held->second >= whole) return false;
    counts[counter] = whole;
    return true;
}

std::optional<std::string> tipText(int64_t done, int64_t total, int64_t counter, int64_t limit) {
    const templateRow* row = gamedata::row("battleCount", counter);
    if (!row) return std::nullopt;
    // The word follows the type in the counter's row, and a type other than atMost reads as "达到".
    const char* verb = row->integer("type") == atMost ? "小于" : "达到";
    return std::to_string(done) + "/" + std::to_string(total) + " " + row->text("desc") + verb +
           std::to_string(limit) + row->text("count");
}

std::optional<std::string> judgementText(int64_t counter, int64_t limit) {
    const templateRow* row = gamedata::row("battleCount", counter);
    if (!row) return std::nullopt;
    return row->text("desc") + std::to_string(limit) + row->text("count");
}

}  // namespace common::template_::data::battleCount
