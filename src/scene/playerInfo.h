// The player card's module. Its records are built: the argument record of the profile cards made
// from a player summary (the answer to getSimpleUserInfo) or from the player's own character, and
// whether a player's role is recruited. The card itself is still a stand-in: its opening and exit
// only record the call (the hub calls exit when it leaves). Owns the log of the card's calls and
// the opener's close hook; the records are plain values the caller owns.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::playerInfo {

::scene::stubModule::Log& log();

void exit();

// The player's own record, copied from UserInfo now (not a live view).
Json initSimpleUserInfo();
// Another player's record from the summary. A summary whose `tid` is 0 (the first figure) gets 1
// in place, so the caller's summary carries 1 afterwards. A summary that is no record gives the
// own record, printed.
Json initSimpleUserInfo(Json& simpleUserInfo);
// That record overlaid with the summary's leader role and its badge, for the role and badge
// pages. Without a `leaderRole` the base record, printed.
Json initSimpleUserInfoWithLeader(Json& simpleUserInfo);
// That record made ready for the small player card: no badge, the role named after the player.
Json initSimpleUserInfoWithInit(Json& simpleUserInfo);
// The recruited role taken from the player charId (the first in RoleList whose `charId` it is):
// that id; nothing when none is.
std::optional<std::int64_t> checkIfInMyTeam(std::int64_t charId);
// Opens the card on parent with the record; the opener's onClosePlayerInfo runs when it closes
// (here: when a test calls close).
void create(const platform::engine::NodePtr& parent, std::function<void()> onClosePlayerInfo,
            const Json& record);
void close();

void reset();

}  // namespace scene::playerInfo
