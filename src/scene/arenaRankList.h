// The board screen (arena boards and leaderboards), as a stand-in until the screen is built: its functions that handlers and other screens
// call only record the call with its arguments. Owns the log of those calls.
#pragma once
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::arenaRankList {

::scene::stubModule::Log& log();

// The board the screen's next opening shows (a rankInfo entry; null for none), which the screen
// opening it sets first.
Json& perCurrentRank();
// The boards by name: "vipExp" the wealth board; each entry names its key.
const Json& rankInfo();

// A page of the world arena board and of the friends' arena board, with the message's parameters.
void onGetPvpRankList(const std::vector<Json>& args);
void onGetPvpFriendList(const std::vector<Json>& args);
// A page of a leaderboard.
void onGetRankListSucceed(const Json& rankName, const Json& page, const Json& rows,
                          const Json& maxPage, const Json& self);

void reset();

}  // namespace scene::arenaRankList
