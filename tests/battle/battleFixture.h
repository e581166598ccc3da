// Shared pieces of the battle tests: an empty board built without the producer (so without
// draws), painting a board from text, a sequence that fixes the first draw, and a fixture that
// reads back the files a battle's debug switch made the rules write.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/swapLogic.h"
#include "support/fresh_platform.h"

namespace support {

// A board with every tile empty.
inline battle::swapLogic::swapData blankBoard() {
    namespace swapLogic = battle::swapLogic;
    swapLogic::swapData data;
    for (int row = 1; row <= 6; ++row) {
        swapLogic::swapRow r;
        r.min = row % 2 == 0 ? 2 : 1;
        r.max = 6;
        for (int col = r.min; col <= r.max; ++col) r.list.push_back(swapLogic::initCell(row, col));
        data.list.push_back(std::move(r));
    }
    swapLogic::initNeighbours(data);
    return data;
}

// Paints rows 1 to 6 (bottom first), one character per tile from the row's first column: a digit
// for the type, '.' for an empty tile, '?' for a tile that takes the lowest type of `palette` that
// no neighbour painted before it holds (so '?' tiles never touch a tile of their own type).
inline void paint(battle::swapLogic::swapData& data, const std::vector<std::string>& rows,
                  const std::vector<int>& palette = {1, 3, 4, 5}) {
    namespace swapLogic = battle::swapLogic;
    for (size_t i = 0; i < rows.size(); ++i) {
        swapLogic::swapRow& r = data.list[i];
        ASSERT_EQ(rows[i].size(), r.list.size()) << "row " << i + 1;
        for (size_t k = 0; k < r.list.size(); ++k) {
            const char c = rows[i][k];
            r.list[k].type = c == '.' ? swapLogic::emptyType : c == '?' ? 0 : c - '0';
        }
    }
    for (swapLogic::swapRow& r : data.list) {
        for (swapLogic::cell& tile : r.list) {
            if (tile.type != 0) continue;
            for (const int type : palette) {
                bool used = false;
                for (const swapLogic::Pos& n : tile.Neighbours)
                    if (swapLogic::getCell(data, n)->type == type) used = true;
                if (!used) {
                    tile.type = type;
                    break;
                }
            }
            ASSERT_NE(tile.type, 0) << "palette too small";
        }
    }
}

// A sequence whose first draw of getRandom(1, 100) gives r.
inline std::vector<int64_t> firstDrawGives(int r) { return {r - 3}; }

class DebugFileFixture : public FreshPlatform {
protected:
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

}  // namespace support
