// The battle scene's command table, walk and own handlers; see sceneCommands.h.
#include "scene/battle/sceneCommands.h"

#include <string>

#include "battle/core.h"
#include "scene/battle/effect.h"
#include "scene/battle/scene.h"
#include "scene/battle/sceneChat.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/sceneEnd.h"
#include "scene/battle/sceneFighters.h"
#include "scene/battle/sceneAuto.h"
#include "scene/battle/sceneBuffs.h"
#include "scene/battle/sceneHost.h"
#include "scene/battle/sceneGuide.h"
#include "scene/battle/scenePanels.h"
#include "scene/battle/sceneSuper.h"
#include "scene/battle/sceneTurns.h"
#include "scene/battle/swap.h"
#include "scene/battle/swapEffects.h"
#include "client/AudioEngine.h"
#include "platform/engine/director.h"
#include "scene/alert.h"

namespace battle::scene {
namespace {

using view::Answer;
using view::Kind;

// Every handler here answers with one of these two: goOn lets the walk take the next command at
// once, stopAction ends the walk, which then stands still until something calls startPlay again.
constexpr Answer goOn = Answer::goOn;
constexpr Answer stopAction = Answer::stopAction;
// In seconds of the scene's timers, so it stretches while the clock is slowed. Started together
// with a last-kill slow motion from scale 1, it takes 1.6 s of real time for the first 0.4 s and
// 0.6 s for the rest, about 2.2 s.
constexpr double kWaveTransitionDelay = 1;

// Gives the cursor as "round,action": round 3 with playedAction 5 reads "3,5". The traces of
// beforeCommand and startPlay share this form, so their lines can be matched.
std::string cursorText(const view::PlayState& play) {
    return std::to_string(play.round) + "," + std::to_string(play.playedAction);
}

// Before each command: the input wait is over whatever the command is, and the trace (only with
// the battle's diagnostics on) shows the cursor after the command and the command's kind.
void beforeCommand(view::PlayState& play, const view::ViewCommand& command) {
    // Cleared before the handler runs, so a handler that begins a new input wait can set the flag
    // again without it being wiped.
    state().waitFlag = false;
    view::debug(play, "play " + cursorText(play) + " " + std::string(view::actionOf(command)));
}

// The cast fixes the signature that is taken from the name swapComing, which the compiler needs
// wherever a function name has more than one overload.
CommandHandler swapComingHandler() {
    return static_cast<CommandHandler>(&swap::swapComing);
}

}  // namespace

// Built once, on the first call, and shared by reference afterwards. Dispatch goes by the kind
// alone; the text beside it is the handler's name, which differs from the kind in places (addGold
// runs goldEffect, preAttack runs atkCmd), so search for both when tracing a command.
// startRunToSceeneForAll takes no arguments and is therefore wrapped in a lambda that drops the
// two it is given. A new handler needs a row here, or registerAll does not bind it.
const std::vector<HandlerEntry>& handlerTable() {
    static const std::vector<HandlerEntry> table{
        {Kind::actionRoundChange, "actionRoundChange", &actionRoundChange},
        {Kind::addBuff, "addBuff", &addBuff},
        {Kind::addGold, "goldEffect", &goldEffect},
        {Kind::addGoldNoMove, "addGoldNoMove", &addGoldNoMove},
        {Kind::addMp, "addMp", &addMp},
        {Kind::afterSuperSwap, "afterSuperSwap", &afterSuperSwap},
        {Kind::battleEnd, "battleEnd", &battleEnd},
        {Kind::battleEndCallBack, "battleEndCallBack", &battleEndCallBack},
        {Kind::beHurt, "beHurtCmd", &beHurtCmd},
        {Kind::bloodEffect, "bloodEffect", &bloodEffect},
        {Kind::bomb, "bombEffect", &bombEffect},
        {Kind::bossComming, "bossComming", &bossComming},
        {Kind::buffEffect, "buffEffect", &buffEffect},
        {Kind::buffRoundChange, "buffRoundChange", &buffRoundChange},
        {Kind::changeSp, "changeSp", &changeSp},
        {Kind::checkAndStopLottery, "checkAndStopLottery", &checkAndStopLottery},
        {Kind::clearSwapEffect, "clearSwapEffect", &swap::clearSwapEffect},
        {Kind::collectExp, "collectExp", &collectExp},
        {Kind::collectGold, "collectGold", &collectGold},
        {Kind::collectItem, "collectItem", &collectItem},
        {Kind::collectMagicPoint, "collectMagicPoint", &collectMagicPoint},
        {Kind::comboDamageEffect, "comboDamageEffect", &comboDamageEffect},
        {Kind::comboHitEffect, "comboHitEffect", &comboHitEffect},
        {Kind::connectSwap, "connectSwap", &swap::connectSwap},
        {Kind::cpuSelectEffect, "cpuSelectEffect2", &swap::cpuSelectEffect2},
        {Kind::damageEffect, "damageEffect", &damageEffect},
        {Kind::damDesEffect, "damDesEffect", &damDesEffect},
        {Kind::die, "dieCmd", &dieCmd},
        {Kind::dodge, "dodge", &dodge},
        {Kind::dropExp, "dropExp", &dropExp},
        {Kind::dropItem, "dropItem", &dropItem},
        {Kind::dropMagicPoint, "dropMagicPoint", &dropMagicPoint},
        {Kind::drug, "drugEffect", &drugEffect},
        {Kind::endAttack, "endAttack", &endAttack},
        {Kind::endRound, "endRound", &endRound},
        {Kind::endSelectSwapPos, "endSelectSwapPos", &endSelectSwapPos},
        {Kind::endSkill, "endSkill", &endSkill},
        {Kind::endSuperAttack, "endSuperAttack", &endSuperAttack},
        {Kind::endSuperSwap, "endSuperSwap", &endSuperSwap},
        {Kind::getNextAction, "getNextAction", &getNextAction},
        {Kind::goldChangeEffect, "goldChangeEffect", &goldChangeEffect},
        {Kind::guideTips, "guideTips", &guideTips},
        {Kind::hidePointAndGuideTip, "hidePointAndGuideTip", &hidePointAndGuideTip},
        {Kind::hit, "hit", &hit},
        {Kind::hitEffect, "hitEffect", &hitEffect},
        {Kind::hostSkill, "hostSkill", &hostSkill},
        {Kind::hpChangeEffect, "hpChangeEffect", &hpChangeEffect},
        {Kind::initOppo, "initOppo", &initOppo},
        {Kind::lastKillEffect, "lastKillEffect", &lastKillEffect},
        {Kind::leaveScene, "leaveSceneWithEvent", &leaveSceneWithEvent},
        {Kind::log, "addLog", &addLog},
        {Kind::loseEffect, "loseEffect2", &loseEffect2},
        {Kind::markOne, "markOne", &swap::markOne},
        {Kind::missionCompleted, "missionCompleted", &missionCompleted},
        {Kind::missionFailed, "missionFailed", &missionFailed},
        {Kind::monsterSkillAnimCmd, "monsterSkillAnimCmd", &monsterSkillAnimCmd},
        {Kind::needMoreDiamonds, "needMoreDiamonds", &needMoreDiamonds},
        {Kind::needMoreGold, "needMoreGold", &needMoreGold},
        {Kind::nextActionDelay, "nextActionDelay", &nextActionDelay},
        {Kind::no_Lottery, "no_Lottery", &no_Lottery},
        {Kind::notSync, "notSync", &notSync},
        {Kind::onFinishStarQuest, "onFinishStarQuest", &onFinishStarQuest},
        {Kind::onSkillActionEffect, "onSkillActionEffect", &onSkillActionEffect},
        {Kind::onSuperConnectSwap, "onSuperConnectSwap", &swap::onSuperConnectSwap},
        {Kind::onSuperSwapAction, "onSuperSwapAction", &swap::onSuperSwapAction},
        {Kind::openGuide, "openGuide", &openGuide},
        {Kind::panelVisable, "panelVisable", &swap::panelVisable},
        {Kind::playEffect, "playEffect", &playEffect},
        {Kind::playerSkillEnd, "playerSkillEnd", &playerSkillEnd},
        {Kind::playerSkillStart, "playerSkillStart", &playerSkillStart},
        {Kind::playerSkillStartEffect, "playerSkillStartEffect", &playerSkillStartEffect},
        {Kind::pointAnim, "pointAnimStart", &pointAnimStart},
        {Kind::pointRoleAndClick, "pointRoleAndClick", &pointRoleAndClick},
        {Kind::preAttack, "atkCmd", &atkCmd},
        {Kind::preSkill, "preSkill", &preSkill},
        {Kind::preSuperAttack, "preSuperAttack", &preSuperAttack},
        {Kind::pve_result, "pve_result", &pve_result},
        {Kind::pvpBattleAddEffect, "pvpBattleAddEffect", &pvpBattleAddEffect},
        {Kind::redeceHp, "reduceHp", &reduceHp},
        {Kind::removeBuff, "removeBuff", &removeBuff},
        {Kind::removeDouble, "removeDouble", &removeDouble},
        {Kind::resetSkillPoint, "resetSkillPoint", &resetSkillPoint},
        {Kind::resultGoldOver, "resultGoldOver", &resultGoldOver},
        {Kind::resultGoldShow, "resultGoldShow", &resultGoldShow},
        {Kind::revive, "revive", &revive},
        {Kind::roundActionStart, "roundActionStart", &roundActionStart},
        {Kind::roundChange, "roundChange", &roundChange},
        {Kind::run, "runCmd", &runCmd},
        {Kind::runToScene, "startRunToSceeneForAll",
         [](view::PlayState&, view::ViewCommand&) { return startRunToSceeneForAll(); }},
        {Kind::selectSwapPos, "selectSwapPos", &selectSwapPos},
        {Kind::selectTarget, "selectTarget", &selectTarget},
        {Kind::selfPlayerSkillEffect, "selfPlayerSkillEffect", &selfPlayerSkillEffect},
        {Kind::setSpBtnStatus, "setSpBtnStatus", &setSpBtnStatus},
        {Kind::setSwapCnt, "setSwapCnt", &setSwapCnt},
        {Kind::showLoseSelect, "showLoseSelect", &showLoseSelect},
        {Kind::skillHurtAnim, "skillHurtAnim", &skillHurtAnim},
        {Kind::skillNameEffect, "skillNameEffect", &skillNameEffect},
        {Kind::skillStartEffect, "skillStartEffect", &skillStartEffect},
        {Kind::specialPng, "specialPng", &specialPng},
        {Kind::spMaxManual, "spMaxManual", &spMaxManual},
        {Kind::startEvent, "startEvent", &startEvent},
        {Kind::startHostSkillShow, "startHostSkillShow", &startHostSkillShow},
        {Kind::startMoveEffect, "startMoveEffect", &swap::startMoveEffect},
        {Kind::startNewBattle, "startNewBattle", &startNewBattle},
        {Kind::startSuperAction, "startSuperAction", &startSuperAction},
        {Kind::startSuperMoveEffect, "startSuperMoveEffect", &swap::startSuperMoveEffect},
        {Kind::stopRoundTimeCount, "stopRoundTimeCount", &stopRoundTimeCount},
        {Kind::stopUserSkill, "stopUserSkill", &stopUserSkill},
        {Kind::superRoundClickEffect, "superRoundClickEffect", &superRoundClickEffect},
        {Kind::superTimeCounter, "superTimeCounter", &superTimeCounter},
        {Kind::swapAndConnect, "swapAndConnect", &swap::swapAndConnect},
        {Kind::swapChangeEffect, "swapChangeEffect", &swap::swapChangeEffect},
        {Kind::swapCntManual, "swapCntManual", &swapCntManual},
        {Kind::swapComing, "swapComing", swapComingHandler()},
        {Kind::swapTouchStatus, "swapTouchStatus", &swap::swapTouchStatus},
        {Kind::syncEvent, "syncEvent", &syncEvent},
        {Kind::totalHurtEffect, "totalHurtEffect", &totalHurtEffect},
        {Kind::updatePvePrecent, "updatePvePrecent", &updatePvePrecent},
        {Kind::updateSuperChainCount, "changeSuperChainCount", &changeSuperChainCount},
        {Kind::updateSuperRoundCnt, "updateSuperRoundCnt", &updateSuperRoundCnt},
        {Kind::updateSwapData, "updateSwapData", &swap::updateSwapData},
        {Kind::userTalk, "userTalk", &userTalk},
        {Kind::VictoryEffect, "VictoryEffect", &VictoryEffect},
        {Kind::wait, "wait", &wait},
        {Kind::waitAllAction, "waitAllAction", &waitAllAction},
        {Kind::waitForLottery, "waitForLottery", &waitForLottery},
        {Kind::waitForOppoFinish, "waitForOppoFinish", &waitForOppoFinish},
        {Kind::waitForPressStop, "waitForPressStop", &waitForPressStop},
        {Kind::waitForSwap, "waitForSwap", &waitForSwap},
        {Kind::waitSwap, "waitSwap", &waitSwap},
    };
    return table;
}

// Binds one kind in the driver held by the scene state, so the state must already hold an
// actionHandlerList. A null handler is registered as an empty wrapper, not as a callable around a
// null pointer.
void registerActionHandler(view::Kind kind, CommandHandler handler) {
    view::ActionHandler wrapped;
    if (handler) {
        wrapped = handler;
    }
    view::registerActionHandler(*state().actionHandlerList, kind, std::move(wrapped));
}

// Must run after the state has its driver and before the first startPlay, since the walk finds its
// handlers in that driver.
void registerAll() {
    for (const HandlerEntry& entry : handlerTable())
        registerActionHandler(entry.kind, entry.handler);
    // The hook belongs to the driver, so it runs for commands the walk plays and not for handlers
    // called directly from other handlers, as battleEnd does.
    state().actionHandlerList->beforeCommand = beforeCommand;
}

// The walk keeps no position of its own: every step reads the cursor of the record afresh, so a
// walk started inside a handler moves the same cursor and the outer walk goes on from wherever
// the inner one left it.
void startPlay() {
    // Counted before the check for a battle, so a call that finds no battle still counts as a
    // walk.
    ++state().walks;
    // A copy of the shared pointer, so the record outlives a handler that replaces the scene's
    // battle; bf->play is still read after the walk for the trace.
    const std::shared_ptr<core::battleField> bf = state().bf;
    if (!bf) return;
    // The driver is held for the walk: a handler that leaves the battle replaces the state.
    const std::shared_ptr<view::Driver> driver = state().actionHandlerList;
    // Runs handlers until one answers stopAction, the commands run out or the walk ends in another
    // way. That third case writes no trace below.
    const view::WalkEnd end = view::startPlay(bf->play, *driver);
    if (end == view::WalkEnd::endOfList) {
        view::debug(bf->play, "wait " + cursorText(bf->play));
    } else if (end == view::WalkEnd::stopAction) {
        view::debug(bf->play, "stop " + cursorText(bf->play));
    }
}

// ---- The scene's own handlers -------------------------------------------------------------------

Answer waitSwap(view::PlayState&, view::ViewCommand&) { return stopAction; }

// Slows the whole engine clock for a moment and lets the walk go on meanwhile. A second last kill
// during the slow motion extends it instead of slowing the clock further.
Answer lastKillEffect(view::PlayState&, view::ViewCommand&) {
    auto& scheduler = platform::engine::Director::instance().scheduler();
    State& s = state();
    // A set timer means the clock is already slowed, so the saved scale is kept. With a normal
    // scale of 2 and a factor of 0.25 the clock runs at 0.5; saving that 0.5 on a second kill
    // would slow it to 0.125 and later restore 0.5 instead of 2.
    if (s.lastKillTimer) {
        // Without this the first kill's timer would end the slow motion while the second one's
        // still has time to run.
        s.timers->cancel(s.lastKillTimer);
    } else {
        s.timeScaleBefore = scheduler.timeScale();
    }
    // Slowed from the clock's own scale and back to it: a run that plays faster (an unattended
    // run's speed) keeps its speed after the slow motion.
    scheduler.setTimeScale(kLastKillScale * s.timeScaleBefore);
    // The timer counts slowed seconds, so the slow motion lasts 0.4 / 0.25 s of real time.
    s.lastKillTimer = s.timers->once(
        [] {
            // Zero stands for no slow motion running, so the next last kill saves the clock's
            // scale afresh.
            state().lastKillTimer = 0;
            platform::engine::Director::instance().scheduler().setTimeScale(
                state().timeScaleBefore);
        },
        kLastKillSeconds);
    return goOn;
}

// The walk pauses for the show and its callback starts a new one. The callback carries no position
// because the cursor lives in the record.
Answer bossComming(view::PlayState&, view::ViewCommand&) {
    showBossComming([] { startPlay(); });
    return stopAction;
}

// Fire and forget: the walk does not wait for the sound, and a command without an effect name
// plays nothing.
Answer playEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::playEffect>(command);
    if (payload && payload->effect) AudioEngine::playEffect(*payload->effect);
    return goOn;
}

