// The stand-ins of later screens' handlers and operations; see sceneLater.h.
#include "battle/sceneLater.h"

#include "battle/core.h"
#include "battle/scene.h"

namespace battle::scene {
namespace {

constexpr view::Answer goOn = view::Answer::goOn;
constexpr view::Answer stopAction = view::Answer::stopAction;

// A wait for the player's move: the flag that lets a peer's queued move resume the walk, and a
// pause until the move's acceptance calls startPlay.
view::Answer waitForMove() {
    state().waitFlag = true;
    return view::Answer::stopAction;
}

}  // namespace

// ---- group: turn flow, round timers and the board-target choice ----
view::Answer actionRoundChange(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer bloodEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer damDesEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer dodge(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer endSelectSwapPos(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer initOppo(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer loseEffect2(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer monsterSkillAnimCmd(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer playerSkillEnd(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer playerSkillStartEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer pvpBattleAddEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer roundActionStart(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer selectSwapPos(view::PlayState&, view::ViewCommand&) {
    // The board-target choice opens without pausing; the walk runs to the end of the list.
    state().waitFlag = true;
    return view::Answer::goOn;
}
view::Answer setSwapCnt(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer stopRoundTimeCount(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer syncEvent(view::PlayState&, view::ViewCommand&) {
    if (state().bf) core::sync(*state().bf);
    return view::Answer::goOn;
}
view::Answer wait(view::PlayState&, view::ViewCommand&) { return waitForMove(); }
view::Answer waitAllAction(view::PlayState&, view::ViewCommand&) { return waitForMove(); }
view::Answer waitForOppoFinish(view::PlayState&, view::ViewCommand&) {
    if (state().bf) core::loadingFinish(*state().bf, [] { startPlay(); });
    return view::Answer::stopAction;
}
view::Answer waitForSwap(view::PlayState&, view::ViewCommand&) { return waitForMove(); }
void onSwapEnd(const std::vector<conf::Cell>& list, std::optional<int64_t> specialTeam,
               std::optional<bool> noEffect) {
    State& s = state();
    if (!s.bf) return;
    core::battleAction move;
    move.type = conf::code(conf::UserAction::swap);
    move.teamId = specialTeam.value_or(s.bf->selfTeamId);
    move.list = list;
    move.noEffect = noEffect.value_or(false);
    if (core::netValidator(*s.bf, move.teamId, move, false)) startPlay();
}
void waitSwapFunc() {}
void stopSwapTimeCount() {}

// ---- group: board effects and end of battle ----
view::Answer clearSwapEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer connectSwap(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer cpuSelectEffect2(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer markOne(view::PlayState&, view::ViewCommand&) { return goOn; }
// The battle's last banners: the screen that shows them leaves the battle.
view::Answer missionCompleted(view::PlayState&, view::ViewCommand&) { return stopAction; }
view::Answer missionFailed(view::PlayState&, view::ViewCommand&) { return stopAction; }
view::Answer onSuperConnectSwap(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer onSuperSwapAction(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer openGuide(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer showLoseSelect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer startMoveEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer startSuperMoveEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer swapAndConnect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer swapChangeEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer updateSwapData(view::PlayState&, view::ViewCommand&) { return goOn; }
void showBossComming(std::function<void()> done) {
    if (done) done();
}

// ---- group: combat log and super chain ----
view::Answer addLog(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer afterSuperSwap(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer changeSuperChainCount(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer endSuperAttack(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer endSuperSwap(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer preSuperAttack(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer setSpBtnStatus(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer startSuperAction(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer superTimeCounter(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer updateSuperRoundCnt(view::PlayState&, view::ViewCommand&) { return goOn; }

// ---- group: auto play, buffs and waves ----
view::Answer addBuff(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer buffEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer buffRoundChange(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer needMoreDiamonds(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer needMoreGold(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer removeBuff(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer resultGoldOver(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer resultGoldShow(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer startEvent(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer userTalk(view::PlayState&, view::ViewCommand&) { return goOn; }
void removeAllBuff() {}
void updatePvePrecent(int64_t, int64_t, int64_t, std::function<void()> done) {
    if (done) done();
}

// ---- group: drops and goddess show ----
view::Answer addGoldNoMove(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer bombEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer collectExp(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer collectGold(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer collectItem(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer collectMagicPoint(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer dropExp(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer dropItem(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer dropMagicPoint(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer goldChangeEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer goldEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer hostSkill(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer onFinishStarQuest(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer skillNameEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer startHostSkillShow(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer VictoryEffect(view::PlayState&, view::ViewCommand&) { return goOn; }
void updateSwapCntPercent(int) {}
void updateHostRoundStaus() {}

// ---- group: guide pointers ----
view::Answer checkAndStopLottery(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer guideTips(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer hidePointAndGuideTip(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer leaveSceneWithEvent(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer pointAnimStart(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer spMaxManual(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer swapCntManual(view::PlayState&, view::ViewCommand&) { return goOn; }

}  // namespace battle::scene
