// The monster turns: the monster phase with its stagger, the battle-start skill check and its two
// unwired siblings, the release of a monster skill at its stage, and the first castable skill of
// the player's side. See battle.h.
#include <optional>

#include "battle/battle.h"
#include "battle/cond.h"
#include "battle/skill.h"
#include "battle/view.h"
#include "common/template/data/skill.h"
#include "common/template/gamedata.h"
#include "common/template/tableHandle.h"

namespace battle::battle {

namespace {

// The tables the rules read rows of, found by name once per load.
common::template_::gamedata::tableHandle skillTable{"skill"};

// The gap between two monsters' due times in a monster phase, seconds.
constexpr double monsterStagger = 0.05;

// Every fighter of side 2 that is not DEAD gets the state and the current time as its due time.
void startSkillCheck(core::battleField& bf, conf::ROLE_STATUS status) {
    for (int i = 1; i <= role::slotCount; ++i) {
        core::battleRole* monster = role::slot(*bf.t2, i);
        if (monster == nullptr || monster->status == conf::ROLE_STATUS::DEAD) continue;
        monster->status = status;
        monster->resumeTime = bf.play.time;
    }
    view::getNextAction(bf.play);
}

}  // namespace

void monsterAction(core::battleField& bf) {
    bf.roundStatus = "monsterAction";
    double due = bf.play.time;
    for (int i = 1; i <= role::slotCount; ++i) {
        core::battleRole* monster = role::slot(*bf.t2, i);
        if (monster == nullptr || monster->status == conf::ROLE_STATUS::DEAD) continue;
        monster->battleHitCnt = 1;
        monster->status = conf::ROLE_STATUS::CAN_ACTION;
        monster->resumeTime = due;
        due += monsterStagger;
    }
    for (int i = 1; i <= role::slotCount; ++i) {
        core::battleRole* monster = role::slot(*bf.t2, i);
        if (monster != nullptr && monster->status != conf::ROLE_STATUS::DEAD)
            checkBuff(bf, *monster);
    }
    view::getNextAction(bf.play);
}

void monsterBeforeBattleAction(core::battleField& bf) {
    startSkillCheck(bf, conf::ROLE_STATUS::BATTLE_START_SKILL);
}
void monsterPerAtkAction(core::battleField& bf) {
    startSkillCheck(bf, conf::ROLE_STATUS::MONSTER_SKILL_CHECK);
}
void monsterAfterSkillAction(core::battleField& bf) {
    startSkillCheck(bf, conf::ROLE_STATUS::AFTER_USER_SKILL);
}

task::Task<bool> monsterSkillStatus(core::battleField& bf, core::battleRole& role, int64_t stage) {
    if (checkCanSkill(bf, role, -1).result != 0) co_return false;
    const role::skillEntry* entry = cond::monsterSkillCond(bf, role, stage);
    if (entry == nullptr) co_return false;
    co_await monsterSkill(bf, role, entry->id);
    co_return true;
}

task::Task<void> monsterSkill(core::battleField& bf, core::battleRole& role, int64_t skillId) {
    const common::template_::templateRow* row = skillTable.row(skillId);
    view::skillNameEffect(
        bf.play, role.id,
        row ? common::template_::data::skill::castFieldsOf(*row).name : std::string());
    co_await skill::skillAttack(bf, role, skillId, std::nullopt);
}

std::optional<userSkill> checkUserSkill(const core::battleField& bf) {
    for (int i = 1; i <= role::slotCount; ++i) {
        const core::battleRole* fighter = role::slot(*bf.t1, i);
        if (fighter == nullptr || fighter->skillList.empty()) continue;
        const canSkill check = checkCanSkill(bf, *fighter, fighter->skillList.front().id);
        if (check.result > 0) return userSkill{fighter->id, check.result};
    }
    return std::nullopt;
}

}  // namespace battle::battle
