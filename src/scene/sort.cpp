// The badge sort rules; see sort.h.
#include "scene/sort.h"

#include <string>
#include <tuple>

#include "common/system/core.h"
#include "common/template/listtext.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/userdata.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"

namespace scene::sort {
namespace {

namespace core = common::system::core;
using common::template_::templateRow;
using common::template_::wholeNumber;


std::int64_t field(const Json* record, const char* name) {
    return record ? badgeRecord::whole(*record, name) : 0;
}

// The awakening level of a template: the first number of its `growID`.
std::optional<std::int64_t> awakeningLevel(const templateRow& row) {
    const auto pieces = common::template_::listtext::wholePieces(row.text("growID"), ',');
    if (pieces.empty()) return std::nullopt;
    return pieces.front();
}

bool atAwakeningLevel(std::int64_t id) {
    const Json* record = badgeRecord::recordOf(id);
    if (!record) return false;
    const templateRow* row = badgeRecord::templateOf(*record);
    if (!row) return false;
    const auto need = awakeningLevel(*row);
    if (!need) return false;
    const auto lv = logic::countLv::getBadgeLv(row->id(), field(record, "exp"), 0,
                                               record->value("limitBreak", Json()));
    return lv.lv >= *need;
}

}  // namespace

bool inTeam(std::int64_t id) {
    const auto& teams = logic::userdata::data().newTeamList;
    for (std::int64_t team = 1; team <= 7; ++team) {
        const auto it = teams.find(team);
        if (it == teams.end() || !it->second.is_object()) continue;
        const auto slots = it->second.find("badgeList");
        if (slots == it->second.end() || !slots->is_structured()) continue;
        for (const Json& slot : *slots) {
            if (wholeNumber(slot) == id) return true;
        }
    }
    return false;
}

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
    return *key + (inTeam(id) ? kTeamBoost : 0);
}

void initBadgeSort(std::int64_t choice) {
    for (const auto& [id, record] : logic::userdata::data().BadgeList) {
        badgeMarks::of(id).sortNum = badgeKey(choice, id, record);
    }
}

bool badgeSortFunc(std::int64_t a, std::int64_t b) {
    const auto ka = badgeMarks::sortNum(a);
    const auto kb = badgeMarks::sortNum(b);
    if (ka && kb) return *ka > *kb;
    if (ka || kb) return ka.has_value();
    return a > b;
}

bool badgeEvoSortFunc(std::int64_t a, std::int64_t b) {
    const bool ra = atAwakeningLevel(a);
    const bool rb = atAwakeningLevel(b);
    if (ra != rb) return ra;
    return badgeSortFunc(a, b);
}

bool badgeBreakSortFunc(std::int64_t a, std::int64_t b) {
    const auto facts = [](std::int64_t id) {
        const Json* record = badgeRecord::recordOf(id);
        const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
        return std::tuple{row ? row->integer("groupId") : 0, row ? row->integer("quality") : 0,
                          field(record, "exp"), id};
    };
    return facts(a) > facts(b);
}

}  // namespace scene::sort
