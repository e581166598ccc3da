// Skills and passives of the fighters; see skill.h.
#include "battle/skill.h"

#include <algorithm>
#include <string>

#include "battle/action.h"
#include "battle/buff.h"
#include "battle/core.h"
#include "battle/numerial.h"
#include "battle/random.h"
#include "battle/select.h"
#include "battle/view.h"
#include "common/system/core.h"
#include "common/template/data/battleMonster.h"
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

namespace {

// Installs one passive row for its owner (a fighter, or a goddess when `fighter` is nullptr).
void initCurrectPassive(core::battleField& bf, int64_t passiveId, role::battleRole* fighter,
                        role::goddess* goddess) {
    const templateRow* row = common::template_::gamedata::row("passive", passiveId);
    if (row == nullptr) {
        common::system::core::print("passive " + std::to_string(passiveId) +
                                    " has no row: not installed");
        return;
    }
    const bool isGoddess = fighter == nullptr;
    const int64_t owner = isGoddess ? role::goddessId : fighter->id;
    const int64_t teamId = isGoddess ? goddess->teamId : fighter->teamId;
    role::team& own = teamId == 2 ? bf.team2 : bf.team1;
    role::team& opponents = teamId == 2 ? bf.team1 : bf.team2;
    std::vector<role::passiveInstance>& ownList = isGoddess ? goddess->passive : fighter->passive;
    const tables::passive::placement where =
        tables::passive::placePassive(*row, isGoddess, isGoddess ? 0 : fighter->factions);
    // An element-bound passive works for a goddess only: nothing installed, no buff given.
    if (!isGoddess && row->integer("effectNature") != 0) return;

    role::passiveInstance entry{row, owner, where.tagged, where.element, 1, {}};
    const int64_t targetClass = row->integer("targetClass");
    if (row->text("propName") == "roundBuff") {
        const int64_t element = isGoddess ? row->integer("effectNature") : fighter->factions;
        const auto add = [&](role::team& side, bool byElement) {
            for (int i = 1; i <= role::slotCount; ++i)
                if (const role::battleRole* member = role::slot(side, i))
                    if (!byElement || member->factions == element)
                        entry.roleList.push_back(member->id);
        };
        if (targetClass == 0 && !isGoddess) entry.roleList.push_back(owner);
        if (targetClass == 1) add(own, true);
        if (targetClass == 2) add(own, false);
        if (targetClass == 3) add(opponents, false);
        ownList.push_back(entry);
    } else {
        switch (where.list) {
            case tables::passive::passiveList::battleWide:
                bf.passive.push_back(entry);
                break;
            case tables::passive::passiveList::owner:
                ownList.push_back(entry);
                break;
            case tables::passive::passiveList::team:
                own.passive.push_back(entry);
                break;
            case tables::passive::passiveList::opponents:
                opponents.passive.push_back(entry);
                break;
            case tables::passive::passiveList::none:
                break;
        }
    }
    // The buffs a passive gives when installed; a goddess places none of her own here.
    if (isGoddess) return;
    if (const int64_t second = row->integer("buff2"); second != 0) {
        const auto rate = row->number("rate2");
        const auto give = [&](role::team& side, bool byElement) {
            for (int i = 1; i <= role::slotCount; ++i)
                if (role::battleRole* member = role::slot(side, i))
                    if (!byElement || member->factions == fighter->factions)
                        buff::addBuff(bf, *fighter, *member, second, rate);
        };
        if (targetClass == 0) buff::addBuff(bf, *fighter, *fighter, second, rate);
        if (targetClass == 1) give(own, true);
        if (targetClass == 2) give(own, false);
        if (targetClass == 3) give(opponents, false);
    }
    if (const int64_t first = row->integer("buff1"); first != 0) {
        // Kept as the rules have it: one draw whose value nothing uses.
        random::getRandom(bf.sequence, 1, 100);
        buff::addBuff(bf, *fighter, *fighter, first, row->number("rate1"));
    }
}

}  // namespace

namespace {

// The end of a user skill: the announcement, if it still shows, ends.
void endUserSkill(core::battleField& bf, role::battleRole& role) {
    if (!role.afterSkillAction) return;
    role.afterSkillAction = false;
    view::stopUserSkill(bf.play);
}

// The cast for the chosen targets: the pose before the release, its end, the wait until the
// animation is over, and the release of the recorded targets.
task::Task<void> doSkillAttack(core::battleField& bf, role::battleRole& role,
                               const std::vector<role::battleRole*>& targets,
                               const templateRow& skill, std::optional<conf::Cell> parm) {
    (void)targets;
    (void)parm;
    const std::string sound = skill.text("sound");
    view::preSkillCmd(bf.play, role.id, bf.play.time, role.preSkillTime, 1,
                      skill.integer("skillres"),
                      sound.empty() ? std::nullopt : std::optional<std::string>(sound));
    co_await core::sleepUntil(bf, role, bf.play.time + role.preSkillTime);
    view::endSkillCmd(bf.play, role.id, bf.play.time, role.endSkillTime);
    // No release point has been waited for yet: the rest of the animation is waited here.
    const double waited = 0;
    if (waited < role.endSkillTime)
        co_await core::sleepUntil(bf, role, bf.play.time + role.endSkillTime - waited);
    action::removeAllTarget(bf, role);
}

// No opponent can be aimed at: the caster goes home and waits; the SP stays spent.
task::Task<void> noTarget(core::battleField& bf, role::battleRole& role) {
    if (role.status == conf::ROLE_STATUS::DEAD) co_return;
    co_await action::moveTo(bf, role, role, true);
    role.status = conf::ROLE_STATUS::STAND;
    co_await core::sleepUntil(bf, role, conf::timeMax);
}

}  // namespace

