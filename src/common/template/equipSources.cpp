/*
 * Turns the drop data round, from points with monsters and monsters with drops to equipment that
 * lists its points. It empties the lists, gathers the drops of each monster once, then walks the
 * points and appends their ids to the equipment rows in place. The emptying has to come first,
 * since the append reads the list already in the row.
 */
#include "common/template/equipSources.h"

#include <map>
#include <set>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/battleMonster.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/gametemplate.h"

namespace common::template_::equipSources {

namespace point = data::battlePoint;

namespace {

void giveEmptyLists(Table* table) {
    if (!table) return;
    table->addField("pointList");
    // Overwrites whatever an earlier run left, so a repeated run does not add the points twice.
    for (auto& [id, row] : table->data) row.set("pointList", Json::array());
}

}  // namespace

void initEquipAndMagicStoneForBattlePoint() {
    data::gametemplate::Registry& tables = data::gametemplate::gameTemplate();
    Table* equip = tables.find("equip");
    giveEmptyLists(equip);
    giveEmptyLists(tables.find("magicStone"));
    const Table* monsters = tables["battleMonster"];
    const Table* points = tables["battlePoint"];
    // The lists are emptied before this exit, so the rows carry the field even when a table for
    // the walk is absent.
    if (!equip || !monsters || !points) return;

    std::map<int64_t, std::vector<int64_t>> dropsOf;  // monster id to its equipment ids
    for (const auto& [id, monster] : monsters->data) {
        dropsOf[id] = data::battleMonster::equipIds(monster);
    }

    for (const auto& [pointId, row] : points->data) {
        std::string why;
        const auto waves = point::decodeMonsterList(row.text("monsterList"), &why);
        // Runs only when the first list decoded, so `why` belongs to the field that the message
        // names.
        const auto groups =
            waves ? point::decodeBossList(row.text("bossList"), &why) : std::nullopt;
        if (!waves || !groups) {
            common::system::core::print("battlePoint " + std::to_string(pointId) +
                                        (waves ? " bossList: " : " monsterList: ") + why);
            continue;
        }
        std::vector<int64_t> visited;
        for (const point::monsterEntry& entry : *waves) visited.push_back(entry.tid);
        for (const point::bossGroup& group : *groups) {
            for (const point::monsterEntry& entry : group.monsters) visited.push_back(entry.tid);
        }
        // Starts anew for each point: two monsters that drop the same equipment there add the
        // point once, while another point can still add itself.
        std::set<int64_t> recorded;
        for (const int64_t monsterId : visited) {
            const auto drops = dropsOf.find(monsterId);
            if (drops == dropsOf.end()) continue;  // the cross-reference check reports it
            for (const int64_t equipId : drops->second) {
                if (!recorded.insert(equipId).second) continue;
                templateRow* target = equip->find(equipId);
                if (!target) continue;
                Json list = *target->get("pointList");
                list.push_back(pointId);
                target->set("pointList", std::move(list));
            }
        }
    }
}

}  // namespace common::template_::equipSources
