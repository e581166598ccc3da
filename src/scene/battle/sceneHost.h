// The goddesses on the battle screen and two announcement lines: the wish-skill show at the start
// of a battle, the link-point bar toward the goddess skill, the full-screen descent show when the
// goddess skill fires, the goddess-skill banner with the rounds its buffs still last, the
// star-quest tips of campaign battles and the banner with a monster's skill name.
//
// Owns the tip queue (texts not shown yet, first in first out) and whether a tip is on screen, the
// wish-skill show's item sequence, the descent show's portraits still to fly off, and the
// skill-name banner's home placement. The shows run as actions on their own widgets, not as
// battle delays, so pausing the battle's animations does not hold them; leaving the screen removes
// their widgets and with them every pending step. Driven by the command player
// (scene/battle/sceneCommands), the board (the path being drawn), the end of each round, and the
// screen's creation and exit.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "battle/view.h"

namespace battle::scene {

// One wish skill of the show: the goddess's panel (1 or 2), "<wish name> LV.<lv>", the passive's
// description and the own fighters' slots it lights (those of its element, all for element 0).
struct WishItem {
    int slave = 1;
    std::string name, desc;
    std::vector<int> slots;
};

struct HostState {
    std::deque<std::string> questList;  // tips not shown yet
    bool questHandler = false;          // a tip is on screen
    std::vector<WishItem> wishItems;    // the running wish-skill show's items
    std::size_t wishNext = 0;           // the next item to show
    int portraitsFlying = 0;            // descent portraits that have not flown off yet
};
HostState& hostState();

// ---- Star-quest tips ----------------------------------------------------------------------------

// A star condition of the point has just been met: its tip is queued
// ("2/3 总伤害达到5000点").
view::Answer onFinishStarQuest(view::PlayState& play, view::ViewCommand& command);
// Queues a tip; the queue starts when no tip is on screen.
void showQuestTips(const std::string& text);
// Stops the tip on screen and shows the next queued one (2 s: in from the right edge in 0.5 s,
// held 1 s, faded out in 0.5 s), or hides the tip when none is left.
void startQuestTips();
// The tip on screen stopped (exit); the queue is kept.
void stopQuestHandler();
// No tip queued and none on screen (the screen's creation).
void clearStarQuests();

// ---- Link points toward the goddess skill ------------------------------------------------------

// The bar for the weighted count of the path being drawn: nothing unless the local side acts;
// 0 points when goddess skills are off for the battle or the side; at most `hostSkillNeed`.
void updateSwapCntPercent(int count);

// ---- The wish-skill show ------------------------------------------------------------------------

// Each goddess of the local side in turn, each equipped wish skill in slot order. An entry that
// is not a record, a wish id without a row, a level outside its list or a passive without a row
// is left out (printed).
std::vector<WishItem> wishSkillList();
// The show at the start of a battle: each item 1.15 s on its goddess's panel, lighting its
// fighters; then hidden and the walk resumed on the next frame. Stops the walk.
view::Answer startHostSkillShow(view::PlayState& play, view::ViewCommand& command);
// The skip button's release: the show hidden and the walk resumed at once.
void skipWishShow();
// The show hidden: `hostSkillShow` and `skip` untouchable and hidden, the panels' fades stopped
// (which ends the item sequence).
void hideHoseSkillShow();

// ---- The descent show ---------------------------------------------------------------------------

// The goddess skill has fired for the command's team: the title (about 2.1 s), then the
// portraits' flight (hostSkill2); about 7.1 s with one goddess, after which the banner shows and
// the walk resumes. Stops the walk; without its widgets it goes on at once (printed).
view::Answer hostSkill(view::PlayState& play, view::ViewCommand& command);
// The second stage: the team's goddesses (at most two, in their slot order) fly in on their
// portraits, bob, and fly off; then the show is parked off screen and the banner shown.
void hostSkill2(const view::cmd::hostSkill& action);
// Forty sparkles burst from the screen's centre on the streak layer and remove themselves.
void starEffect();
// Fifty to a hundred feathers burst from the screen's centre on the feather layer.
void feathEffect();

// ---- The goddess-skill banner -------------------------------------------------------------------

// Lifts the screen's root by height, bringing in the banner under the board, while the top bar
// (`info2`, `mian_btn`, `pvp_info`) keeps its place by margins grown by as much; height 0 puts
// everything back and stops the banner's pulse. Unless noUpdate, the banner is refreshed.
void showHostRunningPanel(double height = 72, bool noUpdate = false);
// The local side's goddess buffs and the rounds they still last (3 from the round after the one
// the skill fired in); collapsed when none are left or the skill has not fired.
void updateHostRoundStaus();

// ---- The skill-name banner ----------------------------------------------------------------------

// A monster casts a skill: the battle's animations pause 0.8 s while its name slides in from the
// left and the monster pulses; then they resume with the walk and the banner fades out. Stops the
// walk.
view::Answer skillNameEffect(view::PlayState& play, view::ViewCommand& command);

}  // namespace battle::scene
