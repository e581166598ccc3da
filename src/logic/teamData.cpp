/*
 * Moves the team layout between the player state, the local database and the server as versioned
 * JSON text. `chooseTeamAtLogin` decodes both stored copies and puts the winner into the player
 * state; later `teamChangeSave` raises the version, stores the text locally and may let
 * `saveToServer` pass it on. The gap between `teamVersion` and `serverTeamVersion` decides whether
 * anything is sent, so the login choice has to set both before the first save. Reading and writing
 * share one numbering, in which a list position counted from 1 is the team or slot number.
 */
#include "logic/teamData.h"
#include "platform/resets.h"

#include <iterator>
#include <utility>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "common/db.h"
#include "logic/interface.h"

namespace logic::teamData {
namespace {

namespace core = common::system::core;
using userdata::data;
using userdata::TeamSlot;

// No value means nothing was saved yet in this run, which is different from a saved layout without
// teams: the first makes `teamChangeSave` report any leader it finds.
struct TeamDataState {
    std::optional<TeamLayout> oldTeam;
};

TeamDataState& state() {
    static TeamDataState s;
    return s;
}

// A JSON number that is whole (an integral real counts); a text is not one here.
std::optional<std::int64_t> wholeNumber(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    return common::template_::wholeNumber(value);
}

// The highest team or slot number a keyed document may hold: the encoder writes an empty place
// for every number below a used one, so a stray huge key would make it fill memory.
constexpr std::int64_t kMaxNumbered = 1000;

// The whole text must be used up: "12" gives 12, while "12a" stops after two of three characters
// and gives nothing. `stoll` throws on text without digits and on overflow, and both end as
// nothing too. A sign is accepted, so "-3" gives -3.
std::optional<std::int64_t> wholeText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    try {
        const long long number = std::stoll(text, &used);
        if (used == text.size()) return number;
    } catch (...) {
    }
    return std::nullopt;
}

// Entries of a JSON list by their numbers (the first entry is number 1), or of an object keyed by
// number texts; null entries are empty and left out.
template <typename Visit>
bool forEachNumbered(const Json& list, Visit visit) {
    if (list.is_array()) {
        std::int64_t number = 1;
        for (const Json& entry : list) {
            // A null entry is not visited but still uses up its number, so a list of A, null, B
            // visits 1 and 3.
            if (!entry.is_null() && !visit(number, entry)) return false;
            ++number;
        }
        return true;
    }
    if (list.is_object()) {
        for (const auto& [key, entry] : list.items()) {
            const std::optional<std::int64_t> number = wholeText(key);
            // Key "1000" passes, "1001" fails the whole read. Numbers below 1 pass here, and
            // `encodeDocument` leaves them out when writing.
            if (!number || *number > kMaxNumbered) return false;
            if (!entry.is_null() && !visit(*number, entry)) return false;
        }
        return true;
    }
    return false;
}

// All or nothing: a false from one slot ends both nested walks and the whole layout is dropped. A
// team enters the layout only with its first slot, so an empty list leaves no entry for that team.
std::optional<TeamLayout> decodeLayout(const Json& team) {
    TeamLayout layout;
    const bool sound = forEachNumbered(team, [&](std::int64_t teamId, const Json& slots) {
        return forEachNumbered(slots, [&](std::int64_t slotId, const Json& slot) {
            if (!slot.is_object()) return false;
            // The role is required, as a missing one arrives as null and is no number. The badge
            // may be missing or null, but any other value that is not a whole number fails the
            // layout.
            const std::optional<std::int64_t> role = wholeNumber(slot.value("role", Json()));
            if (!role) return false;
            TeamSlot decoded;
            decoded.role = *role;
            const Json badge = slot.value("badge", Json());
            if (!badge.is_null()) {
                decoded.badge = wholeNumber(badge);
                if (!decoded.badge) return false;
            }
            layout[teamId][slotId] = decoded;
            return true;
        });
    });
    if (!sound) return std::nullopt;
    return layout;
}

// The leader is slot 1 of team 1. The pointer leads into the given layout and is valid only while
// that slot stays in it.
const TeamSlot* leaderOf(const TeamLayout& layout) {
    const auto team = layout.find(1);
    if (team == layout.end()) return nullptr;
    const auto slot = team->second.find(1);
    return slot == team->second.end() ? nullptr : &slot->second;
}

}  // namespace

