/*
 * Reckons what recruiting and upgrading cost and ask, from a level table that the caller passes
 * in. recruitUpgrade reads the row after the given level and recruitPrice the level's own, while
 * the intimacy needs take only row 1 from the table. A missing row gives an empty answer or 0, not
 * an error.
 */
#include "common/template/data/charmExp.h"

#include <array>
#include <cmath>
#include <limits>

#include "common/template/listtext.h"

namespace common::template_::data::charmExp {

namespace {

// a / b rounded down, also for a negative count from a server record.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t quotient = a / b;
    // Integer division drops the fraction towards zero, so an inexact negative quotient is one too
    // high: -7 / 2 gives -3, corrected to -4. b must not be 0.
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

int64_t firstRow(const Table& levels, const char* field) {
    const templateRow* first = levels.find(1);
    return first ? first->integer(field) : 0;
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"charmExp",
                              {{"id", integer},
                               {"exp", integer},
                               {"dear", integer},
                               {"photoCnt", integer},
                               {"godExp", integer},
                               {"maxDear", integer},
                               {"worth", integer},
                               {"hireLimit", integer}},
                              [](const Table& rows) { return levelCurveFault(rows, "exp"); }};
    return table;
}

std::string grade(int64_t charmLv) {
    static const std::array<const char*, 8> letters{"F", "E", "D", "C", "B", "A", "S", "SS"};
    // Tested before the cast, which would turn level 0 into a huge index.
    if (charmLv < 1 || charmLv > 8) return "";
    return letters[static_cast<std::size_t>(charmLv - 1)];
}

std::optional<upgrade> recruitUpgrade(const Table& levels, int64_t charmLv, double fixRate) {
    const templateRow* next = levels.find(charmLv + 1);
    if (!next) return std::nullopt;
    // Multiplied before dividing: 255 at a fixRate of 90 is 229.5, so 229. A result that wholeOf
    // refuses counts as 0.
    const double intimacy = std::floor(static_cast<double>(next->integer("dear")) * fixRate / 100);
    return upgrade{next->integer("godExp"), listtext::wholeOf(intimacy).value_or(0)};
}

int64_t recruitPrice(const Table& levels, int64_t charmLv, int64_t recruitCnt) {
    const templateRow* row = levels.find(charmLv);
    if (!row) return 0;
    int64_t price = row->integer("worth");
    const int64_t limit = row->integer("hireLimit");
    // A limit of 0 (or a broken negative one) means the price never rises. The doubling stops at
    // the largest price a 64-bit number holds, so a huge count from a server record ends quickly.
    if (limit <= 0 || recruitCnt <= limit || price <= 0) return price;
    // Taking 1 off keeps each full multiple of the limit in the lower step. With worth 100 and
    // limit 5, count 5 costs 100, counts 6 to 10 cost 200, and 11 costs 400.
    const int64_t steps = (recruitCnt - 1) / limit;
    for (int64_t i = 0; i < steps; ++i) {
        constexpr int64_t most = std::numeric_limits<int64_t>::max();
        if (price > most / 2) return most;
        price *= 2;
    }
    return price;
}

int64_t profileRecruitNeed(const Table& levels, int64_t recruitCnt) {
    // One division at the end drops the fraction only once: 30 * 105 / 100 is 31.5, so 31.
    return floorDiv(firstRow(levels, "dear") * (100 + recruitCnt), 100);
}

int64_t roomRecruitNeed(const Table& levels, bool ownsRole, int64_t recruitCnt) {
    if (!ownsRole) return firstRow(levels, "maxDear");
    return floorDiv(100 * (50 + recruitCnt), 50);
}

}  // namespace common::template_::data::charmExp
