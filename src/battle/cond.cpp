// The conditions of the battle rules; see cond.h.
#include "battle/cond.h"

#include "battle/core.h"
#include "battle/numerial.h"
#include "battle/random.h"
#include "battle/select.h"
#include "common/template/data/battleMonster.h"
#include "common/template/data/buff.h"

namespace battle::cond {

namespace {

namespace tables = common::template_::data;

// Evaluates one condition code against the battle and uses the answer to end buffs and to choose
// monster skills. Both callers hand normalCond a condBody that points at their own remembered
// attack count, and only a buff adds a round of placement. Asking is not free of effects: a random
// condition takes a draw from bf.sequence, and an attack-count condition that holds rewrites the
// remembered count, so repeating or reordering calls changes the battle. checkRemoveRound works
// from the same buff conditions by arithmetic alone and changes nothing.
int standing(const role::team& side) {
    int count = 0;
    for (int i = 1; i <= role::slotCount; ++i)
        if (const role::battleRole* member = role::slot(side, i))
            if (member->status != conf::ROLE_STATUS::PREDEAD &&
                member->status != conf::ROLE_STATUS::DEAD)
                ++count;
    return count;
}

}  // namespace

bool normalCond(core::battleField& bf, const role::battleRole* role, condBody body,
                int64_t condType, const std::vector<double>& condParms) {
    if (condParms.empty()) return false;
    // Only the first parameter is read; any further ones are ignored.
    const double p = condParms[0];
    switch (condType) {
        case conf::COND_TYPE::buff_round:
            // With p 2, a buff placed in round 3 holds from round 5 on (2 + 3 <= 5) and stays true
            // in later rounds.
            return body.startRound && p + static_cast<double>(*body.startRound) <=
                                          static_cast<double>(bf.play.roundNum);
        case conf::COND_TYPE::random:
            // The comparison is strict: with p 30, draws 1 to 29 hold and 30 does not.
            return static_cast<double>(random::getRandom(bf.sequence, 1, 100)) < p;
        case conf::COND_TYPE::blood_less: {
            if (role == nullptr) return false;
            const double maximum = numerial::getHpMax(bf, *role);
            // The test on the maximum comes first so that a zero maximum never reaches the
            // division.
            return maximum > 0 && role->hp / maximum * 100 < p;
        }
        case conf::COND_TYPE::self_team_less:
            // Strictly fewer: p 3 holds with two or fewer standing, while the opposing side's test
            // below already holds at three.
            return role != nullptr && standing(select::selfTeam(bf, *role)) < p;
        case conf::COND_TYPE::oppo_team_more:
            return role != nullptr && standing(select::oppositeTeam(bf, *role)) >= p;
        case conf::atkTime: {
            if (role == nullptr || body.lastNormalReleaseTime == nullptr) return false;
            // The count is stored only when the condition holds, so it repeats every p attacks:
            // with p 3 and 4 remembered, it holds at 7, stores 7 and next holds at 10. Storing on
            // a failed test would restart the wait each time.
            if (static_cast<double>(role->normalReleaseTime - *body.lastNormalReleaseTime) < p)
                return false;
            *body.lastNormalReleaseTime = role->normalReleaseTime;
            return true;
        }
        default:
            return false;
    }
}

bool buffRemoveCond(core::battleField& bf, const role::battleRole* role, role::buffInstance& buff) {
    if (buff.row == nullptr) return false;
    const auto& conds = tables::buff::heldFieldsOf(*buff.row).removeConds;
    if (!conds) return false;
    // Returning at the first success also leaves the later conditions untouched: they draw nothing
    // and keep their remembered attack counts.
    for (const tables::buff::removeCond& c : *conds)
        if (normalCond(bf, role, {buff.startRound, &buff.lastNormalReleaseTime}, c.code, c.params))
            return true;
    return false;
}

std::optional<int64_t> checkRemoveRound(const core::battleField& bf,
                                        const role::buffInstance& buff) {
    if (buff.row == nullptr) return std::nullopt;
    const auto& conds = tables::buff::heldFieldsOf(*buff.row).removeConds;
    if (!conds) return std::nullopt;
    for (const tables::buff::removeCond& c : *conds)
        if (c.code == conf::COND_TYPE::buff_round && !c.params.empty())
            return static_cast<int64_t>(c.params[0]) + buff.startRound - bf.play.roundNum;
    return std::nullopt;
}

role::skillEntry* monsterSkillCond(core::battleField& bf, role::battleRole& monster,
                                   int64_t stage) {
    for (role::skillEntry& entry : monster.skillList) {
        // Stage and limit are tested before the condition, so an entry that is used up or belongs
        // to another stage takes no draw.
        if (entry.release != stage || entry.releaseCnt >= entry.limit) continue;
        // A skill entry has no round of placement: its round condition never holds.
        if (!normalCond(bf, &monster, {std::nullopt, &entry.lastNormalReleaseTime}, entry.condType,
                        entry.parms))
            continue;
        ++entry.releaseCnt;
        // The pointer leads into the monster's own skillList, so changes the caller makes through
        // it stay with the monster.
        return &entry;
    }
    return nullptr;
}

}  // namespace battle::cond
