#include "common/template/data/passive.h"

#include <algorithm>
#include <cmath>

#include "common/template/listtext.h"

namespace common::template_::data::passive {

const Schema& schema() {
    static const Schema table{
        "passive",
        {"id", "name", "group", "effectNature", "type", "level", "description", "targetClass",
         "propName", "propNum", "buff1", "rate1", "buff2", "rate2", "effects", "sound", "remark"}};
    return table;
}

placement placePassive(const templateRow& passive, bool ownerIsGoddess, int64_t ownerElement) {
    placement where;
    const int64_t nature = passive.integer("effectNature");
    if (nature != 0 && !ownerIsGoddess) return where;
    const int64_t targetClass = passive.integer("targetClass");
    where.putsBuff1 = !ownerIsGoddess && passive.integer("buff1") != 0;
    if (passive.text("propName") == "roundBuff") {
        where.list = passiveList::owner;
        return where;
    }
    switch (targetClass) {
        case classBattleWide:
            where.list = passiveList::battleWide;
            break;
        case classOwner:
            where.list = ownerIsGoddess ? passiveList::none : passiveList::owner;
            break;
        case classTeamOfElement:
            where.list = passiveList::team;
            where.tagged = true;
            where.element = ownerIsGoddess ? nature : ownerElement;
            break;
        case classTeam:
            where.list = passiveList::team;
            break;
        case classOpponents:
            where.list = passiveList::opponents;
            break;
        default:
            where.list = passiveList::none;
            break;
    }
    return where;
}

bool reaches(const passiveInstance& entry, int64_t fighterElement) {
    if (!entry.tagged || entry.element == 0) return true;
    return entry.element == fighterElement;
}

std::optional<double> combine(const std::vector<const templateRow*>& passivesOfProperty) {
    std::vector<const templateRow*> rows;
    for (const templateRow* row : passivesOfProperty) {
        if (row) rows.push_back(row);
    }
    if (rows.empty()) return std::nullopt;
    const int64_t type = rows.front()->integer("type");
    if (type == 0) {
        const templateRow* best = rows.front();
        for (const templateRow* row : rows) {
            if (row->integer("level") > best->integer("level")) best = row;
        }
        return best->number("propNum");
    }
    if (type == 1) {
        double sum = 0;
        for (const templateRow* row : rows) sum += row->number("propNum");
        return sum;
    }
    if (type == 2) {
        std::stable_sort(rows.begin(), rows.end(), [](const templateRow* a, const templateRow* b) {
            const double va = a->number("propNum");
            const double vb = b->number("propNum");
            if (va != vb) return va > vb;
            return a->id() > b->id();
        });
        // As for buffs: (100 + v) / 100 keeps whole percentages exact on every machine.
        double result = rows.front()->number("propNum");
        for (std::size_t i = 1; i < rows.size(); ++i) {
            result = result * (100 + rows[i]->number("propNum")) / 100;
        }
        return std::floor(result);
    }
    return std::nullopt;
}

std::optional<std::pair<double, double>> decodePair(std::string_view propNum) {
    const std::optional<std::vector<double>> values = listtext::numbers(propNum, ';');
    if (!values || values->size() != 2) return std::nullopt;
    return std::make_pair((*values)[0], (*values)[1]);
}

std::vector<int64_t> decodeKinds(std::string_view propNum) {
    std::vector<int64_t> kinds;
    for (const std::string& piece : listtext::split(propNum, ',')) {
        if (const std::optional<int64_t> kind = listtext::toWhole(piece)) kinds.push_back(*kind);
    }
    return kinds;
}

}  // namespace common::template_::data::passive
