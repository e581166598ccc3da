// Target selection and the team questions; see select.h.
#include "battle/select.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "battle/buff.h"
#include "battle/core.h"
#include "battle/numerial.h"
#include "battle/random.h"
#include "battle/skill.h"

namespace battle::select {

namespace {

// Numbered once when the program starts: every choice of a target asks for it.
const common::template_::ruleKey hpRateNoAim = common::template_::ruleKeyOf("hpRateNoAim");

// The fighter's HP in whole percent is below one of its hpRateNoAim values: its passives', or,
// when none of those protects it, its buffs' (a passive of 30 and a buff of 50 protect at 40 %).
bool isProtected(core::battleField& bf, const role::battleRole& target) {
    // A fighter without the rule is not protected, whatever its share of its HP: the lists it
    // reads are looked through for the rule's number alone (every choice of a target asks it of
    // every opponent, and nearly none holds it); what its maximum HP reads is found only after.
    // Plain walks: the lists are short and mostly empty, where std::any_of's unrolled search
    // costs more than it saves.
    const auto ofRule = [](const common::template_::templateRow* row) {
        return row != nullptr && row->ruleIs(hpRateNoAim);
    };
    const auto inPassives = [&](const std::vector<role::passiveInstance>& list) {
        for (const role::passiveInstance& entry : list)
            if (ofRule(entry.row)) return true;
        return false;
    };
    const auto inBuffs = [&](const role::buffSlots& slots) {
        for (const std::optional<role::buffInstance>& slot : slots)
            if (slot && ofRule(slot->row)) return true;
        return false;
    };
    const bool ruleHeld = inPassives(target.passive) ||
                          inPassives(selfTeam(bf, target).passive) || inBuffs(target.buff);
    if (!ruleHeld) return false;
    const numerial::heldRules held = numerial::hitRulesHeld(bf, target);
    const double percent =
        std::floor(numerial::getHpPercent(target, numerial::getHpMax(bf, target, held)) * 100);
    const auto protects = [&](const skill::rowList& rows) {
        for (const common::template_::templateRow* row : rows)
            if (percent < skill::getPropNumInt(*row).first) return true;
        return false;
    };
    return protects(skill::getPassiveList(bf, target, hpRateNoAim)) ||
           protects(buff::getBuffList(bf, target.buff, hpRateNoAim));
}

// The opponents that can be aimed at, in slot order, into a list of the slot count: a fighter
// chooses its target at every attack, and a fixed list needs no allocation.
struct candidates {
    std::array<selectEntry, role::slotCount> entries{};
    std::size_t count = 0;

    std::span<const selectEntry> view() const { return {entries.data(), count}; }
};

candidates canSelect(core::battleField& bf, const role::battleRole& fighter) {
    candidates found;
    role::team& opponents = oppositeTeam(bf, fighter);
    std::size_t protectedCount = 0;
    for (int i = 1; i <= role::slotCount; ++i) {
        role::battleRole* target = role::slot(opponents, i);
        if (target == nullptr || !stands(*target)) continue;
        const bool guarded = isProtected(bf, *target);
        if (guarded) ++protectedCount;
        found.entries[found.count++] = {target, i, guarded};
    }
    // The protection holds only while someone unprotected can be aimed at instead.
    if (protectedCount > 0 && protectedCount < found.count) {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < found.count; ++k)
            if (!found.entries[k].noAnim) found.entries[kept++] = found.entries[k];
        found.count = kept;
    }
    return found;
}

// selectBestOppo of a list that is not empty.
int bestOf(const core::battleField& bf, std::span<const selectEntry> list) {
    double bound = 1000000;
    int best = list.front().i;
    for (const selectEntry& entry : list) {
        const double hp = numerial::getBattleHp(bf, *entry.role);
        if (hp < bound) {
            bound = hp;
            best = entry.i;
        }
    }
    return best;
}

// selectBestOppo over the entries `pick` takes, read in place; 0 (no slot) when it takes none.
template <class Pick>
int bestPicked(const core::battleField& bf, std::span<const selectEntry> list, Pick pick) {
    double bound = 1000000;
    int best = 0;
    for (const selectEntry& entry : list) {
        if (!pick(*entry.role)) continue;
        if (best == 0) best = entry.i;
        const double hp = numerial::getBattleHp(bf, *entry.role);
        if (hp < bound) {
            bound = hp;
            best = entry.i;
        }
    }
    return best;
}

}  // namespace

bool stands(const role::battleRole& fighter) {
    return fighter.status != conf::ROLE_STATUS::PREDEAD &&
           fighter.status != conf::ROLE_STATUS::DEAD;
}

role::team& selfTeam(core::battleField& bf, const role::battleRole& fighter) {
    return core::ownSide(bf, fighter);
}
const role::team& selfTeam(const core::battleField& bf, const role::battleRole& fighter) {
    return core::ownSide(bf, fighter);
}
role::team& oppositeTeam(core::battleField& bf, const role::battleRole& fighter) {
    return fighter.teamId == 1 ? bf.team2 : bf.team1;
}
const role::team& oppositeTeam(const core::battleField& bf, const role::battleRole& fighter) {
    return fighter.teamId == 1 ? bf.team2 : bf.team1;
}

