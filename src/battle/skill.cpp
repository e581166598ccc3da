// Skills and passives of the fighters; see skill.h.
#include "battle/skill.h"

#include <algorithm>
#include <string>

#include "battle/buff.h"
#include "battle/core.h"
#include "battle/random.h"
#include "battle/select.h"
#include "battle/view.h"
#include "common/template/data/passive.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace battle::skill {

namespace {

namespace tables = common::template_::data;

bool ofRule(const role::passiveInstance& entry, std::string_view propName) {
    return entry.row != nullptr && entry.row->text("propName") == propName;
}

// The entries of a side's or the battle's list whose source stands.
rowList standing(const core::battleField& bf, const std::vector<role::passiveInstance>& list,
                 std::string_view propName) {
    rowList rows;
    for (const role::passiveInstance& entry : list)
        if (ofRule(entry, propName) && !isDeadSource(bf, entry.owner)) rows.push_back(entry.row);
    return rows;
}

std::optional<double> combined(const rowList& rows) {
    if (rows.empty()) return std::nullopt;
    return tables::passive::combine(rows);
}

}  // namespace

void initPassive(core::battleField&, role::battleRole&) {}
void initPassive(core::battleField&, role::goddess&) {}

bool isDeadSource(const core::battleField& bf, int64_t ownerId) {
    if (ownerId == role::goddessId) return false;
    const auto it = bf.roleMap.find(ownerId);
    if (it == bf.roleMap.end()) return true;
    return it->second->status == conf::ROLE_STATUS::PREDEAD ||
           it->second->status == conf::ROLE_STATUS::DEAD;
}

rowList getPassiveList(const core::battleField& bf, const role::battleRole& fighter,
                       std::string_view propName) {
    rowList rows;
    for (const role::passiveInstance& entry : fighter.passive)
        if (ofRule(entry, propName)) rows.push_back(entry.row);
    for (const role::passiveInstance& entry : select::selfTeam(bf, fighter).passive)
        if (ofRule(entry, propName) && tables::passive::reaches(entry, fighter.factions) &&
            !isDeadSource(bf, entry.owner))
            rows.push_back(entry.row);
    return rows;
}

rowList getPassiveThenBuffList(const core::battleField& bf, const role::battleRole& role,
                               std::string_view propName) {
    rowList rows = getPassiveList(bf, role, propName);
    const rowList buffs = buff::getBuffList(bf, role.buff, propName);
    rows.insert(rows.end(), buffs.begin(), buffs.end());
    return rows;
}

std::optional<double> getStackPassivePropNum(const core::battleField& bf,
                                             const role::battleRole& role,
                                             std::string_view propName) {
    return combined(getPassiveList(bf, role, propName));
}

double getStackPassivePropNum(const core::battleField& bf, const role::battleRole& role,
                              std::string_view propName, double fallback) {
    return getStackPassivePropNum(bf, role, propName).value_or(fallback);
}

int64_t checkHasPassiveSkill(const core::battleField& bf, const role::battleRole& role,
                             std::string_view propName) {
    const rowList rows = getPassiveList(bf, role, propName);
    return rows.empty() ? 0 : rows.front()->id();
}

double getTeamLinkPassivePropNum(const core::battleField& bf, const role::team& side,
                                 std::string_view propName, double fallback) {
    return combined(standing(bf, side.passive, propName)).value_or(fallback);
}

rowList getLinkPassiveSkillList(const core::battleField& bf, std::string_view propName) {
    return standing(bf, bf.passive, propName);
}

double getLinkPassivePropNum(const core::battleField& bf, std::string_view propName,
                             double fallback) {
    return combined(getLinkPassiveSkillList(bf, propName)).value_or(fallback);
}

double getBuffPassiveAdd(const core::battleField& bf, const role::battleRole& role,
                         std::string_view propName, double fallback) {
    return getStackPassivePropNum(bf, role, propName, fallback) +
           buff::getStackBuffPropNum(bf, role.buff, propName, fallback);
}

double getBuffPassiveMin(const core::battleField& bf, const role::battleRole& role,
                         std::string_view propName, double fallback) {
    const std::optional<double> passive = getStackPassivePropNum(bf, role, propName);
    const std::optional<double> buff = buff::getStackBuffPropNum(bf, role.buff, propName);
    if (passive && buff) return std::min(*passive, *buff);
    if (passive) return *passive;
    if (buff) return *buff;
    return fallback;
}

double getBuffPassiveMax(const core::battleField& bf, const role::battleRole& role,
                         std::string_view propName, double fallback) {
    return std::max(getStackPassivePropNum(bf, role, propName, fallback),
                    buff::getStackBuffPropNum(bf, role.buff, propName, fallback));
}

bool getBuffPassiveRandomResult(core::battleField& bf, const role::battleRole& role,
                                std::string_view propName) {
    const double passive = getStackPassivePropNum(bf, role, propName, 0);
    const double buff = buff::getStackBuffPropNum(bf, role.buff, propName, 0);
    if (passive > 0 && static_cast<double>(random::getRandom(bf.sequence, 1, 100)) < passive)
        return true;
    if (buff > 0 && static_cast<double>(random::getRandom(bf.sequence, 1, 100)) < buff) return true;
    return false;
}

double getCombPassivePropNum(const rowList& rows, double fallback) {
    return combined(rows).value_or(fallback);
}

propNumValue getPropNumInt(std::string_view propNum) {
    namespace listtext = common::template_::listtext;
    propNumValue result;
    const std::vector<std::string> parts = listtext::split(propNum, ';');
    if (!parts.empty()) result.first = listtext::toNumber(parts[0]).value_or(0);
    if (parts.size() >= 2) result.second = listtext::toNumber(parts[1]);
    return result;
}

propNumValue getPassivePropNumInt(int64_t passiveId) {
    const templateRow* row = common::template_::gamedata::row("passive", passiveId);
    return row ? getPropNumInt(row->text("propNum")) : propNumValue{};
}

bool canDodge(core::battleField& bf, conf::ATTACK_TYPE attackType, const role::battleRole& attacker,
              const role::battleRole& hurter) {
    const bool normal = attackType == conf::ATTACK_TYPE::normal;
    if (checkHasPassiveSkill(bf, attacker, normal ? "accurate" : "focused") != 0) return false;
    if (!getBuffPassiveRandomResult(bf, hurter, normal ? "dodge" : "skillDodge")) return false;
    view::dodgeCmd(bf.play, hurter.id, bf.play.time);
    return true;
}

void removePassivesOf(core::battleField& bf, int64_t ownerId, passiveScope scope) {
    const auto drop = [ownerId](std::vector<role::passiveInstance>& list) {
        std::erase_if(list,
                      [ownerId](const role::passiveInstance& e) { return e.owner == ownerId; });
    };
    drop(bf.team1.passive);
    drop(bf.team2.passive);
    if (scope == passiveScope::teams) return;
    drop(bf.passive);
    for (role::team* side : {&bf.team1, &bf.team2})
        for (int i = 1; i <= role::slotCount; ++i)
            if (role::battleRole* fighter = role::slot(*side, i)) drop(fighter->passive);
}

}  // namespace battle::skill
