// The team editor and the team check; see teamGroup2.h.
#include "scene/teamGroup2.h"

#include <optional>

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/resets.h"

namespace scene::teamGroup2 {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace iface = logic::interface;
namespace badgeData = common::template_::data::badge;
using common::template_::templateRow;
using common::template_::wholeNumber;
using logic::userdata::data;

// Whether the player holds the badge and it may stand in a team.
bool isTeamBadge(std::int64_t id) {
    const auto& owned = data().BadgeList;
    const auto found = owned.find(id);
    if (found == owned.end() || !found->second.is_object()) return false;
    const auto tid = wholeNumber(found->second.value("tid", Json()));
    const templateRow* row = tid ? gd::row("badge", *tid) : nullptr;
    return row && row->integer("badgeType") == badgeData::typeTeam;
}

std::optional<std::int64_t> firstTeamBadge() {
    for (const auto& [id, record] : data().BadgeList) {
        (void)record;
        if (id != 0 && isTeamBadge(id)) return id;
    }
    return std::nullopt;
}

// One entry of a list of ids: a value that does not read as a whole number, or one that keep()
// refuses, becomes 0; a whole number written another way ("12") is written as a number. Answers
// whether the entry changed.
template <typename Keep>
bool mendEntry(Json& entry, Keep keep) {
    const std::optional<std::int64_t> id = wholeNumber(entry);
    if (!id) {
        entry = 0;
        return true;
    }
    if (*id != 0 && !keep(*id)) {
        entry = 0;
        return true;
    }
    if (!entry.is_number_integer()) {
        entry = *id;
        return true;
    }
    return false;
}

}  // namespace

bool checkTeamListLegal(std::int64_t teamId, Json& team) {
    if (!team.is_object()) return false;
    const auto badges = team.find("badgeList");
    if (badges == team.end() || !badges->is_array()) return false;
    bool marked = false;
    bool filled = false;
    for (Json& slot : *badges) {
        marked = mendEntry(slot, isTeamBadge) || marked;
        filled = filled || slot != 0;
    }
    const auto stones = team.find("stoneList");
    if (stones != team.end() && stones->is_array()) {
        const auto& owned = data().stoneList;
        for (Json& stone : *stones)
            marked = mendEntry(stone, [&owned](std::int64_t id) { return owned.contains(id); }) ||
                     marked;
    }
    if (!filled && !badges->empty()) {
        // A team without a badge cannot fight: it takes one, and the server hears of it now, so
        // that no battle starts with an empty team on its side.
        if (const auto first = firstTeamBadge()) {
            (*badges)[0] = *first;
            marked = true;
        }
    }
    if (marked) {
        core::call(iface::literal::updateTeam, teamId, *badges,
                   team.value("roleList", Json::array()));
    }
    return marked;
}

bool checkTeamListLegal(std::int64_t teamId) {
    auto& teams = data().newTeamList;
    const auto found = teams.find(teamId);
    if (found == teams.end()) return false;
    return checkTeamListLegal(teamId, found->second);
}

void reset() {}

TAVO_RESET(reset);

}  // namespace scene::teamGroup2
