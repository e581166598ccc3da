#include "common/template/gamedata.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "common/template/fixture.h"
#include "common/template/tableHandle.h"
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

// A handle keeps the table it found until the tables change: each way of changing them is seen,
// and the row then comes from the new table (a kept pointer to the old one would read freed rows).
TEST_F(gamedata_index, tableHandleFindsTheTableAgainAfterEveryChangeOfTheTables) {
    const gamedata::tableHandle handle{"battle_cell"};
    ASSERT_NE(handle.row(3), nullptr);
    EXPECT_EQ(handle.row(3)->text("note"), "c");
    EXPECT_EQ(handle.row(2), nullptr);

    struct change {
        const char* what;
        std::function<void()> apply;
        const char* note;  // row 3's note afterwards; nullptr: no such table
    };
    const std::vector<change> changes{
        {"a new set put in place",
         [&] { install(makeTable(cells, R"([[3, 1, "x"]])")); }, "x"},
        {"the table replaced in place",
         [&] { data::gametemplate::gameTemplate().add(makeTable(cells, R"([[3, 1, "y"]])")); },
         "y"},
        {"a set without the table",
         [&] { install(makeTable(Schema{"battle_other", cells.fields}, "[]")); }, nullptr},
        {"the table back", [&] { install(makeTable(cells, R"([[3, 1, "z"]])")); }, "z"},
    };
    for (const change& c : changes) {
        c.apply();
        EXPECT_EQ(handle.table(), gamedata::table("battle_cell")) << c.what;
        const templateRow* row = handle.row(3);
        if (c.note == nullptr) {
            EXPECT_EQ(row, nullptr) << c.what;
        } else {
            ASSERT_NE(row, nullptr) << c.what;
            EXPECT_EQ(row->text("note"), c.note) << c.what;
        }
    }
}

// A handle's rows by id answer as the table's own search: ids that start at one place of its
// hash table (1, 22, 56, 90, 111, 145, 200 and 234 all do while it holds 32 places), ids the table
// lacks, negative and huge ids, and rows added to the table in place after the handle first
// looked, which make the hash table anew.
TEST_F(gamedata_index, tableHandleRowsAnswerAsTheTable) {
    install(makeTable(cells, R"([[1, 1, "a"], [22, 1, "b"], [56, 1, "c"], [90, 1, "d"],
                                 [111, 1, "e"], [145, 1, "f"]])"));
    const gamedata::tableHandle handle{"battle_cell"};
    const std::vector<int64_t> asked{INT64_MIN, -1,  0,   1,   2,       22,     56,
                                     90,        111, 145, 200, 234,     255,    1 << 20,
                                     INT64_MAX};
    const auto agrees = [&](const char* when) {
        const Table* table = gamedata::table("battle_cell");
        ASSERT_NE(table, nullptr) << when;
        for (const int64_t id : asked)
            EXPECT_EQ(handle.row(id), table->find(id)) << when << ", id " << id;
    };
    agrees("as installed");
    Table* table = data::gametemplate::gameTemplate().find("battle_cell");
    for (const int64_t id : {int64_t{200}, int64_t{2}, int64_t{234}, int64_t{255}}) {
        auto row = newRow(*table, {id, 1, "added"});
        ASSERT_TRUE(row);
        table->data.emplace(id, std::move(*row));
        agrees("after a row was added");
    }
}

}  // namespace