task::Task<void> skillAttack(core::battleField& bf, role::battleRole& role, int64_t skillId,
                             std::optional<conf::Cell> parm) {
    const templateRow* skill = common::template_::gamedata::row("skill", skillId);
    if (skill == nullptr) {
        common::system::core::print("skill " + std::to_string(skillId) + " has no row: no cast");
        co_return;
    }
    const int64_t targetClass = skill->integer("targetClass");
    const bool stays = skill->integer("noMove") != 0;
    std::vector<role::battleRole*> targets;
    switch (targetClass) {
        case -1:
            co_await doSkillAttack(bf, role, targets, *skill, parm);
            co_return;
        case 0:
            targets.push_back(&role);
            break;
        case 1: {
            role::battleRole* target = select::getAttackTarget(bf, role);
            if (target == nullptr) {
                co_await noTarget(bf, role);
                co_return;
            }
            action::addTarget(bf, role, *target);
            if (!stays) co_await action::moveTo(bf, role, *target, true, true);
            targets.push_back(target);
            co_await doSkillAttack(bf, role, targets, *skill, parm);
            endUserSkill(bf, role);
            role.status = conf::ROLE_STATUS::STAND;
            co_return;
        }
        case 2:
        case 3:
            for (role::battleRole* member : select::selfTeamAlive(bf, role))
                if (targetClass == 3 || member->factions == role.factions)
                    targets.push_back(member);
            break;
        case 4: {
            if (skill->text("propName") == "believerSkill") co_return;
            role::battleRole* main = select::getAttackTarget(bf, role);
            if (main == nullptr) {
                co_await noTarget(bf, role);
                co_return;
            }
            targets = select::noPosCanSelectList(bf, role);
            for (role::battleRole* target : targets) action::addTarget(bf, role, *target);
            if (!stays && !role.skillNoMove) co_await action::moveTo(bf, role, *main, true, true);
            break;
        }
        default:
            co_return;
    }
    co_await doSkillAttack(bf, role, targets, *skill, parm);
    endUserSkill(bf, role);
}

int initPassive(core::battleField& bf, role::battleRole& fighter) {
    if (fighter.type == conf::ROLE_TYPE::pve) {
        const templateRow* monster = common::template_::gamedata::row("battleMonster", fighter.tid);
        const auto ids = monster ? tables::battleMonster::passives(*monster) : std::nullopt;
        if (!ids || ids->empty()) return -1;
        for (const int64_t id : *ids) initCurrectPassive(bf, id, &fighter, nullptr);
        return 0;
    }
    for (const int64_t id : fighter.initPassive) initCurrectPassive(bf, id, &fighter, nullptr);
    return 0;
}

void initPassive(core::battleField& bf, role::goddess& goddess) {
    for (const int64_t id : goddess.initPassive) initCurrectPassive(bf, id, nullptr, &goddess);
}

void checkPassive(core::battleField& bf) {
    for (role::team* side : {bf.t1, bf.t2})
        for (int i = 1; i <= role::slotCount; ++i) {
            role::battleRole* fighter = role::slot(*side, i);
            if (fighter == nullptr || fighter->status == conf::ROLE_STATUS::DEAD) continue;
            checkRestoreR(bf, *fighter);
            checkRoundBuff(bf, *fighter);
        }
}

void checkRestoreR(core::battleField& bf, role::battleRole& fighter) {
    const std::optional<double> value = getStackPassivePropNum(bf, fighter, "restoreR");
    if (!value || *value == 0) return;
    const double amount = numerial::getHpMax(bf, fighter) * *value / 100;
    action::reduceHpCmd(bf, fighter, nullptr, -amount);
    view::damageEffect(bf.play, fighter.id, std::nullopt, std::nullopt, 1, -amount);
}

void checkRoundBuff(core::battleField& bf, role::battleRole& fighter) {
    const int64_t round = bf.play.roundNum;
    for (role::passiveInstance& entry : fighter.passive) {
        if (!ofRule(entry, "roundBuff")) continue;
        const double period = getPropNumInt(entry.row->text("propNum")).first;
        if (!(period - 1 + static_cast<double>(entry.lastApplied) < static_cast<double>(round)))
            continue;
        entry.lastApplied = round;
        if (const int64_t first = entry.row->integer("buff1"); first != 0)
            buff::addBuff(bf, fighter, fighter, first, entry.row->number("rate1"));
        if (const int64_t second = entry.row->integer("buff2"); second != 0)
            for (const int64_t id : entry.roleList)
                if (const auto it = bf.roleMap.find(id); it != bf.roleMap.end())
                    buff::addBuff(bf, fighter, *it->second, second, entry.row->number("rate2"));
    }
}

void checkSpAdd(core::battleField& bf, role::battleRole& fighter) {
    const double value = getStackPassivePropNum(bf, fighter, "spRoundAdd", 0);
    if (value > 0) action::changeSp(bf, fighter, value);
}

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
