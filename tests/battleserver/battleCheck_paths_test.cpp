// The check of a request's moves keeps every move's path in one block: each move must read back
// the path its own text names, whichever way the text was read (the clients' plain form, a text
// the plain reading gives up on part-way, or one read as JSON first), and a move without a path
// must take no cells from its neighbours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core.h"
#include "battleserver/battleCheck.h"

namespace {

using battle::conf::Cell;

struct MoveText {
    const char* what;
    std::string text;
};

// Moves in the order a request could hold them; the neighbours of each case matter, as a path
// that kept or lost a cell would shift every path after it.
std::vector<MoveText> mixedMoves() {
    return {
        {"plain link", R"({"type":1,"teamId":1,"list":[{"row":3,"col":3},{"row":2,"col":3},{"row":2,"col":4}],"noEffect":false})"},
        {"burst start, no path", R"({"type":7,"teamId":1})"},
        {"empty link", R"({"type":1,"teamId":1,"list":[],"noEffect":false})"},
        // The plain reading takes both cells before the unknown field stops it.
        {"plain cells, unknown field", R"({"type":1,"teamId":1,"list":[{"row":1,"col":1},{"row":1,"col":2}],"extra":1})"},
        {"spaces: read as JSON", R"({"type": 1, "teamId": 1, "list": [{"row": 4, "col": 2}, {"row": 4, "col": 3}, {"row": 5, "col": 3}]})"},
        {"two-digit column", R"({"type":1,"teamId":1,"list":[{"row":6,"col":5},{"row":6,"col":10}],"noEffect":true})"},
        {"plain link after", R"({"type":1,"teamId":1,"list":[{"row":5,"col":1},{"row":5,"col":2},{"row":4,"col":2}]})"},
    };
}

TEST(battleCheck_paths, eachMoveReadsBackThePathItsTextNames) {
    const std::vector<MoveText> texts = mixedMoves();
    Json actionList = Json::array();
    for (const MoveText& move : texts) {
        const Json parsed = Json::parse(move.text);
        actionList.push_back({parsed.at("type"), 1, 1, 1, move.text});
    }
    battleCheck::pathPool cells;
    std::string why;
    const auto moves = battleCheck::checkActionList(actionList, cells, &why);
    ASSERT_TRUE(moves) << why;
    ASSERT_EQ(moves->size(), texts.size());
    size_t total = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].what);
        const std::optional<battle::core::battleAction> expected =
            battle::core::decodeAction(Json::parse(texts[i].text));
        ASSERT_TRUE(expected);
        const battleCheck::replayActionEntry& move = (*moves)[i];
        ASSERT_TRUE(move.action);
        const std::span<const Cell> path = battleCheck::pathOf(cells, move);
        EXPECT_EQ(std::vector<Cell>(path.begin(), path.end()), expected->list);
        EXPECT_TRUE(move.action->list.empty()) << "the path stands in the block only";
        EXPECT_EQ(move.action->type, expected->type);
        EXPECT_EQ(move.action->noEffect, expected->noEffect);
        total += expected->list.size();
    }
    EXPECT_EQ(cells.size(), total) << "no cells of a text read twice";
}

}  // namespace