// Tells the player that the system has lost step with the server. Neither the record nor the
// cursor is touched here, and the walk goes on.
Answer notSync(view::PlayState&, view::ViewCommand&) {
    ::scene::alert::create("系统错误，与服务器不同步");
    return goOn;
}

Answer startNewBattle(view::PlayState&, view::ViewCommand& command) {
    // Done before the payload is looked at, so the buffs go whether or not a battle follows.
    removeAllBuff();
    // The new record's JSON form cannot become a battle, so the scene keeps showing the record
    // it has; the tutorial's walk starts its round over.
    if (TutorialPlay* record = state().pve ? &*state().pve : nullptr) {
        // Round and action both count from 1 here. Only the tutorial record is set back; the
        // cursor of the battle in state().bf stays where it is.
        record->round = 1;
        record->playedAction = 1;
    }
    const auto* payload = view::payloadOf<view::cmd::startNewBattle>(command);
    // A missing payload or a missing isBattle counts as false, and the walk then goes straight on.
    // For a battle, the walk stops until startPVEBattle calls back.
    if (payload && payload->isBattle.value_or(false)) {
        startPVEBattle([] { startPlay(); });
        return stopAction;
    }
    return goOn;
}

// The engine has no event result to ask for (no battle carries the tutorial record): the walk
// restarts and this call pauses.
Answer pve_result(view::PlayState&, view::ViewCommand&) {
    // This walk runs inside the handler and begins after the current command, since the cursor has
    // already moved past it. The outer walk must then stop: if the inner one paused at waitSwap,
    // answering goOn would let the outer one play on past that pause.
    startPlay();
    return stopAction;
}

