// The team editor and the team check. The check mends a team record against what the player owns
// (badges that may stand in a team, owned magic stones) and sends the mended record; the editor,
// the team confirmation and the co-op lobby run it before they show a team.
//
// Owns, for now, nothing but the check, which keeps no state: it changes the record it is given
// and sends `updateTeam` when it changed something.
#pragma once
#include <cstdint>

#include "platform/json.h"

namespace scene::teamGroup2 {

// The team check on a team record, in place. A badge slot that is not a whole number, or names a
// badge the player does not hold or one that may not stand in a team, becomes 0; so does a stone
// entry that is not a whole number or names a stone the player does not own. A team left without a
// badge takes the first team badge the player holds in slot 1. Any of these marks the team, and a
// marked team is sent at once (`updateTeam` with the team number, the badge list and the blessing
// roles as held), so the server never keeps a team the client would not show. The blessing roles
// and the fatigue role are left alone. A record that is not an object or has no badge list is left
// as it is. Answers whether the team was marked.
bool checkTeamListLegal(std::int64_t teamId, Json& team);
// The same on the record `newTeamList` holds for the team; false, with nothing done, when it holds
// none.
bool checkTeamListLegal(std::int64_t teamId);

void reset();

}  // namespace scene::teamGroup2
