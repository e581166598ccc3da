#include "common/template/equipSources.h"

#include <gtest/gtest.h>

#include "common/template/data/battleMonster.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/equip.h"
#include "common/template/data/magicStone.h"
#include "common/template/fixture.h"
#include "platform/engine/console.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;
using tablesupport::makeRows;

class equipSources_lists : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        install(makeRows(data::battlePoint::schema(), Json::parse(R"([
                    {"id": 2, "monsterList": "1,2,2,150|3,2,2,150", "bossList": "3,1,24,3,3,600"},
                    {"id": 3, "monsterList": "3,3,3,180", "bossList": "1,1,3,1,1,1|2,1,26,5,5,800"},
                    {"id": 1001, "monsterList": "26,1,1,1|404,1,1,1"},
                    {"id": 1002, "monsterList": "1,1", "bossList": "3,1,24,3,3,600"}
                ])")),
                makeRows(data::battleMonster::schema(), Json::parse(R"([
                    {"id": 1, "dropEquip": "501,1,25"},
                    {"id": 3, "dropEquip": "503,1,25"},
                    {"id": 24, "dropEquip": "501,1,25|777,1,5"},
                    {"id": 26, "dropEquip": "502,1,15"}
                ])")),
                makeRows(data::equip::schema(), Json::parse(R"([
                    {"id": 501}, {"id": 502}, {"id": 503}, {"id": 504}
                ])")),
                // Stones of an id alone, which the line check would refuse.
                makeRows(support::withoutCheck(data::magicStone::schema()),
                         Json::parse(R"([{"id": 1}, {"id": 5001}])")));
    }
    static Json pointList(const char* table, int64_t id) {
        const Json* list = gamedata::row(table, id)->get("pointList");
        return list ? *list : Json();
    }
};

TEST_F(equipSources_lists, eachPointIsListedOnceForEveryEquipmentItsMonstersDrop) {
    platform::engine::CapturedLines lines;
    common::template_::equipSources::initEquipAndMagicStoneForBattlePoint();
    // 501 drops from monster 1 of point 2's waves and from its boss 24 too: point 2 once.
    EXPECT_EQ(pointList("equip", 501), Json::array({2}));
    EXPECT_EQ(pointList("equip", 502), Json::array({3, 1001}));  // a boss group, a side point
    EXPECT_EQ(pointList("equip", 503), Json::array({2, 3}));
    EXPECT_EQ(pointList("equip", 504), Json::array());  // dropped nowhere
    EXPECT_EQ(pointList("magicStone", 1), Json::array());
    EXPECT_EQ(pointList("magicStone", 5001), Json::array());
    // Point 1002's monster list does not decode: it is skipped and printed; the missing
    // monster 404 and the missing equipment 777 are skipped.
    EXPECT_EQ(lines.lines(),
              (std::vector<std::string>{
                  "battlePoint 1002 monsterList: entry 1 holds 2 numbers, 3 or 4 wanted"}));

    // Running again starts from empty lists.
    common::template_::equipSources::initEquipAndMagicStoneForBattlePoint();
    EXPECT_EQ(pointList("equip", 502), Json::array({3, 1001}));
}

}  // namespace
