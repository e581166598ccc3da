// The moves of a campaign request read straight from their text must come out as the same record,
// or the same refusal, as the moves read from a JSON tree: every case below is read both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/core.h"
#include "battleserver/battleCheck.h"
#include "platform/engine/fileutils.h"
#include "platform/json.h"

namespace {

const std::string kLink =
    R"({"type":1,"teamId":1,"list":[{"row":3,"col":3},{"row":2,"col":3},{"row":2,"col":4}],"noEffect":false})";

// A move as a record a test can compare: its fields, its path and where the path stands.
Json shown(const battleCheck::pathPool& cells, const battleCheck::replayActionEntry& move) {
    Json path = Json::array();
    for (const battle::conf::Cell& cell : battleCheck::pathOf(cells, move))
        path.push_back({cell.row, cell.col});
    return {{"numbers", {move.type, move.process, move.round, move.playedAction}},
            {"action", move.action ? battle::core::actionToJson(*move.action) : Json()},
            {"path", path},
            {"from", move.pathFrom}};
}

struct Read {
    bool passed = false;
    std::string why;
    Json moves = Json::array();
};

// Reads the moves with `check` (either reader) into what the cases compare.
template <typename Check>
Read readWith(Check&& check) {
    Read read;
    battleCheck::pathPool cells;
    const auto moves = check(cells, &read.why);
    read.passed = moves.has_value();
    if (moves)
        for (const auto& move : *moves) read.moves.push_back(shown(cells, move));
    return read;
}

Read fromTree(const Json& list) {
    return readWith([&](battleCheck::pathPool& cells, std::string* why) {
        return battleCheck::checkActionList(list, cells, why);
    });
}

Read fromText(std::string_view text) {
    return readWith([&](battleCheck::pathPool& cells, std::string* why) {
        return battleCheck::checkActionListText(text, cells, why);
    });
}

// Lists as a request's text holds them; the tree is what the server's reader makes of the same
// text (big whole numbers kept, to be refused by the check).
const std::vector<std::pair<const char*, std::string>>& listTexts() {
    static const std::vector<std::pair<const char*, std::string>> cases = [] {
        std::vector<std::pair<const char*, std::string>> all;
        const std::string link = Json(kLink).dump();
        all.push_back({"three sound moves", "[[1,1,1,4," + link + "],[7,1,2,1,\"{\\\"type\\\":7,\\\"teamId\\\":1}\"],"
                       "[1,2,1,1," + Json(R"({"type": 1, "teamId": 1, "list": [{"row": 4, "col": 2}]})").dump() + "]]"});
        all.push_back({"whole numbers written as floats", "[[1.0,1e0,1,4," + link + "]]"});
        all.push_back({"empty", "[]"});
        all.push_back({"spaces around everything", " [ [ 1 , 1 , 1 , 4 , " + link + " ] ] "});
        all.push_back({"not a list", "{\"a\":1}"});
        all.push_back({"a number", "3"});
        all.push_back({"four values", "[[1,1,1," + link + "]]"});
        all.push_back({"six values", "[[1,1,1,4," + link + ",0]]"});
        all.push_back({"an entry not a list", "[[1,1,1,4," + link + "],{\"type\":1}]"});
        all.push_back({"type a text", "[[\"1\",1,1,4," + link + "]]"});
        all.push_back({"round with a fraction", "[[1,1,1.5,4," + link + "]]"});
        all.push_back({"process null", "[[1,null,1,4," + link + "]]"});
        all.push_back({"playedAction past 2^53", "[[1,1,1,9007199254740993," + link + "]]"});
        all.push_back({"playedAction at -2^53", "[[1,1,1,-9007199254740992," + link + "]]"});
        all.push_back({"type past 2^63", "[[18446744073709551615,1,1,4," + link + "]]"});
        all.push_back({"a float past 2^53", "[[1,1,1,1e300," + link + "]]"});
        all.push_back({"unknown move type", "[[9,1,1,4,\"{\\\"type\\\":9}\"]]"});
        all.push_back({"param a number", "[[1,1,1,4,5]]"});
        all.push_back({"param a record", "[[1,1,1,4," + std::string(kLink) + "]]"});
        all.push_back({"param not JSON", "[[1,1,1,4,\"{\\\"type\\\": 1,\"]]"});
        all.push_back({"param of an unknown kind", "[[1,1,1,4,\"{\\\"type\\\": 12}\"]]"});
        all.push_back({"param nested past the depth limit",
                       "[[1,1,1,4,\"" + std::string(600, '[') + std::string(600, ']') + "\"]]"});
        Json tiles = Json::array();
        for (int i = 0; i < 200; ++i) tiles.push_back({{"row", 1}, {"col", 1}});
        all.push_back({"a link longer than the board",
                       "[[1,1,1,4," + Json(Json{{"type", 1}, {"list", tiles}}.dump()).dump() + "]]"});
        std::string endless = "[";
        for (int64_t i = 0; i <= battle::conf::walkStepMax; ++i)
            endless += std::string(i ? "," : "") + "[1,1,1,4,\"not read\"]";
        all.push_back({"more moves than the walk's bound", endless + "]"});
        all.push_back({"a bad move after a sound one",
                       "[[1,1,1,4," + link + "],[1,1,1,4,\"{\\\"type\\\":1,\\\"list\\\":[{\\\"row\\\":1}]}\"]]"});
        return all;
    }();
    return cases;
}

TEST(battleCheck_text, eachListReadsAsItsTreeDoes) {
    for (const auto& [what, text] : listTexts()) {
        SCOPED_TRACE(what);
        std::string error;
        const std::optional<Json> tree =
            platform::readJson(text, error, platform::kMaxJsonDepth, platform::BigIntegers::keep);
        ASSERT_TRUE(tree) << error;
        const Read expected = fromTree(*tree);
        const Read read = fromText(text);
        EXPECT_EQ(read.passed, expected.passed);
        EXPECT_EQ(read.why, expected.why);
        EXPECT_EQ(read.moves, expected.moves);
    }
}

// What the tree reader never hands on (it refuses the whole message) is refused as unreadable.
TEST(battleCheck_text, aTextThatIsNotJsonIsRefusedAsSuch) {
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", "[[1,1,1,4,\"{}\"]"},
        {"text after the list", "[[1,1,1,4,\"{}\"]] x"},
        {"a second list after it", "[][]"},
        {"nothing", ""},
        {"a bad escape in a param", "[[1,1,1,4,\"\\q\"]]"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        const Read read = fromText(text);
        EXPECT_FALSE(read.passed);
        EXPECT_TRUE(read.why.starts_with("actionList is not JSON") ||
                    read.why.find("param is not a text") != std::string::npos)
            << read.why;
    }
}

// The recorded check of the main job reads to the same request both ways.
TEST(battleCheck_text, theRecordedRequestReadsAsItsTreeDoes) {
    const Json recorded = Json::parse(
        platform::engine::readFile(TAVO_SOURCE_DIR "/tests/peers/battle_check.json").value_or("null"));
    ASSERT_TRUE(recorded.is_object());
    const Json& list = recorded["parameters"][3];
    const Read expected = fromTree(list);
    ASSERT_TRUE(expected.passed) << expected.why;
    const Read read = fromText(list.dump());
    EXPECT_TRUE(read.passed) << read.why;
    EXPECT_EQ(read.moves, expected.moves);
}

}  // namespace
