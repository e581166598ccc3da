// The live hub over small equipment and magic-stone tables: what the tests of the compose list,
// the composition screen and the material sources share.
//   equipment 1 (the tutorial's): 501 x10, 505 x6 for 100 gold, unlocked by 509
//   equipment 21: 501 x5, 505 x10 for 8000 gold, unlocked by 505
//   equipment 30: 501 x1 and 599 x2 (599 has no row), unlocked by 501
//   equipment 40: 501 x1, unlocked by 501, only from dungeon stage 8
//   equipment 50: unlocked by 888, never held
//   materials 501 玄风叶, 505 赤龙羽, 509 铁矿 (a material unlocked by 501: never listed)
//   stones of group 3: 10 火石 Lv1 (5001 x2), 11 Lv2 (10 x1, 5001 x3), 12 Lv3 (11 x1, 5001 x5);
//   5001 火晶 is their raw material.
#pragma once
#include <map>
#include <string>

#include "common/template/data/equip.h"
#include "common/template/data/magicStone.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "support/table_rows.h"

namespace composeTest {

using namespace hubTest;

inline void installComposeTables() {
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    const auto piece = [](int id, int group, const char* name, const char* compose,
                          const char* getten, int limit, int gold) {
        return Json{{"id", id},
                    {"group", group},
                    {"name", name},
                    {"desc", std::string(name) + "的说明"},
                    {"compose", compose},
                    {"icon", std::to_string(100 + id)},
                    {"getten", getten},
                    {"limit", limit},
                    {"composeGold", gold},
                    {"stack", 99}};
    };
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::equip::schema()),
        Json::array({piece(1, 1, "短剑", "501,10;505,6", "509", 0, 100),
                     piece(21, 1, "青铜攻击符", "501,5;505,10", "505", 0, 8000),
                     piece(30, 2, "长枪", "501,1;599,2", "501", 0, 100),
                     piece(40, 2, "铁盾", "501,1", "501", 8, 100),
                     piece(50, 1, "金冠", "501,1", "888", 0, 100),
                     piece(501, 0, "玄风叶", "", "0", 0, 0), piece(505, 0, "赤龙羽", "", "0", 0, 0),
                     piece(509, 0, "铁矿", "501,1", "501", 0, 0)})));
    const auto stone = [](int id, int lv, int cost, const char* name, const char* compose,
                          const char* getten) {
        return Json{{"id", id},        {"group", lv == 0 ? 0 : 3},   {"name", name},
                    {"desc", "石"},    {"compose", compose},         {"cost", cost},
                    {"mp", 3 * lv},    {"icon", std::to_string(id)}, {"lv", lv},
                    {"gold", 50 * lv}, {"getten", getten},           {"limit", "0;0"}};
    };
    registry.add(
        support::tableFromObjects(support::withoutCheck(tmpl::data::magicStone::schema()),
                                  Json::array({stone(10, 1, 5, "火石", "5001,2", "5001"),
                                               stone(11, 2, 5, "火石", "10,1;5001,3", "5001"),
                                               stone(12, 3, 5, "火石", "11,1;5001,5", "5001"),
                                               stone(5001, 0, -1, "火晶", "", "0")})));
}

class ComposeHub : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        installComposeTables();
        openHub();
    }
    static void bag(const std::map<std::int64_t, std::int64_t>& counts) {
        info().setIdCountMap("equipList", counts);
    }
    static void stones(const std::map<std::int64_t, std::int64_t>& counts) {
        data().stoneList = counts;
    }
    // Team id carrying the stones (0 for an empty slot).
    static void teamStones(std::int64_t team, Json list) {
        data().newTeamList[team] = Json{{"stoneList", std::move(list)}};
    }
};

}  // namespace composeTest
