#include "init.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/template/data/battleMonster.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/equip.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/multiBattle.h"
#include "common/template/gamedata.h"
#include "common/template/loader.h"
#include "init_fixture.h"
#include "platform/engine/console.h"

namespace {

namespace tpl = common::template_;
using platform::engine::CapturedLines;

// Tables of a few rows for the derived fields and the point check.
class GameStartTables : public initTest::GameStart {
protected:
    static std::unique_ptr<tpl::Table> rows(const tpl::Schema& schema, const Json& objects) {
        Json fields = Json::array();
        for (const std::string_view field : schema.fields) fields.push_back(std::string(field));
        Json list = Json::array();
        for (const Json& object : objects) {
            Json row = Json::array();
            for (const tpl::Field& field : schema.fields) {
                row.push_back(object.value(std::string(field.name), tpl::blankValue(field.type)));
            }
            list.push_back(row);
        }
        std::string error;
        auto table = tpl::parseTable(schema, Json{{"fields", fields}, {"rows", list}}.dump(),
                                     "fixture", &error);
        EXPECT_TRUE(table) << error;
        return table;
    }
    static Json point(int id, const std::string& monsters, const std::string& bosses) {
        return {{"id", id},
                {"monsterList", monsters},
                {"bossList", bosses},
                {"linkPercent", "15,15,20,15,13"},
                {"perference", "1"},
                {"reward", "1,1000;3,1001"},
                {"starJudge", ""},
                {"starReward", ""},
                {"boosMonsterList", ""},
                {"groupId", 1}};
    }
    void install(Json points) {
        tpl::data::gametemplate::Registry registry;
        registry.add(rows(tpl::data::equip::schema(), Json::array({{{"id", 501}}, {{"id", 502}}})));
        registry.add(
            rows(tpl::data::magicStone::schema(), Json::array({{{"id", 1}}, {{"id", 2}}})));
        registry.add(rows(tpl::data::battleMonster::schema(),
                          Json::array({{{"id", 1}, {"dropEquip", "501,1,25"}},
                                       {{"id", 2}, {"dropEquip", "501,1,25|502,1,10"}},
                                       {{"id", 3}, {"dropEquip", ""}}})));
        registry.add(rows(tpl::data::battlePoint::schema(), points));
        registry.add(rows(
            tpl::data::multiBattle::schema(),
            Json::array({{{"id", 1},
                          {"reward_list", "4,501,1|3,1,1|1,1000,0|4,501,2|4,999,1|4,501,1|2,0,1"}},
                         {{"id", 2}, {"reward_list", "3,1,1"}}})));
        tpl::data::gametemplate::adopt(std::move(registry));
    }
    static Json field(const char* table, int id, const char* name) {
        const Json* value = tpl::gamedata::row(table, id)->get(name);
        return value ? *value : Json("absent");
    }
};
using init_tables = GameStartTables;

TEST_F(init_tables, anEquipmentIsListedOncePerPointAndDungeonNamingsAreKept) {
    install(
        Json::array({point(10, "1,1,1,10|2,1,1,10", "1,1,1,1,1,10"), point(11, "3,1,1,10", "")}));
    init::initTemplate();
    EXPECT_EQ(field("equip", 501, "pointList"), Json::array({10}));
    EXPECT_EQ(field("equip", 502, "pointList"), Json::array({10}));
    EXPECT_EQ(field("magicStone", 1, "pointList"), Json::array());
    EXPECT_EQ(field("equip", 501, "multiList"), Json::array({1, 1, 1}));
    EXPECT_EQ(field("magicStone", 1, "multiList"), Json::array({1, 2}));
    EXPECT_EQ(field("equip", 502, "multiList"), "absent");
    EXPECT_EQ(field("magicStone", 2, "multiList"), "absent");

    init::initTemplate();  // a second run gives the same lists
    EXPECT_EQ(field("equip", 501, "multiList"), Json::array({1, 1, 1}));
}

TEST_F(init_tables, thePointCheckNamesEachFault) {
    Json bad = point(20, "1,1,1|9,1,1,1", "1,2,1,1,1,1");
    bad["linkPercent"] = "15,15,x,15,13";
    Json shortReward = point(21, "1,a,1,1|9,1,1,1", "1,1,7,1,1,1");
    shortReward["reward"] = "1;3,1001";
    shortReward["linkPercent"] = "15,15";
    install(Json::array({point(19, "1,1,1,1", ""), bad, shortReward}));
    CapturedLines lines;
    EXPECT_FALSE(init::teamplateCheck());
    EXPECT_EQ(lines.lines(),
              (std::vector<std::string>{
                  "check battlePoint...",
                  "check Failed @20 monsterList [1] parmater length error",
                  "check Failed @20 boss [1] parmater length error ,monster cnt is 2 need "
                  "parmater 10 current 6",
                  "check Failed @20 linkPercent parmaters can not convert to number",
                  "check Failed @21 monsterList [1] parmater can not convert to number",
                  "check Failed @21 monsterList [2] monster not exist int battleMonster tid[9]",
                  "check Failed @21 boss [1] monster not exist int battleMonster tid[7]",
                  "check Failed @21 linkPercent parmaters cnt error need 5",
                  "check Failed @21 reward error type not vali",
                  "end of battlePoint",
              }));
}

TEST_F(init_tables, aBossCountTooLargeToReckonIsALengthFault) {
    install(Json::array({point(40, "1,1,1,1", "1,4611686018427387904,1,1,1,1")}));
    CapturedLines lines;
    EXPECT_FALSE(init::teamplateCheck());
    EXPECT_EQ(lines.lines().at(1),
              "check Failed @40 boss [1] parmater length error ,monster cnt is "
              "4611686018427387904 need parmater 1.844674407371e+19 current 6");
}

TEST_F(init_tables, aShortRewardAloneDoesNotFailTheCheck) {
    Json onlyReward = point(30, "1,1,1,1", "");
    onlyReward["reward"] = "7";
    install(Json::array({onlyReward}));
    EXPECT_TRUE(init::teamplateCheck());
}

}  // namespace
