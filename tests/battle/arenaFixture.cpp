/*
 * Builds the JSON records and boards that arena tests start from, with fixed contents so that runs
 * can be compared. Side records go into a start record along with the fixed number sequence, while
 * the path helpers replace random shuffling with a repeatable order.
 */
#include "battle/arenaFixture.h"

#include <memory>
#include <utility>

#include "battle/battleFixture.h"

namespace support {

Json sideRecord(std::vector<std::optional<Json>> badges, std::optional<Json> roleList) {
    Json slots = Json::array();
    // A short list is padded with null so that each badge keeps its slot; entries past the fourth
    // are ignored.
    for (size_t i = 0; i < 4; ++i)
        slots.push_back(i < badges.size() && badges[i] ? *badges[i] : Json());
    Json side{{"badge", std::move(slots)}, {"name", "side"}};
    if (roleList) side["roleList"] = *roleList;
    return side;
}

Json startSequence() {
    Json numbers = Json::array();
    // Gives 13, 932, 851 and so on, all below 1000.
    for (int64_t i = 0; i < 60; ++i) numbers.push_back((i * 7919 + 13) % 1000);
    return numbers;
}

Json arenaStart(const Json& self, const Json& oppo, int64_t pvpId) {
    return Json{{"pvpId", pvpId}, {"battleRandomQue", startSequence()}, {"self", self},
                {"oppo", oppo}};
}

void paintPlain(battle::swapLogic::swapData& data, const std::vector<std::string>& rows) {
    // The flags are cleared here because paint sets only the tile types.
    for (battle::swapLogic::swapRow& row : data.list)
        for (battle::swapLogic::cell& tile : row.list) {
            tile.streng = false;
            tile.bomb = false;
            tile.mark = false;
            tile.ice = false;
        }
    paint(data, rows);
}

battle::swapLogic::Path positionsOf(const std::vector<battle::swapLogic::pathTile>& tiles) {
    battle::swapLogic::Path path;
    for (const auto& tile : tiles) path.push_back({tile.row, tile.col});
    return path;
}

void keepOrder(std::vector<battle::swapLogic::Pos>&) {}

battle::swapLogic::pathShuffle countingShuffle(uint32_t seed) {
    // The state is held by shared pointer, so copies of the returned function advance one counter
    // and later calls continue the run.
    auto state = std::make_shared<uint32_t>(seed);
    return [state](std::vector<battle::swapLogic::Pos>& tiles) {
        for (size_t i = tiles.size(); i > 1; --i) {
            *state = *state * 1103515245u + 12345u;
            std::swap(tiles[i - 1], tiles[(*state >> 16) % i]);
        }
    };
}

}  // namespace support
