/*
 * Checks the growth table at load, decodes fields of single lines and matches awakening costs to
 * badges. The schema carries checkLines, so later readers can count on one line per personality
 * and on a three-number funcBase wherever func is 1. The evolution text is not part of that check,
 * which is why evolutionOf tests each piece itself; claimAwakening works on the ids that are left.
 * lineFieldsOf stands apart from these and keeps its decoded fields on the line.
 */
#include "common/template/data/growUp.h"

#include <map>
#include <memory>
#include <set>

#include "common/template/listtext.h"

namespace common::template_::data::growUp {

namespace {

constexpr int64_t kTypeRole = 2;
constexpr int64_t kPersonalities = 5;

// Returns the first fault met, or nothing. Missing personalities can only be judged after the
// whole walk, so that test comes last.
std::optional<TableFault> checkLines(const Table& lines) {
    std::map<int64_t, int64_t> lineOfPreference;
    for (const auto& [id, row] : lines.data) {
        const int64_t preference = row.integer("preference");
        if (preference < 0 || preference > kPersonalities) {
            return TableFault{id, "preference", std::to_string(preference) + " is no personality"};
        }
        // Preference 0 means no personality and may stand on a line of any type.
        if (preference != 0 && row.integer("type") != kTypeRole) {
            return TableFault{id, "preference",
                              "a line of type " + std::to_string(row.integer("type")) +
                                  " carries personality " + std::to_string(preference)};
        }
        if (preference != 0) {
            // emplace leaves an existing entry alone, so on a duplicate `known` points at the
            // earlier line and the message can name it.
            const auto [known, added] = lineOfPreference.emplace(preference, id);
            if (!added) {
                return TableFault{id, "preference",
                                  "personality " + std::to_string(preference) +
                                      " already has line " + std::to_string(known->second)};
            }
        }
        const int64_t func = row.integer("func");
        if (func != 0 && func != 1) {
            return TableFault{id, "func", std::to_string(func) + " is no growth function"};
        }
        // With func 0 the content of funcBase is not looked at.
        if (func == 1) {
            const auto numbers = listtext::numbers(row.text("funcBase"), ';');
            if (!numbers || numbers->size() != 3) {
                return TableFault{id, "funcBase",
                                  listtext::inQuotes(row.text("funcBase")) +
                                      " is not three numbers joined by \";\""};
            }
        }
    }
    // Duplicates were refused above, so passing here leaves exactly one line for each personality.
    // The fault carries id 0 because a missing line has no row to name.
    for (int64_t preference = 1; preference <= kPersonalities; ++preference) {
        if (!lineOfPreference.count(preference)) {
            return TableFault{0, "preference",
                              "no line of personality " + std::to_string(preference)};
        }
    }
    return std::nullopt;
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"growUp",
                              {{"id", integer},
                               {"name", text},
                               {"type", integer},
                               {"preference", integer},
                               {"Remarks", text},
                               {"quality", integer},
                               {"atkbase", integer},
                               {"defbase", integer},
                               {"hpbase", integer},
                               {"evolution", text},
                               {"func", integer},
                               {"funcBase", text}},
                              checkLines};
    return table;
}

std::vector<int64_t> evolutionOf(const templateRow& line) {
    std::vector<int64_t> ids;
    for (const std::string& piece : listtext::split(line.text("evolution"), ',')) {
        if (const std::optional<int64_t> id = listtext::toWhole(piece)) {
            ids.push_back(*id);
        } else {
            // Only the bad piece drops out: "7,x,9" still gives 7 and 9.
            fieldFault("growUp", line, "evolution", listtext::inQuotes(piece) + " is not an id");
        }
    }
    return ids;
}

// With evolution "7,7" and offered badges 10 and 11, both of template 7, the claim takes 10 and
// then 11. If only 10 is offered, the second 7 ends up in `unmatched`, so a claim is complete only
// when that list is empty.
claim claimAwakening(const templateRow& line, const std::vector<offeredBadge>& offered,
                     int64_t awakenedId) {
    claim result;
    std::set<int64_t> taken;
    for (const int64_t tid : evolutionOf(line)) {
        bool matched = false;
        for (const offeredBadge& badge : offered) {
            if (badge.tid != tid || badge.id == awakenedId || badge.exploring ||
                taken.count(badge.id)) {
                continue;
            }
            // Remembered across entries, so a repeated template needs a second badge.
            taken.insert(badge.id);
            result.taken.push_back(badge.id);
            matched = true;
            break;
        }
        if (!matched) result.unmatched.push_back(tid);
    }
    return result;
}

// The decoded fields are stored in the line's `growth` on the first call and the same object is
// returned afterwards. A change to the row's fields after that does not show here unless `growth`
// is cleared.
const lineFields& lineFieldsOf(const templateRow& line) {
    if (!line.growth) {
        auto fields = std::make_shared<lineFields>();
        fields->hpBase = line.number("hpbase");
        fields->atkBase = line.number("atkbase");
        fields->defBase = line.number("defbase");
        const Json* func = line.get("func");
        const std::optional<int64_t> number = func ? wholeNumber(*func) : std::nullopt;
        fields->functionName = "func" + (number ? std::to_string(*number) : line.text("func"));
        fields->functionBase = line.text("funcBase");
        line.growth = std::move(fields);
    }
    return *line.growth;
}

}  // namespace common::template_::data::growUp
