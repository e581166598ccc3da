// A fighter's state changes during a battle: HP with everything a hit or a heal sets off (gauge,
// gold, star counters, the after-hit passives), SP, a side's burst gauge, the walk to and from a
// target, who is hitting whom, death with its revival chance, the clean-up and drops after it,
// the decision of victory or defeat, life steal applied, and the damage of the board's no-move
// burst. Every draw is on the battle's sequence in the order given here. Owns no state; driven
// by the attacks, skills, links, buffs and round logic.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/numerial.h"
#include "battle/role.h"
#include "battle/swapLogic.h"
#include "battle/task.h"

namespace battle::core {
struct battleField;
}

namespace battle::action {

// The per-hit cap of a damage.
inline constexpr double hitCap = 99999;
// The HP share a revival at death restores.
inline constexpr double revivalShare = 0.15;
// The short step of a fighter at its casting position that then strikes normally.
inline constexpr double shortStep = 0.1;

bool checkDead(const core::battleField& bf, const role::battleRole& fighter);
// False for a goddess; true for an id no longer in the battle or a PREDEAD or DEAD fighter.
bool checkRoleDead(const core::battleField& bf, int64_t roleId);

// Changes the fighter's HP by `minus` per hit, `time` equal hits: positive is damage, zero or
// below a heal. `attacker` deals the damage, or nullptr (buffs, area effects, heals).
void reduceHpCmd(core::battleField& bf, role::battleRole& fighter, role::battleRole* attacker,
                 double minus, int64_t time = 1);
// The same with the rules the fighter holds already found for the hit (numerial::hitRulesHeld).
void reduceHpCmd(core::battleField& bf, role::battleRole& fighter, role::battleRole* attacker,
                 double minus, int64_t time, numerial::heldRules held);
// The same with the fighter's maximum HP under those rules already found (numerial::getHpMax as
// it stands now): the hits of an attack on one target find it once.
void reduceHpCmd(core::battleField& bf, role::battleRole& fighter, role::battleRole* attacker,
                 double minus, int64_t time, numerial::heldRules held, double maximum);
void changeSuperChainCount(core::battleField& bf, role::team& side, double count);
void changeSp(core::battleField& bf, role::battleRole& fighter, double sp);

// Walks the fighter to `target` (itself: the way home) inside its own thread. With `callback`
// the caller goes on after the run; without, the fighter rests at timeMax after arriving.
task::Task<void> moveTo(core::battleField& bf, role::battleRole& fighter, role::battleRole& target,
                        bool callback, bool skill = false);
// The start of such a walk of a fighter that runs and is not DEAD: the run's command and the
// fighter's new place. The seconds the run takes; 0 when it stays where it is. An attack walks
// with it in its own frame: a walk of its own would cost a frame at every attack.
double startRun(core::battleField& bf, role::battleRole& fighter, role::battleRole& target,
                bool skill);

void addTarget(core::battleField& bf, role::battleRole& attacker, role::battleRole& hurter);
void removeAllTarget(core::battleField& bf, role::battleRole& attacker);
void removeFromHurtList(core::battleField& bf, role::battleRole& attacker,
                        role::battleRole& target);

// Death of a PREDEAD fighter, with its revival chance; then the clean-up.
void dead(core::battleField& bf, role::battleRole& fighter);
void cleanDead(core::battleField& bf, role::battleRole& fighter);
// Victory or defeat once a side has lost all its fighters (the name is spelled so).
void battleEnad(core::battleField& bf);

// The attacker's life steal after it dealt `hp`: the heal and its `damageEffect`.
void Vampire(core::battleField& bf, role::battleRole& attacker, double hp);

// The damage of the board's no-move burst to the acting side (its commands, the hits, then the
// deaths); the board calls it with the burst marks in board order.
void noMoveBurst(core::battleField& bf, const std::vector<swapLogic::burstMark>& marks);

}  // namespace battle::action
