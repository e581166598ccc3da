// The battle screen's super chain and super attack: the gauge on `swapCnt` (its two radial rings,
// the level picture, the tap hint, the full mark and the glow), the start banners and grey field of
// a super action, its countdown, the result tally or the clean-up after it, the field brightened
// again, the summon attack's staging (the team steps aside, the figure descends, the screen shakes
// and the figure flies off), the skill-point touches' status and the super-round ring. Owns the
// super chain's view state below; it belongs to one battle screen (the creation clears it). The
// tally's steps are timers of the scene's group, which exit cancels; the banners' moves and the
// summon's steps are effects and battle delays on their nodes and the screen root, so they pause
// with it. Driven by the command player (the handlers), by the screen's creation and field set-up
// (the gauge) and by the end of battle (`endSuperSwap`).
#pragma once
#include <cstdint>
#include <memory>

#include "scene/battle/scene.h"
#include "battle/view.h"
#include "platform/engine/armature.h"
#include "platform/engine/effectNode.h"

namespace battle::scene {

struct SuperState {
    // The gauge's rings on `bg` of `swapCnt`; the second stays at 0 %.
    std::shared_ptr<platform::engine::ProgressTimer> swapLoading, swapLoading2;
    // The looping glow on the gauge while at least one segment is full, or none.
    NodePtr swapLoadingRunning;
    // The two start banners while they are shown.
    NodePtr superActionImage1, superActionImage2;
    // The summon figure's container and its animation during a summon attack.
    NodePtr image;
    platform::engine::ArmaturePtr superAnim;
    // The staged roles stand on the opposing side's places (slots above 10).
    bool flip = false;
};
SuperState& superState();

// Where the banners and the result picture stand: the screen height less 150.
double superActionY();

// ---- Set-up -------------------------------------------------------------------------------------

// The gauge's rings (both at 0 %), its number, hint and full mark hidden, no glow; the goddess
// link-point bar at 0 % with 15 points to go. The screen's creation calls it once.
void initSwapStatus();
// No banner, glow or summon figure held (the screen's creation, before the gauge is built).
void clearSuperEffect();

// ---- Command handlers ---------------------------------------------------------------------------

// The local team's gauge: ring count / 150 × 64 %, level picture, tap hint (50 to 149), full mark
// (150), glow from 50. Another team's count is ignored; with the super chain off it shows 0.
view::Answer changeSuperChainCount(view::PlayState& play, view::ViewCommand& command);
// The board's tip, the grey field and the two banners sliding in (with the flash when its
// armature was loaded). Never stops the walk.
view::Answer startSuperAction(view::PlayState& play, view::ViewCommand& command);
// The super action's countdown: at its end the turn timer is cancelled, the countdown ended and
// an empty link submitted for the super team.
view::Answer superTimeCounter(view::PlayState& play, view::ViewCommand& command);
// A count above 0: the banners leave, the tally counts the links and the level's picture passes;
// the walk resumes 0.2 s a link + 1.3 s later. 0 or less: the banners and the caption go at once.
view::Answer afterSuperSwap(view::PlayState& play, view::ViewCommand& command);
// The field white again.
view::Answer endSuperSwap(view::PlayState& play, view::ViewCommand& command);
// The listed roles step aside and the summon figure descends; resumes after 3.1 s.
view::Answer preSuperAttack(view::PlayState& play, view::ViewCommand& command);
// The screen shakes, the figure flies off and the roles walk back; resumes after 5.1 s.
view::Answer endSuperAttack(view::PlayState& play, view::ViewCommand& command);
// The own team's living fighters with an SP panel: `flag` true shows the panel and turns its
// touches on; false turns the touches off and leaves the panel as it is.
view::Answer setSpBtnStatus(view::PlayState& play, view::ViewCommand& command);
// Shows nothing.
view::Answer updateSuperRoundCnt(view::PlayState& play, view::ViewCommand& command);

// ---- Super round (nothing calls these) ----------------------------------------------------------

// The super button's ring at 75 × percent % for id 1, else the opponent mark's at 70 × percent %.
void updateRoundPercent(double percent, int64_t id);
// Asks the rules to start the local team's super round; when they do, plays "system_29" and
// resumes the walk.
bool checkAndStartSuperSwap();

void resetSuper();

}  // namespace battle::scene
