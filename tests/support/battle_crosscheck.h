// The cross-check of the client's campaign battle against the battle server: the client's
// campaign mode played headless by the deterministic player, with every move captured as the
// journal takes it ([type, processCnt, round, playedAction, param]) and the report the client
// sends when it leaves the battle read off the fake host; then the check request the game server
// would send for it, and the field-by-field comparison of the server's reply with that report.
// Needs a FreshPlatform (the fake host) and the data tables loaded; the player's purse is the
// battle's wallet.
//
//     const support::campaignRecord played = support::playCampaign(info, {.diamonds = 600});
//     peer.send("pveBattle", support::checkRequest(played, 7, 9));
//     ... EXPECT_EQ(support::fieldDifferences(played.report, reply), {});
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "platform/json.h"
#include "support/battle_player.h"

namespace support {

// The player's balances at the battle's start.
struct campaignPurse {
    int64_t diamonds = 0;
    std::optional<int64_t> coupons;
    int64_t gold = 0;
};

struct campaignRecord {
    Json info;  // the start record played
    campaignPurse purse;
    Json actionList = Json::array();  // every journalled move, in order
    Json report;                      // the report sent at leaving; null when none was sent
    playOutcome played;
};

// The player aims a skill that asks for a board position at this tile (the middle when none).
struct campaignAim {
    std::optional<battle::conf::Cell> boardPosition;
};

// Plays the campaign battle of the start record on the client's side. With `stopAfter` the
// player makes that many journalled moves and no more (it stands at its next wait), and the
// report is sent as the battle then stands. A stop just before a revival or inside a burst is
// no stop: the revival is paid all the same, and a burst ends by itself on the server.
campaignRecord playCampaign(const Json& info, const campaignPurse& purse,
                            const playOptions& options = {},
                            std::optional<std::size_t> stopAfter = std::nullopt,
                            const campaignAim& aim = {});

// A copy of the packaged data tables under `folder` in which the first skill of the badges of
// templates 1 to 3 asks for a board position (it blows up the tiles of the chosen tile's type);
// the resources folder to load them from, ending in "/".
std::string boardSkillResources(const std::string& folder);

// The `pveBattle` parameters for the record: the start record with the balances (coupons left
// out when `withCoupons` is false) and the captured moves, the first `moves` of them when given.
Json checkRequest(const campaignRecord& record, const Json& charId, const Json& accountId,
                  bool withCoupons = true, std::optional<std::size_t> moves = std::nullopt);

// Every field in which the two records differ ("gold: 120 against 100", "itemCnt: missing"),
// in the report's field order, then fields only the reply has; empty when equal on every field.
std::vector<std::string> fieldDifferences(const Json& report, const Json& reply);

}  // namespace support