// Pauses the walk for the command's delay and restarts it from a scene action. At most one such
// delay is pending at a time.
Answer nextActionDelay(view::PlayState&, view::ViewCommand& command) {
    // A marked delay has nothing that would end its pause, so it goes on at once.
    if (command.noPlay) return goOn;
    const auto* payload = view::payloadOf<view::cmd::nextActionDelay>(command);
    // A missing delay becomes 0, which still goes through the scheduled action below and does not
    // continue directly.
    const double delay = payload && payload->delay ? *payload->delay : 0;
    State& s = state();
    // A delay still pending is dropped first; otherwise both callbacks would fire and the walk
    // would be started twice.
    if (s.delayPlayHandler && s.this_) s.this_->stopAction(s.delayPlayHandler);
    s.delayPlayHandler = performWithDelayBattle(
        [] {
            // Cleared before startPlay, because that walk may reach another nextActionDelay and
            // store a new handle, which clearing afterwards would lose. It also keeps that handler
            // from stopping an action that has already fired.
            state().delayPlayHandler = nullptr;
            startPlay();
        },
        delay);
    // Without a screen there is nothing to wait on.
    return s.delayPlayHandler ? stopAction : goOn;
}

// Hands control to the battle core in the middle of a walk. It needs no startPlay of its own: the
// running walk reads the cursor again at its next step.
Answer getNextAction(view::PlayState&, view::ViewCommand& command) {
    if (command.noPlay) return goOn;
    if (state().bf) core::onRenderEnd(*state().bf);
    return goOn;
}

