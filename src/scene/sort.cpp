// The badge sort rules; see sort.h.
#include "scene/sort.h"

#include <string>
#include <tuple>

#include "common/system/core.h"
#include "common/template/listtext.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "scene/badgeMarks.h"
#include "scene/club.h"
#include "scene/badgeRecord.h"

namespace scene::sort {
namespace {

namespace core = common::system::core;
using common::template_::templateRow;
using common::template_::wholeNumber;


// A null record reads as 0, so callers can hand over the result of `recordOf` unchecked.
std::int64_t field(const Json* record, const char* name) {
    return record ? badgeRecord::whole(*record, name) : 0;
}

// The awakening level of a template: the first number of its `growID`.
std::optional<std::int64_t> awakeningLevel(const templateRow& row) {
    // A `growID` of "40,60" gives 40; the pieces after the first play no part here.
    const auto pieces = common::template_::listtext::wholePieces(row.text("growID"), ',');
    if (pieces.empty()) return std::nullopt;
    return pieces.front();
}

// A missing record, template row or level number answers false, so such a badge ranks with those
// below their awakening level instead of stopping the sort.
bool atAwakeningLevel(std::int64_t id) {
    const Json* record = badgeRecord::recordOf(id);
    if (!record) return false;
    const templateRow* row = badgeRecord::templateOf(*record);
    if (!row) return false;
    const auto need = awakeningLevel(*row);
    if (!need) return false;
    // The level is worked out afresh from `exp` and the record's `limitBreak` on each call, so it
    // follows the record and needs no prepared marks.
    const auto lv = logic::countLv::getBadgeLv(row->id(), field(record, "exp"), 0,
                                               record->value("limitBreak", Json()));
    return lv.lv >= *need;
}

}  // namespace

// Walks the teams on every call and stops at the first slot that matches. A team that is absent or
// not an object is skipped, as is one without a usable `badgeList`.
bool inTeam(std::int64_t id) {
    const auto& teams = logic::userdata::data().newTeamList;
    for (std::int64_t team = 1; team <= 7; ++team) {
        const auto it = teams.find(team);
        if (it == teams.end() || !it->second.is_object()) continue;
        const auto slots = it->second.find("badgeList");
        // Either an array or an object passes this test; the loop below visits the values in both
        // cases.
        if (slots == it->second.end() || !slots->is_structured()) continue;
        for (const Json& slot : *slots) {
            if (wholeNumber(slot) == id) return true;
        }
    }
    return false;
}

// Builds one number that `badgeSortFunc` can compare with the larger first, so each choice must
// yield a key that grows towards the front of the list.
std::optional<std::int64_t> badgeKey(std::int64_t choice, std::int64_t id, const Json& record) {
    const templateRow* row = badgeRecord::templateOf(record);
    if (!row) {
        core::print("badge sort: badge", id, "has no template row; no key");
        return std::nullopt;
    }
    std::optional<std::int64_t> key;
    switch (choice) {
        case 1: key = row->integer("quality"); break;
        case 2: key = row->integer("factions"); break;
        case 3: key = wholeNumber(record.value("exp", Json())); break;
        // Negated because larger keys come first: ids 7 and 12 give -7 and -12, which puts 7
        // ahead.
        case 4: key = -id; break;
        case 5:
        case 6:
        case 7: {
            const auto stats = logic::countLv::getBadgeBaseAttributeByInfo(record);
            key = choice == 5 ? stats.hp : choice == 6 ? stats.atk : stats.def;
            break;
        }
        default:
            core::print("badge sort: no such choice", choice);
            return std::nullopt;
    }
    if (!key) {
        core::print("badge sort: badge", id, "has no readable value for choice", choice);
        return std::nullopt;
    }
    // The boost is added last, whatever the choice. With quality 5 a team badge gets 2147483652
    // and any other badge gets 5, while team badges still rank among themselves by quality.
    return *key + (inTeam(id) ? kTeamBoost : 0);
}

// Must run before a list is sorted with `badgeSortFunc` or `badgeEvoSortFunc`, which read the
// stored keys and not the records. A later change to experience or teams does not reach the keys
// until this runs again.
void initBadgeSort(std::int64_t choice, const std::vector<std::int64_t>&) {
    for (const auto& [id, record] : logic::userdata::data().BadgeList) {
        // An empty result is stored too, so a badge that has no key under this choice does not
        // keep the one from the choice before.
        badgeMarks::of(id).sortNum = badgeKey(choice, id, record);
    }
}

bool badgeSortFunc(std::int64_t a, std::int64_t b) {
    const auto ka = badgeMarks::sortNum(a);
    const auto kb = badgeMarks::sortNum(b);
    if (ka && kb) return *ka != *kb ? *ka > *kb : a < b;
    // Exactly one side has a key here or neither does; the keyed one goes first.
    if (ka.has_value() != kb.has_value()) return ka.has_value();
    return a > b;
}

// Whether the level is reached outranks every key, the team boost included. Two badges on the same
// side of that line fall back to the keys `initBadgeSort` wrote.
bool badgeEvoSortFunc(std::int64_t a, std::int64_t b) {
    const bool ra = atAwakeningLevel(a);
    const bool rb = atAwakeningLevel(b);
    if (ra != rb) return ra;
    return badgeSortFunc(a, b);
}

// Reads the records directly, so it does not depend on the marks. Missing records or rows count as
// 0 and sink towards the end.
bool badgeBreakSortFunc(std::int64_t a, std::int64_t b) {
    const auto facts = [](std::int64_t id) {
        const Json* record = badgeRecord::recordOf(id);
        const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
        return std::tuple{row ? row->integer("groupId") : 0, row ? row->integer("quality") : 0,
                          field(record, "exp"), id};
    };
    // Tuples compare from left to right: (3, 5, 100, 8) goes before (3, 4, 900, 9) because 5 beats
    // 4 before `exp` is looked at. The id at the end separates otherwise equal badges.
    return facts(a) > facts(b);
}

// Returns three outcomes so that `badgeSortFunc2` can tell "b comes first" (false) from "go on to
// the next key" (none).
std::optional<bool> compareFunc(std::int64_t a, std::int64_t b, std::int64_t key) {
    const Json* ra = badgeRecord::recordOf(a);
    const Json* rb = badgeRecord::recordOf(b);
    const templateRow* ta = ra ? badgeRecord::templateOf(*ra) : nullptr;
    const templateRow* tb = rb ? badgeRecord::templateOf(*rb) : nullptr;
    const auto tmpl = [](const templateRow* row, const char* name) {
        return row ? row->integer(name) : 0;
    };
    // The larger value first; equal values decide nothing.
    const auto larger = [](std::int64_t x, std::int64_t y) -> std::optional<bool> {
        if (x == y) return std::nullopt;
        return x > y;
    };
    // A lambda, so that the base attributes are computed for keys 5 to 7 and not for every
    // comparison.
    const auto stats = [](const Json* record) {
        return record ? logic::countLv::getBadgeBaseAttributeByInfo(*record)
                      : logic::countLv::badgeAttribute{};
    };
    switch (key) {
        case 1: return larger(tmpl(ta, "quality"), tmpl(tb, "quality"));
        case 2: {
            const bool ia = inTeam(a);
            // Membership decides when just one of the two is in a team; two team badges, or two
            // outside, go on to `tid`.
            if (ia != inTeam(b)) return ia;
            return larger(field(ra, "tid"), field(rb, "tid"));
        }
        // The sides are swapped to put the smaller value first: with a at 1 and b at 3 this asks
        // whether 3 > 1, so a leads.
        case 3: return larger(tmpl(tb, "factions"), tmpl(ta, "factions"));
        case 4: return larger(field(ra, "exp"), field(rb, "exp"));
        case 5: return larger(stats(ra).atk, stats(rb).atk);
        case 6: return larger(stats(ra).def, stats(rb).def);
        case 7: return larger(stats(ra).hp, stats(rb).hp);
        case 8: return larger(a, b);
        case 9: {
            const bool at = atAwakeningLevel(a);
            if (at == atAwakeningLevel(b)) return std::nullopt;
            return at;
        }
        case 10: return larger(tmpl(ta, "groupId"), tmpl(tb, "groupId"));
        // This branch always holds a value, which `badgeSortFunc2` relies on when it dereferences
        // the result for key 0. A badge with a template row goes before one without; when neither
        // has one the answer is false.
        default: return ta && tb ? ta->id() > tb->id() : (ta != nullptr && tb == nullptr);
    }
}

bool badgeSortFunc2(std::int64_t a, std::int64_t b) {
    for (const std::int64_t key : logic::userdata::data().sortSetting) {
        // With a setting of 2, 1, 0, 4 the keys 2 and 1 are tried and 4 is never reached.
        if (key <= 0) break;
        // The test is on whether there is an answer, not on the answer itself, so a firm false
        // also ends the chain.
        if (const std::optional<bool> decided = compareFunc(a, b, key)) return *decided;
    }
    const std::optional<bool> byTemplate = compareFunc(a, b, 0);
    // A false from key 0 means either that b leads or that the two are equal. Asking again with
    // the sides swapped tells them apart, and only when both are false does the id decide.
    if (*byTemplate || compareFunc(b, a, 0).value_or(false)) return *byTemplate;
    return a < b;
}

bool packageSortFunc(const Cell& a, const Cell& b) {
    // Equal keys, or none on either side, fall through to `tid` and `position`: two keyless cells
    // of the same `tid` at positions 1 and 2 stay in that order.
    if (a.sortNum && b.sortNum && *a.sortNum != *b.sortNum) return *a.sortNum > *b.sortNum;
    if (a.sortNum.has_value() != b.sortNum.has_value()) return a.sortNum.has_value();
    if (a.tid != b.tid) return a.tid > b.tid;
    return a.position < b.position;
}

// The view is cleared and the paging put back before the request goes out, so page 1 of the new
// order starts from an empty list.
void initClubSort(std::int64_t type) {
    club::clearListView();
    club::State& directory = club::state();
    directory.clubPageStart = 1;
    directory.clubPageEnd = 0;
    directory.requestPage = 1;
    directory.clubType = static_cast<int>(type);
    logic::roomAction::getRoomList(type, 1);
}

}  // namespace scene::sort
