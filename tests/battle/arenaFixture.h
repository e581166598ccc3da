// Shared pieces of the arena and duel tests: side records and start records built from the
// battle test tables, a fixed path shuffle, and a fixture with those tables in place.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battleTables.h"
#include "battle/core.h"
#include "battle/coreFixture.h"
#include "battle/pveFixture.h"

namespace support {

// A side record: four badge slots (nothing: JSON null) and the blessing slots as given.
Json sideRecord(std::vector<std::optional<Json>> badges, std::optional<Json> roleList = {});
// The numbers of a start record's battleRandomQue (fixed, so runs can be compared).
Json startSequence();
// An arena start record of the two sides.
Json arenaStart(const Json& self, const Json& oppo, int64_t pvpId = 77);
// Paints the board as `support::paint` does (rows bottom first, a digit per tile, '?' a tile of
// the palette that links with nothing), with every tile plain: no bonus, bomb or mark.
void paintPlain(battle::swapLogic::swapData& data, const std::vector<std::string>& rows);
// The positions of a chosen path.
battle::swapLogic::Path positionsOf(const std::vector<battle::swapLogic::pathTile>& tiles);
// A shuffle that leaves the tiles in board order.
void keepOrder(std::vector<battle::swapLogic::Pos>& tiles);
// A fixed shuffle that moves tiles about: a small counter of its own, the same in every run made
// from a fresh value of `seed`.
battle::swapLogic::pathShuffle countingShuffle(uint32_t seed);

class ArenaFixture : public BattleFixture {};

}  // namespace support