namespace {
std::vector<role::battleRole*> aliveOf(role::team& side) {
    std::vector<role::battleRole*> alive;
    for (int i = 1; i <= role::slotCount; ++i)
        if (role::battleRole* fighter = role::slot(side, i); fighter && stands(*fighter))
            alive.push_back(fighter);
    return alive;
}
}  // namespace

std::vector<role::battleRole*> selfTeamAlive(core::battleField& bf,
                                             const role::battleRole& fighter) {
    return aliveOf(selfTeam(bf, fighter));
}

std::vector<role::battleRole*> oppositeTeamAlive(core::battleField& bf,
                                                 const role::battleRole& fighter) {
    return aliveOf(oppositeTeam(bf, fighter));
}

int selfTeamAliveNum(const core::battleField& bf, const role::battleRole& fighter) {
    int count = 0;
    const role::team& side = selfTeam(bf, fighter);
    for (int i = 1; i <= role::slotCount; ++i)
        if (const role::battleRole* member = role::slot(side, i); member && stands(*member))
            ++count;
    return count;
}

std::vector<selectEntry> getCanSelectList(core::battleField& bf, const role::battleRole& fighter) {
    const candidates found = canSelect(bf, fighter);
    const std::span<const selectEntry> list = found.view();
    return {list.begin(), list.end()};
}

std::vector<role::battleRole*> noPosCanSelectList(core::battleField& bf,
                                                  const role::battleRole& fighter) {
    const candidates found = canSelect(bf, fighter);
    std::vector<role::battleRole*> roles;
    roles.reserve(found.count);
    for (const selectEntry& entry : found.view()) roles.push_back(entry.role);
    return roles;
}

int selectBestOppo(const core::battleField& bf, const std::vector<selectEntry>& candidates) {
    return candidates.empty() ? -1 : bestOf(bf, candidates);
}

int getTarRestrain(core::battleField& bf, const role::battleRole& fighter, int64_t chosen) {
    const candidates found = canSelect(bf, fighter);
    const std::span<const selectEntry> list = found.view();
    if (list.empty()) return -1;
    if (chosen != 0)
        for (const selectEntry& entry : list)
            if (entry.role->id == chosen) return entry.i;
    if (fighter.type == conf::ROLE_TYPE::player) {
        const std::optional<int> beaten = conf::ADD(fighter.factions);
        if (const int best = bestPicked(bf, list, [&](const role::battleRole& target) {
                return beaten && target.factions == *beaten;
            }))
            return best;
        if (const int best = bestPicked(bf, list, [&](const role::battleRole& target) {
                return conf::ADD(target.factions) != std::optional<int>(fighter.factions);
            }))
            return best;
        return bestOf(bf, list);
    }
    // Kept as the rules have it: n + 1 values for n opponents, so the last is drawn twice as
    // often as each other one.
    const auto n = static_cast<int64_t>(list.size());
    const int64_t r = std::min(random::getRandom(bf.sequence, 1, n + 1), n);
    return list[static_cast<size_t>(r - 1)].i;
}

role::battleRole* getAttackTarget(core::battleField& bf, const role::battleRole& fighter) {
    const int key = getTarRestrain(bf, fighter, selfTeam(bf, fighter).attackTarget);
    return key < 1 ? nullptr : role::slot(oppositeTeam(bf, fighter), key);
}

int getNatureNum(const core::battleField& bf, const role::battleRole& fighter) {
    // A side holds a few fighters: their distinct elements are counted in place.
    std::array<int, role::slotCount> elements{};
    int count = 0;
    const role::team& side = selfTeam(bf, fighter);
    for (int i = 1; i <= role::slotCount; ++i)
        if (const role::battleRole* member = role::slot(side, i); member && stands(*member))
            if (std::find(elements.begin(), elements.begin() + count, member->factions) ==
                elements.begin() + count)
                elements[static_cast<size_t>(count++)] = member->factions;
    return count;
}

role::battleRole* getLeader(core::battleField&, role::team& side) {
    if (role::battleRole* leader = role::slot(side, static_cast<int>(side.teamLeaderId)))
        return leader;
    for (int i = 1; i <= role::slotCount; ++i)
        if (role::battleRole* first = role::slot(side, i)) {
            side.teamLeaderId = i;
            return first;
        }
    return nullptr;
}

int getFirstAliveRole(const role::team& side) {
    for (int i = 1; i <= role::slotCount; ++i)
        if (const role::battleRole* member = role::slot(side, i); member && stands(*member))
            return i;
    return -1;
}

role::battleRole* selRoleById(core::battleField& bf, const role::battleRole& fighter, int64_t id) {
    for (role::team* side : {&selfTeam(bf, fighter), &oppositeTeam(bf, fighter)})
        for (int i = 1; i <= role::slotCount; ++i)
            if (role::battleRole* member = role::slot(*side, i); member && member->id == id)
                return member;
    return nullptr;
}

}  // namespace battle::select
