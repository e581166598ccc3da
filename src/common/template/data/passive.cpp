/*
 * Decides where a fighter's passive is installed, whom an installed entry reaches and what several
 * passives of one property add up to. `placePassive` yields the list and the element tag, and
 * `reaches` later reads the same tag from the installed entry. Values are merged by `rowStack`,
 * with the way chosen here from the first row's type.
 */
#include "common/template/data/passive.h"

#include <algorithm>
#include <utility>

#include "common/template/listtext.h"
#include "common/template/rowStack.h"

namespace common::template_::data::passive {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"passive",
                              {{"id", integer},
                               {"name", text},
                               {"group", integer},
                               {"effectNature", integer},
                               {"type", integer},
                               {"level", integer},
                               {"description", text},
                               {"targetClass", integer},
                               {"propName", text},
                               {"propNum", text},
                               {"buff1", integer},
                               {"rate1", integer},
                               {"buff2", integer},
                               {"rate2", integer},
                               {"effects", text},
                               {"sound", text},
                               {"remark", text}}};
    return table;
}

placement placePassive(const templateRow& passive, bool ownerIsGoddess, int64_t ownerElement) {
    placement where;
    const ruleFields& fields = passive.rule();
    const int64_t nature = fields.effectNature;
    // Returns before `buff1` is looked at, so an element-bound passive on an ordinary fighter
    // installs nothing and puts no buff on either.
    if (nature != 0 && !ownerIsGoddess) return where;
    const int64_t targetClass = fields.targetClass;
    where.putsBuff1 = !ownerIsGoddess && fields.buff1 != 0;
    // Tested before the target class, which would otherwise send the passive elsewhere. The
    // `buff1` decision above still stands for it.
    if (fields.propName == "roundBuff") {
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
        // An ordinary owner gets here only with nature 0, so its own element is the tag. A
        // goddess's passive with nature 3 is tagged 3, whatever element she has.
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
    // A tag of element 0 reaches everyone, which is how a goddess's class-1 passive with nature 0
    // serves the whole team.
    if (!entry.tagged || entry.element == 0) return true;
    return entry.element == fighterElement;
}

// The first row's type governs even when later rows carry another, so the order of the list
// matters.
std::optional<double> combine(const std::vector<const templateRow*>& passivesOfProperty) {
    // A list with null rows is read without them; the lists the battle collects have none, and
    // are read where they are, without a copy.
    for (const templateRow* row : passivesOfProperty)
        if (row == nullptr) return combine(rowStack::present(passivesOfProperty));
    const std::vector<const templateRow*>& rows = passivesOfProperty;
    // Must come before `front()`, which has no row to give on an empty list; a list of nothing but
    // nulls also ends here.
    if (rows.empty()) return std::nullopt;
    return rowStack::combine(wayOf(rows.front()->rule().type), rows);
}

// Other types map to `none` instead of falling back to one of the three ways.
rowStack::way wayOf(int64_t type) {
    if (type == 0) return rowStack::way::highestLevel;
    if (type == 1) return rowStack::way::sum;
    if (type == 2) return rowStack::way::compounded;
    return rowStack::way::none;
}

std::optional<std::pair<double, double>> decodePair(std::string_view propNum) {
    const std::optional<std::vector<double>> values = listtext::numbers(propNum, ';');
    // "40;15" gives 40 and 15, while "40" or "40;15;5" gives nothing.
    if (!values || values->size() != 2) return std::nullopt;
    return std::make_pair((*values)[0], (*values)[1]);
}

std::vector<int64_t> decodeKinds(std::string_view propNum) {
    return listtext::wholePieces(propNum, ',');
}

}  // namespace common::template_::data::passive
