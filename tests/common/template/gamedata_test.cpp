#include "common/template/gamedata.h"

#include <gtest/gtest.h>

#include "common/template/fixture.h"
#include "platform/engine/console.h"

namespace {

using namespace common::template_;
using platform::engine::CapturedLines;
using tablesupport::makeTable;

const Schema cells{
    "battle_cell",
    {{"id", FieldType::integer}, {"battleId", FieldType::integer}, {"note", FieldType::text}}};

class gamedata_index : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // Rows listed out of id order, so that the ascending order is the index's own work.
        install(makeTable(cells, R"([[7, 2, "g"], [3, 1, "c"], [5, 2, "e"], [1, 2, "a"],
                                     [4, 2, "d"]])"));
        // A file holds one kind per field; a value set at start can be of another kind.
        data::gametemplate::gameTemplate().find("battle_cell")->find(4)->set("battleId", "2");
    }
};

std::vector<int64_t> ids(const std::vector<const templateRow*>& rows) {
    std::vector<int64_t> result;
    for (const templateRow* row : rows) result.push_back(row->id());
    return result;
}

TEST_F(gamedata_index, indexGroupsRowsByValueInAscendingIdOrder) {
    ASSERT_TRUE(gamedata::createAllIndex());
    const auto two = gamedata::getIndexedData("battle_cell", "battleId", 2);
    ASSERT_TRUE(two);
    EXPECT_EQ(ids(*two), (std::vector<int64_t>{1, 5, 7}));
    EXPECT_EQ(ids(*gamedata::getIndexedData("battle_cell", "battleId", 1)),
              (std::vector<int64_t>{3}));
    // A text value is another value than the number.
    EXPECT_EQ(ids(*gamedata::getIndexedData("battle_cell", "battleId", "2")),
              (std::vector<int64_t>{4}));
    // A configured pair with no matching rows answers with an empty list.
    EXPECT_TRUE(gamedata::getIndexedData("battle_cell", "battleId", 9)->empty());
}

TEST_F(gamedata_index, configuredTableThatIsNotRegisteredBuildsNothingAndAnswersEmpty) {
    CapturedLines printed;
    EXPECT_TRUE(gamedata::createSingleTableIndex("battle_fb", 1, "battleId"));
    EXPECT_TRUE(printed.contains("battle_fb\t1\tbattleId"));
    const auto rows = gamedata::getIndexedData("battle_fb", "battleId", 1);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
}

TEST_F(gamedata_index, indexFailuresCarryTheirExactTexts) {
    std::string error;
    for (const Json& group : {Json(0), Json(4), Json("x"), Json(1.5), Json(nullptr)}) {
        CapturedLines printed;
        EXPECT_FALSE(gamedata::checkIndex(group, &error)) << group.dump();
        EXPECT_EQ(error, "invalid index id");
        EXPECT_TRUE(printed.contains("invalid index id"));
    }
    for (const Json& group : {Json(1), Json(3), Json("2")}) {
        EXPECT_TRUE(gamedata::checkIndex(group)) << group.dump();
    }
    EXPECT_FALSE(gamedata::createSingleTableIndex("battle_cell", 5, "battleId", &error));
    EXPECT_EQ(error, "invalid index id");

    EXPECT_FALSE(gamedata::createSingleTableIndex("battle_cell", 2, "cellId", &error));
    EXPECT_EQ(error, "fatal error ,keyName cellId in table battle_cell does not exist");

    CapturedLines printed;
    EXPECT_FALSE(gamedata::getIndexedData("battle_cell", "note", "a", &error));
    EXPECT_EQ(error, "battle_cell : note is not indexed");
    EXPECT_EQ(printed.lines().back(), "battle_cell : note is not indexed");
}

TEST_F(gamedata_index, laterGroupAnswersWhenAnEarlierOneDoesNotIndexThePair) {
    gamedata::setIndexConf(3, {{"battle_cell", "note"}});
    ASSERT_TRUE(gamedata::createAllIndex());
    EXPECT_EQ(ids(*gamedata::getIndexedData("battle_cell", "note", "e")),
              (std::vector<int64_t>{5}));
}

}  // namespace
