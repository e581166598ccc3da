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

// ---- group: board effects and end of battle (replaced by its screen) ----
view::Answer missionCompleted(view::PlayState& play, view::ViewCommand& command);
view::Answer missionFailed(view::PlayState& play, view::ViewCommand& command);
view::Answer openGuide(view::PlayState& play, view::ViewCommand& command);
view::Answer showLoseSelect(view::PlayState& play, view::ViewCommand& command);
view::Answer startMoveEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer startSuperMoveEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer updateSwapData(view::PlayState& play, view::ViewCommand& command);
// The boss warning between waves; `done` resumes the walk.
void showBossComming(std::function<void()> done);
// The board's drop at a defeat; `done` resumes the walk.
void dropEffect(std::function<void()> done);


// ---- group: combat log and super chain (replaced by its screen) ----
view::Answer addLog(view::PlayState& play, view::ViewCommand& command);
view::Answer afterSuperSwap(view::PlayState& play, view::ViewCommand& command);
view::Answer changeSuperChainCount(view::PlayState& play, view::ViewCommand& command);
view::Answer endSuperAttack(view::PlayState& play, view::ViewCommand& command);
view::Answer endSuperSwap(view::PlayState& play, view::ViewCommand& command);
view::Answer preSuperAttack(view::PlayState& play, view::ViewCommand& command);
view::Answer setSpBtnStatus(view::PlayState& play, view::ViewCommand& command);
view::Answer startSuperAction(view::PlayState& play, view::ViewCommand& command);
view::Answer superTimeCounter(view::PlayState& play, view::ViewCommand& command);
view::Answer updateSuperRoundCnt(view::PlayState& play, view::ViewCommand& command);
// The combat log panel, the gauge's indicators (with the link-point bar's reset) and the chat,
// set up by the screen's creation; the chat torn down by exit; no super effect left (creation).
void initLog();
void initSwapStatus();
void initChatInfo();
void exitChat();
void clearSuperEffect();


// ---- group: auto play, buffs and waves (replaced by its screen) ----
view::Answer addBuff(view::PlayState& play, view::ViewCommand& command);
view::Answer buffEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer buffRoundChange(view::PlayState& play, view::ViewCommand& command);
view::Answer needMoreDiamonds(view::PlayState& play, view::ViewCommand& command);
view::Answer needMoreGold(view::PlayState& play, view::ViewCommand& command);
view::Answer removeBuff(view::PlayState& play, view::ViewCommand& command);
view::Answer resultGoldOver(view::PlayState& play, view::ViewCommand& command);
view::Answer resultGoldShow(view::PlayState& play, view::ViewCommand& command);
view::Answer startEvent(view::PlayState& play, view::ViewCommand& command);
view::Answer userTalk(view::PlayState& play, view::ViewCommand& command);
void removeAllBuff();
// The automatic choice of auto play for the side (a link, skill, target or board target).
void cpuAI(int64_t teamId);
// The wave transition; `done` resumes the walk.
void updatePvePrecent(int64_t from, int64_t to, int64_t total, std::function<void()> done);
// The wave progress bar from wave f to t of total over time seconds (0: at once); its animation
// stopped by exit; its wave separators forgotten by the creation.
void setPvePercent(int64_t f, int64_t t, int64_t total, double time);
void stopPvePercent();
void clearQuestPoint();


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
