/*
 * Builds tables of a few rows in memory and makes them the template data that the start-up code
 * reads. One call of install puts five tables into a registry and hands it over whole; after that,
 * rows are read back by table name and id. Points are passed in by the test, while equipment,
 * stones, monsters and dungeons are fixed here, so expected lists can be worked out from these
 * literals.
 */
#include "init_tables_fixture.h"

#include <string_view>
#include <utility>

#include "common/template/data/battleMonster.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/equip.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/multiBattle.h"
#include "common/template/gamedata.h"
#include "support/table_rows.h"

namespace initTest {

namespace tpl = common::template_;

std::unique_ptr<tpl::Table> GameStartTables::rows(const tpl::Schema& schema, const Json& objects) {
    return support::tableFromObjects(schema, objects);
}

// Every value here is well formed, with five numbers in linkPercent and two parts in each reward,
// so a test gets a single fault by overwriting a single field.
Json GameStartTables::point(int id, const std::string& monsters, const std::string& bosses) {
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

void GameStartTables::install(Json points) {
    tpl::data::gametemplate::Registry registry;
    registry.add(rows(tpl::data::equip::schema(), Json::array({{{"id", 501}}, {{"id", 502}}})));
    // Stones of an id alone, which the line check would refuse: their lines do not matter here.
    registry.add(rows(support::withoutCheck(tpl::data::magicStone::schema()), Json::array({{{"id", 1}}, {{"id", 2}}})));
    // Entries are parted by a bar and begin with the equipment id: monster 2 drops 501 and 502,
    // monster 3 nothing.
    registry.add(rows(tpl::data::battleMonster::schema(),
                      Json::array({{{"id", 1}, {"dropEquip", "501,1,25"}},
                                   {{"id", 2}, {"dropEquip", "501,1,25|502,1,10"}},
                                   {{"id", 3}, {"dropEquip", ""}}})));
    registry.add(rows(tpl::data::battlePoint::schema(), points));
    registry.add(rows(
        // Maps of a reward list alone, which the map check would refuse.
        support::withoutCheck(tpl::data::multiBattle::schema()),
        Json::array({{{"id", 1},
                      {"reward_list", "4,501,1|3,1,1|1,1000,0|4,501,2|4,999,1|4,501,1|2,0,1"}},
                     {{"id", 2}, {"reward_list", "3,1,1|4,501,1|4,501,3|4,501,1"}},
                     {{"id", 3}, {"reward_list", "4,501,1|4,501,1|4,501,1"}}})));
    tpl::data::gametemplate::adopt(std::move(registry));
}

// The row must exist, because its pointer is used at once; just a field the row lacks gives
// "absent".
Json GameStartTables::field(const char* table, int id, const char* name) {
    const Json* value = tpl::gamedata::row(table, id)->get(name);
    return value ? *value : Json("absent");
}

}  // namespace initTest