// Padding with null works because a map runs in ascending order, so each number is at or beyond
// the end of the list so far. With role 7 in team 1 slot 1 and role 9 in team 3 slot 2, the team
// field reads [[{"role":7}],null,[null,{"role":9}]].
std::string encodeDocument(std::int64_t version, const TeamLayout& team) {
    Json teams = Json::array();
    for (const auto& [teamId, slots] : team) {
        if (teamId < 1) continue;
        Json encodedSlots = Json::array();
        for (const auto& [slotId, slot] : slots) {
            if (slotId < 1) continue;
            while (static_cast<std::int64_t>(encodedSlots.size()) < slotId - 1) {
                encodedSlots.push_back(nullptr);
            }
            Json record = {{"role", slot.role}};
            if (slot.badge) record["badge"] = *slot.badge;
            encodedSlots.push_back(std::move(record));
        }
        while (static_cast<std::int64_t>(teams.size()) < teamId - 1) teams.push_back(nullptr);
        teams.push_back(std::move(encodedSlots));
    }
    return Json{{"version", version}, {"team", std::move(teams)}}.dump();
}

std::optional<TeamDocument> decodeDocument(const std::string& text) {
    const Json document = platform::readJsonOrDiscarded(text);
    if (!document.is_object()) {
        core::print("teamData: not a team document");
        return std::nullopt;
    }
    const std::optional<std::int64_t> version = wholeNumber(document.value("version", Json()));
    if (!version) {
        core::print("teamData: team document without a version");
        return std::nullopt;
    }
    TeamDocument decoded;
    decoded.version = *version;
    // A document without a team is still valid and keeps its version; only a team that is there
    // but unreadable rejects the document.
    const Json team = document.value("team", Json());
    if (!team.is_null()) {
        decoded.team = decodeLayout(team);
        if (!decoded.team) {
            core::print("teamData: team document with an unreadable team");
            return std::nullopt;
        }
    }
    return decoded;
}

// Each early return gives version 0, which cannot beat a server version of 0 or more in
// `chooseTeamAtLogin`.
TeamDocument loadTeamSaved() {
    if (!data().charId) return {};
    const db::QueryResult read =
        db::query(db::fDB(), "SELECT team FROM teamInfo WHERE id = ?", {*data().charId});
    if (!read.ok || read.rows.empty()) return {};
    const auto team = read.rows.front().find("team");
    if (team == read.rows.front().end()) return {};
    // A row that does not read counts as no saved layout; the server's copy is used.
    return decodeDocument(team->second).value_or(TeamDocument{});
}

void reStoreTeamTmpInfo() {
    // Teams 1 to 5 each hold a memory, possibly empty, even when the table cannot be read.
    for (std::int64_t teamId = 1; teamId <= 5; ++teamId) data().teamInfoTmp[teamId];
    const db::QueryResult read =
        db::query(db::fDB(), "SELECT teamId, role, badge FROM teamInfoTmp");
    if (!read.ok) return;
    for (const db::Row& row : read.rows) {
        const auto field = [&](const char* name) -> std::optional<std::int64_t> {
            const auto found = row.find(name);
            return found == row.end() ? std::nullopt : wholeText(found->second);
        };
        const std::optional<std::int64_t> teamId = field("teamId");
        const std::optional<std::int64_t> role = field("role");
        const std::optional<std::int64_t> badge = field("badge");
        if (!teamId || !role || !badge) {
            core::print("teamData: unreadable teamInfoTmp row skipped");
            continue;
        }
        data().teamInfoTmp[*teamId][*role] = *badge;
    }
}

// The row id packs both numbers: role 123 in team 4 gives 1234. Ids stay distinct for teams 0 to 9
// only, since role 1 with team 10 and role 2 with team 0 both give 20. Only the table is written;
// `teamInfoTmp` in the player state is left to the caller.
void saveTeamTmpInfo(std::int64_t teamId, std::int64_t roleId, std::int64_t badgeId) {
    db::exec(db::fDB(),
             "INSERT OR REPLACE INTO teamInfoTmp(id, teamId, role, badge) VALUES(?, ?, ?, ?)",
             {roleId * 10 + teamId, teamId, roleId, badgeId});
}

