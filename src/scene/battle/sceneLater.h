// Stand-ins for the battle scene's command handlers and operations that later screens fill,
// registered now under their final names so that the command table is whole and the walk runs.
// Each does the least the walk needs: a presentation handler goes on at once; a wait for the
// player's move sets the input-wait flag and pauses; the battle's last banners pause for good.
// None records or prints anything per command. One group per screen that will replace it: when
// that screen lands, its group here (declarations and definitions) is deleted.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "battle/battle.h"
#include "battle/conf.h"
#include "battle/view.h"
#include "platform/engine/node.h"
#include "scene/backList.h"
#include "scene/tool.h"

namespace battle::scene {

// ---- group: turn flow, round timers and the board-target choice (replaced by its screen) ----
// The player-skill dimming flag cleared (the screen's creation).
void clearPlayerSkill();

// ---- group: damage, HP display, fighter panels and the skill panel (replaced by its screen) ----
// The screen's creation and exit forget the hand pointer's remover without calling it.
void forgetClickEffectRemover();
// No skill armature and no selected skill (the screen's creation).
void clearSkillChoice();
// The hit counter: last hit 0, round and side markers -1 (the field set-up); its ticker stopped
// (exit).
void clearHitCount();
void stopHitCount();
// The trail follower stopped by exit.
void stopStreak();

}  // namespace battle::scene
