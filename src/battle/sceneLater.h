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

namespace battle::scene {

// ---- group: turn flow, round timers and the board-target choice (replaced by its screen) ----
view::Answer actionRoundChange(view::PlayState& play, view::ViewCommand& command);
view::Answer bloodEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer damDesEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer dodge(view::PlayState& play, view::ViewCommand& command);
view::Answer endSelectSwapPos(view::PlayState& play, view::ViewCommand& command);
view::Answer initOppo(view::PlayState& play, view::ViewCommand& command);
view::Answer loseEffect2(view::PlayState& play, view::ViewCommand& command);
view::Answer monsterSkillAnimCmd(view::PlayState& play, view::ViewCommand& command);
view::Answer playerSkillEnd(view::PlayState& play, view::ViewCommand& command);
view::Answer playerSkillStartEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer pvpBattleAddEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer roundActionStart(view::PlayState& play, view::ViewCommand& command);
view::Answer selectSwapPos(view::PlayState& play, view::ViewCommand& command);
view::Answer setSwapCnt(view::PlayState& play, view::ViewCommand& command);
view::Answer stopRoundTimeCount(view::PlayState& play, view::ViewCommand& command);
view::Answer syncEvent(view::PlayState& play, view::ViewCommand& command);
view::Answer wait(view::PlayState& play, view::ViewCommand& command);
view::Answer waitAllAction(view::PlayState& play, view::ViewCommand& command);
view::Answer waitForOppoFinish(view::PlayState& play, view::ViewCommand& command);
view::Answer waitForSwap(view::PlayState& play, view::ViewCommand& command);
// The board's end of a link: the path in link order, for the given side or the local one.
void onSwapEnd(const std::vector<conf::Cell>& list, std::optional<int64_t> specialTeam = {},
               std::optional<bool> noEffect = {});
void waitSwapFunc();
void stopSwapTimeCount();


// ---- group: board effects and end of battle (replaced by its screen) ----
view::Answer clearSwapEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer connectSwap(view::PlayState& play, view::ViewCommand& command);
view::Answer cpuSelectEffect2(view::PlayState& play, view::ViewCommand& command);
view::Answer markOne(view::PlayState& play, view::ViewCommand& command);
view::Answer missionCompleted(view::PlayState& play, view::ViewCommand& command);
view::Answer missionFailed(view::PlayState& play, view::ViewCommand& command);
view::Answer onSuperConnectSwap(view::PlayState& play, view::ViewCommand& command);
view::Answer onSuperSwapAction(view::PlayState& play, view::ViewCommand& command);
view::Answer openGuide(view::PlayState& play, view::ViewCommand& command);
view::Answer showLoseSelect(view::PlayState& play, view::ViewCommand& command);
view::Answer startMoveEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer startSuperMoveEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer swapAndConnect(view::PlayState& play, view::ViewCommand& command);
view::Answer swapChangeEffect(view::PlayState& play, view::ViewCommand& command);
view::Answer updateSwapData(view::PlayState& play, view::ViewCommand& command);
// The boss warning between waves; `done` resumes the walk.
void showBossComming(std::function<void()> done);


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
// The wave transition; `done` resumes the walk.
void updatePvePrecent(int64_t from, int64_t to, int64_t total, std::function<void()> done);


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


// ---- group: guide pointers (replaced by its screen) ----
view::Answer checkAndStopLottery(view::PlayState& play, view::ViewCommand& command);
view::Answer guideTips(view::PlayState& play, view::ViewCommand& command);
view::Answer hidePointAndGuideTip(view::PlayState& play, view::ViewCommand& command);
view::Answer leaveSceneWithEvent(view::PlayState& play, view::ViewCommand& command);
view::Answer pointAnimStart(view::PlayState& play, view::ViewCommand& command);
view::Answer spMaxManual(view::PlayState& play, view::ViewCommand& command);
view::Answer swapCntManual(view::PlayState& play, view::ViewCommand& command);

}  // namespace battle::scene
