// The conditions of the battle rules: when a buff ends and when a monster casts one of its
// skills. One evaluator serves both: a condition code with its parameter, read against the
// holder, the battle's round and draws. Owns no state; what a condition remembers (the attack
// count at which `atkTime` last held) lives on the buff or the skill entry. Called by the buffs'
// per-round check and by the monster turns.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/role.h"

namespace battle::core {
struct battleField;
}

namespace battle::cond {

// What a condition reads of the buff or skill entry it belongs to.
struct condBody {
    std::optional<int64_t> startRound;  // a buff's round of placement; a skill entry has none
    int64_t* lastNormalReleaseTime = nullptr;
};

// One condition for the fighter (nullptr: a side or the battle holds the buff). A condition
// without its parameter, of an unknown code, or asking about a fighter it does not have, never
// holds and draws nothing; only `random` draws (1 to 100).
bool normalCond(core::battleField& bf, const role::battleRole* role, condBody body,
                int64_t condType, const std::vector<double>& condParms);

// Whether the buff ends: its conditions in order, stopping at the first that holds.
bool buffRemoveCond(core::battleField& bf, const role::battleRole* role, role::buffInstance& buff);
// The rounds left by the buff's first round condition; nothing without one. Draws nothing.
std::optional<int64_t> checkRemoveRound(const core::battleField& bf,
                                        const role::buffInstance& buff);

// The first entry of the monster's skill list, in list order, offered at `stage` (its release
// count below its limit) whose condition holds; its release count grows by 1. Nothing when no
// entry holds.
role::skillEntry* monsterSkillCond(core::battleField& bf, role::battleRole& monster, int64_t stage);

}  // namespace battle::cond
