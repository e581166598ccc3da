// The stand-ins of later screens' handlers and operations; see sceneLater.h.
#include "scene/battle/sceneLater.h"

#include "battle/core.h"
#include "scene/battle/scene.h"

namespace battle::scene {
// ---- group: turn flow, round timers and the board-target choice ----
void clearPlayerSkill() {}

// ---- group: damage, HP display, fighter panels and the skill panel ----
void forgetClickEffectRemover() {}
void clearSkillChoice() {}
void clearHitCount() {}
void stopHitCount() {}
void stopStreak() {}

}  // namespace battle::scene