void delTeamTmpInfo(std::int64_t teamId, std::int64_t roleId) {
    // The id must be built just as in `saveTeamTmpInfo`, or the row is not found.
    db::exec(db::fDB(), "DELETE FROM teamInfoTmp WHERE id = ?", {roleId * 10 + teamId});
}

// The character id must already be in the player state, because `loadTeamSaved` looks the local
// row up by it.
void chooseTeamAtLogin(const Json& serverTeamInfo) {
    userdata::UserData& d = data();
    std::optional<TeamDocument> server;
    if (serverTeamInfo.is_string() && !serverTeamInfo.get_ref<const std::string&>().empty()) {
        server = decodeDocument(serverTeamInfo.get<std::string>());
    }
    d.teamInfo = server && server->team ? *server->team : TeamLayout{};
    d.teamVersion = server ? server->version : 0;
    // Taken before the local copy can raise `teamVersion`, so the gap is kept. With server version
    // 5 and local version 8, the next save makes 9, and as 5 + 20 is greater than 9 the layout is
    // sent.
    d.serverTeamVersion = d.teamVersion;

    // On equal versions the server's copy stays.
    const TeamDocument local = loadTeamSaved();
    if (local.version > d.teamVersion) {
        d.teamVersion = local.version;
        d.teamInfo = local.team.value_or(TeamLayout{});
    }
    reStoreTeamTmpInfo();
}

void teamChangeSave() {
    userdata::UserData& d = data();
    TeamDataState& s = state();
    // The comparison has to run before `oldTeam` is overwritten further down, or no change of
    // leader would ever show. Without a leader nothing is reported.
    if (const TeamSlot* leader = leaderOf(d.teamInfo)) {
        bool changed = !s.oldTeam;
        if (s.oldTeam) {
            if (const TeamSlot* before = leaderOf(*s.oldTeam)) {
                changed = before->role != leader->role || before->badge != leader->badge;
            }
        }
        if (changed) core::call(interface::literal::updateLeaderInfo, leader->role, leader->badge);
    }
    core::print("teamChangeSave", d.teamVersion + 1);
    // The stored text carries the version that `teamVersion` takes just below, so row and player
    // state agree afterwards.
    if (d.charId) {
        db::exec(db::fDB(), "INSERT OR REPLACE INTO teamInfo(id, team) VALUES(?, ?)",
                 {*d.charId, encodeDocument(d.teamVersion + 1, d.teamInfo)});
    } else {
        // Without a character the row would get an id of its own and belong to nobody.
        core::print("teamChangeSave: no character logged in, layout not saved locally");
    }
    d.teamVersion += 1;
    s.oldTeam = d.teamInfo;
    // Only saveToServer moves serverTeamVersion: at 20 versions ahead nothing more is sent this
    // run.
    if (d.serverTeamVersion + kVersionsAheadLimit > d.teamVersion) saveToServer();
}

void saveToServer() {
    userdata::UserData& d = data();
    if (d.serverTeamVersion == d.teamVersion) return;
    // The version counts as the server's from the moment of sending, so a second call with no save
    // in between sends nothing.
    d.serverTeamVersion = d.teamVersion;
    core::call(interface::literal::updateTeamInfo, encodeDocument(d.teamVersion, d.teamInfo));
}

void cleanTeam() {
    userdata::UserData& d = data();
    for (std::int64_t team = 1; team <= 5; ++team) {
        // The bare index creates the empty map when the team has none.
        d.teamInfoTmp[team];
        auto& slots = d.teamInfo[team];
        for (auto it = slots.begin(); it != slots.end();) {
            const bool held = it->second.role > 0 && userdata::roleById(it->second.role);
            // `erase` returns the slot after the removed one, which keeps the walk valid. A role
            // of 0 or less is removed without looking it up.
            it = held ? std::next(it) : slots.erase(it);
        }
    }
}

const std::optional<TeamLayout>& oldTeam() { return state().oldTeam; }

// After this the next `teamChangeSave` reports the leader again, as on the first save of a run.
void reset() { state() = TeamDataState{}; }

TAVO_RESET(reset);

}  // namespace logic::teamData
