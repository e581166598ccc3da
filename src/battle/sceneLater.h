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

// ---- group: gold result show (replaced by its screen; the buff icons, waves and events are
// battle/sceneBuffs, auto play, the shortage boxes and the speech battle/sceneAuto) ----
view::Answer resultGoldOver(view::PlayState& play, view::ViewCommand& command);
view::Answer resultGoldShow(view::PlayState& play, view::ViewCommand& command);


// ---- group: drops and goddess show (replaced by its screen) ----
view::Answer addGoldNoMove(view::PlayState& play, view::ViewCommand& command);
view::Answer bombEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer collectExp(view::PlayState& play, view::ViewCommand& command);
view::Answer collectGold(view::PlayState& play, view::ViewCommand& command);
view::Answer collectItem(view::PlayState& play, view::ViewCommand& command);
view::Answer collectMagicPoint(view::PlayState& play, view::ViewCommand& command);
view::Answer dropExp(view::PlayState& play, view::ViewCommand& command);
view::Answer dropItem(view::PlayState& play, view::ViewCommand& command);
view::Answer dropMagicPoint(view::PlayState& play, view::ViewCommand& command);
view::Answer goldChangeEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer goldEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer hostSkill(view::PlayState& play, view::ViewCommand& command);
view::Answer onFinishStarQuest(view::PlayState& play, view::ViewCommand& command);
view::Answer skillNameEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer startHostSkillShow(view::PlayState& play, view::ViewCommand& command);
view::Answer VictoryEffect(view::PlayState& play, view::ViewCommand& command);
// The goddess skill's link-point bar: the weighted count of the path being drawn.
void updateSwapCntPercent(int count);
void updateHostRoundStaus();
// The drop effects' hold on the screen: its root, tree and the walk's resume, set by the
// creation and cleared by exit; the shown counters.
void connectEffect(const platform::engine::NodePtr& root, ::scene::tool::WidgetDesc* tree,
                   std::function<void()> startPlay);
void disconnectEffect();
void setGoldCnt(int64_t count);
void setBoxCnt(int64_t count);
void setExpCnt(int64_t count);
// The star-quest tips: none queued and no tip timer (creation); the running tip stopped (exit).
void clearStarQuests();
void stopQuestHandler();
// The wish-skill show hidden (creation).
void hideHoseSkillShow();


// ---- group: guide pointers (replaced by its screen) ----
view::Answer checkAndStopLottery(view::PlayState& play, view::ViewCommand& command);
view::Answer guideTips(view::PlayState& play, view::ViewCommand& command);
view::Answer hidePointAndGuideTip(view::PlayState& play, view::ViewCommand& command);
view::Answer leaveSceneWithEvent(view::PlayState& play, view::ViewCommand& command);
view::Answer pointAnimStart(view::PlayState& play, view::ViewCommand& command);
view::Answer spMaxManual(view::PlayState& play, view::ViewCommand& command);
view::Answer swapCntManual(view::PlayState& play, view::ViewCommand& command);
// Removes the guide's tapping hand.
void stopClick();

}  // namespace battle::scene