// Kept in the tutorial play record, which no battle here has.
Answer battleEndCallBack(view::PlayState&, view::ViewCommand&) { return goOn; }

// Closes what may still be open on screen, a user skill and a super swap, before the core is told
// of the end. Both handlers are called directly with commands built here, and their answers are
// ignored, so neither can hold up the end of the battle.
Answer battleEnd(view::PlayState& play, view::ViewCommand&) {
    view::ViewCommand stop{view::cmd::stopUserSkill{}, 0.0, 0};
    stopUserSkill(play, stop);
    view::ViewCommand superEnd{view::cmd::endSuperSwap{}, 0.0, 0};
    endSuperSwap(play, superEnd);
    switchAnim(false);
    // Kept last, so the core's callback finds the skill and super swap already closed and the
    // animation switched.
    if (state().bf) core::battleEndCallBack(*state().bf);
    return goOn;
}

// Takes the command without any effect; the pause for a lottery is a command of its own,
// waitForLottery.
Answer no_Lottery(view::PlayState&, view::ViewCommand&) { return goOn; }

// Moves the cursor itself, so the walk's next step reads from the next round and what is left of
// this one is not played. The host status is updated after the move. Without a battle the cursor
// stays.
Answer endRound(view::PlayState&, view::ViewCommand&) {
    if (state().bf) view::moveCursorToNextRound(state().bf->play);
    updateHostRoundStaus();
    return goOn;
}

