#include "common/template/data/charmExp.h"

#include <array>
#include <cmath>

#include "common/template/listtext.h"

namespace common::template_::data::charmExp {

namespace {

// a / b rounded down, also for a negative count from a server record.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t quotient = a / b;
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
                               {"maxDear", integer}},
                              [](const Table& rows) { return levelCurveFault(rows, "exp"); }};
    return table;
}

std::string grade(int64_t charmLv) {
    static const std::array<const char*, 8> letters{"F", "E", "D", "C", "B", "A", "S", "SS"};
    if (charmLv < 1 || charmLv > 8) return "";
    return letters[static_cast<std::size_t>(charmLv - 1)];
}

std::optional<upgrade> recruitUpgrade(const Table& levels, int64_t charmLv, double fixRate) {
    const templateRow* next = levels.find(charmLv + 1);
    if (!next) return std::nullopt;
    const double intimacy = std::floor(static_cast<double>(next->integer("dear")) * fixRate / 100);
    return upgrade{next->integer("godExp"), listtext::wholeOf(intimacy).value_or(0)};
}

int64_t profileRecruitNeed(const Table& levels, int64_t recruitCnt) {
    return floorDiv(firstRow(levels, "dear") * (100 + recruitCnt), 100);
}

int64_t roomRecruitNeed(const Table& levels, bool ownsRole, int64_t recruitCnt) {
    if (!ownsRole) return firstRow(levels, "maxDear");
    return floorDiv(100 * (50 + recruitCnt), 50);
}

}  // namespace common::template_::data::charmExp
