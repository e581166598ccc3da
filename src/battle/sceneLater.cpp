// The stand-ins of later screens' handlers and operations; see sceneLater.h.
#include "battle/sceneLater.h"

#include "battle/core.h"
#include "battle/scene.h"

namespace battle::scene {
namespace {

constexpr view::Answer goOn = view::Answer::goOn;
constexpr view::Answer stopAction = view::Answer::stopAction;

}  // namespace

// ---- group: turn flow, round timers and the board-target choice ----
void clearPlayerSkill() {}

// ---- group: damage, HP display, fighter panels and the skill panel ----
void forgetClickEffectRemover() {}
void clearSkillChoice() {}
void clearHitCount() {}
void stopHitCount() {}
void stopStreak() {}

// ---- group: guide pointers ----
view::Answer checkAndStopLottery(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer guideTips(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer hidePointAndGuideTip(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer leaveSceneWithEvent(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer pointAnimStart(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer spMaxManual(view::PlayState&, view::ViewCommand&) { return goOn; }
view::Answer swapCntManual(view::PlayState&, view::ViewCommand&) { return goOn; }
void stopClick() {}

}  // namespace battle::scene