Answer removeDouble(view::PlayState&, view::ViewCommand&) {
    state().doubleFlag = false;
    return goOn;
}

// This and waitForLottery only pause: they set no timer and no callback, so the walk resumes when
// code elsewhere calls startPlay.
Answer waitForPressStop(view::PlayState&, view::ViewCommand&) { return stopAction; }
Answer waitForLottery(view::PlayState&, view::ViewCommand&) { return stopAction; }

// Shows the progress between waves, then resumes the walk. The function called in the timer is the
// overload with four arguments and a callback, not this handler again.
Answer updatePvePrecent(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::updatePvePrecent>(command);
    // The three numbers are copied out, with 0 for a missing one, because the timer fires after
    // this handler has returned and must not reach back into the command.
    const int64_t from = payload ? payload->from.value_or(0) : 0;
    const int64_t to = payload ? payload->to.value_or(0) : 0;
    const int64_t total = payload ? payload->total.value_or(0) : 0;
    state().timers->once(
        [from, to, total] { updatePvePrecent(from, to, total, [] { startPlay(); }); },
        kWaveTransitionDelay);
    // The pause covers both the delay and the progress display; the walk restarts from the
    // callback handed to the four-argument overload.
    return stopAction;
}

Answer roundChange(view::PlayState&, view::ViewCommand& command) {
    const auto* payload = view::payloadOf<view::cmd::roundChange>(command);
    // Without a round number the text is empty, so the labels are blanked and do not keep the
    // previous round.
    const std::string round = payload && payload->round ? std::to_string(*payload->round) : "";
    // The round stands in two places of the layout; each is looked up on its own and skipped if
    // its node or widget is absent, so one missing label does not keep the other from being
    // updated.
    for (const char* path : {"round/current", "pvp_info/round"}) {
        ::scene::tool::WidgetDesc* node = state().widget.at(path);
        if (node && node->obj) node->obj->setText(round);
    }
    return goOn;
}

}  // namespace battle::scene
