// The local team store: the older team layout `teamInfo` of the player state kept in two places,
// the local database and the game server, each copy stamped with a version. It decides at login
// which copy wins and after each edit whether the server is sent the layout. It also remembers,
// per team and role, the badge last chosen for that role (`teamInfoTmp`), so that a role put back
// into a team gets its badge again.
//
// Owns `oldTeam`, the layout as it was at the last save of this run (for the leader check). The
// login uses it at every login; the older team editor and its badge picker save through it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "logic/userdata.h"
#include "platform/json.h"

namespace logic::teamData {

using TeamLayout = std::map<std::int64_t, std::map<std::int64_t, userdata::TeamSlot>>;

// A `teamDocument`: the layout with its version.
struct TeamDocument {
    std::int64_t version = 0;
    std::optional<TeamLayout> team;  // none when the document holds none
};

// A layout less than this many versions ahead of the server's is sent after a save.
inline constexpr std::int64_t kVersionsAheadLimit = 20;

// The document's JSON text: {"version": n, "team": [team 1, team 2, ...]}, each team a list of
// slots, each slot {"role": r, "badge": b} (no badge field while none is chosen), null for an
// empty team or slot.
std::string encodeDocument(std::int64_t version, const TeamLayout& team);
// Reads a document text; nothing (printed) when it is not one.
std::optional<TeamDocument> decodeDocument(const std::string& text);

// The logged-in character's locally saved document; version 0 and no team when there is none.
TeamDocument loadTeamSaved();
// Fills userdata.teamInfoTmp from every row of the local table teamInfoTmp; teams 1 to 5 always
// get an entry, possibly empty.
void reStoreTeamTmpInfo();
// Writes (or replaces) the remembered badge of a role in a team: row id role × 10 + team.
void saveTeamTmpInfo(std::int64_t teamId, std::int64_t roleId, std::int64_t badgeId);
void delTeamTmpInfo(std::int64_t teamId, std::int64_t roleId);

// The choice at login, given the character record's `teamInfo` field: the server's document when
// it is a non-empty text that decodes, then the local one when its version is greater; then the
// remembered badges are restored.
void chooseTeamAtLogin(const Json& serverTeamInfo);

// After every change of teamInfo: the new leader to the server, the layout saved locally with the
// next version, and sent while fewer than 20 versions ahead of the server's.
void teamChangeSave();
// Sends the layout when its version differs from the server's.
void saveToServer();

// Tidies the layout for the older team editor: teams 1 to 5 each get an entry (possibly without
// slots), a slot whose role the player does not hold (found by the role's `id`) is emptied, and
// teamInfoTmp gets a map (possibly empty) for each of teams 1 to 5. Saves nothing.
void cleanTeam();

// The snapshot of the last save (none before the first save of the run).
const std::optional<TeamLayout>& oldTeam();
void reset();

}  // namespace logic::teamData
