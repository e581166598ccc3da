// The conditions of the battle rules; see cond.h.
#include "battle/cond.h"

#include "battle/core.h"
#include "battle/numerial.h"
#include "battle/random.h"
#include "battle/select.h"
#include "common/template/data/battleMonster.h"

namespace battle::cond {

namespace tables = common::template_::data;

role::skillEntry* monsterSkillCond(core::battleField& bf, role::battleRole& monster,
                                   int64_t stage) {
    for (role::skillEntry& entry : monster.skillList) {
        const tables::battleMonster::skillEntry rule{entry.id,       entry.limit, entry.release,
                                                     entry.condType, entry.parms, entry.releaseCnt};
        if (!tables::battleMonster::eligible(rule, stage)) continue;
        tables::battleMonster::conditionInputs inputs;
        if (entry.condType == tables::battleMonster::condChance && !entry.parms.empty())
            inputs.draw = random::getRandom(bf.sequence, 1, 100);
        if (entry.condType == tables::battleMonster::condLowHp) {
            // A fighter without a maximum has no share of HP to compare.
            if (numerial::getHpMax(bf, monster) <= 0) continue;
            inputs.hpPercent = numerial::getHpPercent(bf, monster) * 100;
        }
        inputs.livingAllies = select::selfTeamAliveNum(bf, monster);
        if (!tables::battleMonster::conditionHolds(rule, inputs)) continue;
        ++entry.releaseCnt;
        return &entry;
    }
    return nullptr;
}

}  // namespace battle::cond
