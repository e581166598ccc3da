// The badge workshop, a sub-screen of the hub: the player places one owned badge as the main badge
// and up to six others as materials, sees what strengthening (view 1) or a limit break (view 3)
// would give, and sends the strengthening; the awakening view (2) shares the layout. It embeds the
// badge grid (scene/badgeList) as its host, writes the grid's display marks, and opens the badge
// detail page to play a result.
//
// Owns, from create to exit: the root and its tree, the view, the slots (main badge first), the
// input gate, the gold of the last preview, the request in flight and the snapshot of a result
// being played, its timers and listeners and its back action. The hub (and the over-capacity
// dialogs) open it through its sub-screen module; the badge handlers call its answers; the hub's
// lower badge tab bar its view switches.
#pragma once
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/json.h"
#include "scene/badgeCell.h"
#include "scene/kit.h"
#include "scene/kit_request.h"
#include "scene/tool.h"

namespace scene::badgeStreng {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;
// One filled slot: the badge and its cell; its template is kept because a result's handler
// takes the consumed records out first.
using Slot = badgeCell::Placed;

inline constexpr const char* kLayout = "tavo/badgestreng";
inline constexpr std::size_t kMaxStrengNum = 6;  // materials; the main badge makes 7 slots
inline constexpr double kLongPressSeconds = 0.3;
inline constexpr double kLongPressSlop = 30;
inline constexpr double kStartDelay = 0.5;
inline constexpr double kSecondAskDelay = 0.1;

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    NodePtr parent;
    std::any parentModule;
    bool onlyWidget = false;
    int view = 1;
    std::vector<Slot> list;  // slot 1 (the main badge) first, then the materials in placing order
    bool touchFlag = false;  // the input gate
    std::int64_t needGold = 0;
    // What the request record's request is: an awakening (breakThroughBadge), else a
    // strengthening or limit break (strengthBadge).
    bool awakening = false;
    // View 2: the owned badges claimed for the main badge's list, and its template before the
    // answer (for the celebration).
    std::vector<std::int64_t> claims;
    std::int64_t beforeEvoBadgeTid = 0;
    // The result being played (celebration, then the detail page): the main badge's record before
    // it, as the handler handed it over, and the materials it used up.
    Json oldBadgeInfo;
    std::int64_t oldBadgeExp = 0;
    std::int64_t oldBadgeSkillLv = 0;
    bool isSkillChange = false;
    int successType = 1;
    std::vector<std::int64_t> consumed;
};
State& state();
// The workshop's request out: one at a time, the spinner, and at the limit the box and the
// workshop takes input again. The handler's note of the request outlives the limit, so a late
// answer still takes the consumed badges out of the bag, and the workshop out of its slots.
kit::Request& request();

// Whether the workshop is open (`this`); setOpen lets the handlers' tests pretend it is.
bool isOpen();
void setOpen(bool open);
// The sub-screen module its hosts open.
::scene::sceneManager::SubWidgetModule& subWidget();

// ---- The sub-screen contract -------------------------------------------------------------------
// Builds the workshop in view 1 with nothing placed, hidden until onEnter; the gate is closed.
NodePtr create(const NodePtr& parent, const std::any& parentModule, bool onlyWidget = false);
// Shows it and plays the entrance; func runs when the gate opens.
void onEnter(std::function<void()> func = {});
// Plays the exit; func runs when the title bar has left.
void onExit(std::function<void()> func = {});
// Releases everything: listeners, slots, the grid, the back action; shows the hub's top bar.
void exit();
// With a module: hides the workshop and the grid and opens m over the same parent; with none:
// lets the open one exit and shows the workshop again.
void createSubWidget(::scene::sceneManager::SubWidgetModule* m,
                     const std::vector<std::any>& info = {});

// ---- Views, slots and hints --------------------------------------------------------------------
void onStrengView();
void onUpdateView();
void onBreakView();
// The grid's taps: an enabled cell places the badge (views 1, 3); a greyed one takes it out.
void badgetClick(std::int64_t id);
void badgeDisabledClick(std::int64_t id);
// A detail page opened from the grid or a slot has closed: the hub's badge tab bar comes back.
void onCloseBadgeInfo();
// Empties every slot; without flag also clears the marks and refreshes the grid.
void removeAll(bool flag = false);
// Empties every slot without refreshing the grid.
void clean();
void showAlert(bool flag, const std::string& text = "");
// Refreshes the preview panel of the current view.
void updateInfo();
// The slot ids in order (the main badge first).
std::vector<std::int64_t> slotIds();

// ---- Strengthening -----------------------------------------------------------------------------
// The start control of views 1 and 3 (the panel's button and the grid's bottom button).
void onStart();
// Reopens (true) or closes the input gate; reopening ends the wait for an answer.
void setTouchEnabled(bool enabled);
// A strengthening answer, already written into `BadgeList` by the handler (the materials taken
// out too): the badge's record as it was before, the answer's new values, its success factor and
// whether the skill rose.
void onUpgradeBadgeLV(const Json& before, const Json& values, const Json& per,
                      const Json& isSkillChange);
// The result's playback (the reel's completion step, which the workshop runs itself when the
// answer arrives): the celebration with the materials' templates, then the detail page; its close
// runs the closing steps. The reel's other host entries do nothing.
void onSlotCompleted();
void stopSlot();
void onCloseSlotMachine();
// The templates a badge's growth line lists for its awakening, in order; and for each, the first
// owned badge of it that is not `main`, not claimed by an earlier entry, not exploring, not locked
// and not in teams 1-7 (none where no badge is left). The older evolution screen claims the same.
std::vector<std::int64_t> listedMaterials(const common::template_::templateRow& row);
std::vector<std::optional<std::int64_t>> claimsFor(std::int64_t main,
                                                   const std::vector<std::int64_t>& listed);

// View 2: sets the main badge to awaken, with one material cell per entry of its list and an owned
// badge claimed for each (never the main badge, an exploring, a locked or a team badge; a cell
// without one is greyed).
void badgetClickUpdate(std::int64_t id);
// The start of view 2: sends the awakening with the claimed ids.
void onEvolution();
// An awakening answer, already applied by the handler (next template, experience and breaks 0,
// the claimed badges taken out): the badge's record before and the awakened badge's id.
void onBreakThroughBadgeSucceed(const Json& before, const Json& badgeId);
// A chapter ticket bought from the workshop's recommendation: go to that chapter.
void onBuyPvpCntSucceed(const Json& chapterId);

// ---- Automatic choice (the panels' `btn_select`, only while a main badge is placed) -------------
// View 1: strengthening materials of the main badge's element first, then of the others; view 3:
// badges of its limit-break group outside teams 1-7. Never the main badge, an exploring or a
// locked badge; six at most, placed without the shake.
void onStrengSelect();
void onBreakSelect();
// View 2: the first owned badge (not exploring) at its level cap before breaks whose whole list can
// be claimed becomes the main badge; else the alert "没有找到符合条件的幻神".
void onUpdateSelect();

// The back control and the back key (on release).
void onBack(const std::string& event);

// The material row: the x of each of `count` cells in a row `width` wide (every cell at y 50),
// centred and 120 apart, or width / count apart when they would not fit.
std::vector<double> materialRowX(std::size_t count, double width);

void reset();

}  // namespace scene::badgeStreng
