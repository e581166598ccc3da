// The badge grid: the scrolling grid of the player's own badges that a host screen embeds below
// its own panels (five cells a row, a sort button, an optional action button, the count against
// the capacity). The host decides which badge types are listed and what a tap means; the grid
// selects and orders the records of `BadgeList`, draws and marks them, reports taps back, opens
// the detail page on a long press (paging through its own list) and the page of a template its
// workshop host lists as a material. One grid exists at a time: this unit owns its state from
// `create` to `exit`, and the sort choice for the whole run. Hosts drive it: the badge workshop,
// the badge assignment of teams, the older evolution screen.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/backList.h"
#include "scene/badgeGrid.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::badgeList {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/badgeList";
inline constexpr const char* kTeamImage = "text/sz.png";
inline constexpr const char* kLockImage = "text/sd.png";
inline constexpr double kCellWidth = 116;
inline constexpr double kCellHeight = 120;
inline constexpr double kLabelWidth = 96;  // a sort label wider than this is scaled down to it

// What the host writes before `create` and before every `refreshBadgeList`.
struct Settings {
    bool isStreng = false;      // cells are added only while set; the count counts either way
    bool isBadgeType2 = false;  // also list strengthening material
    bool isBadgeType3 = false;  // also list awakening material
};
Settings& settings();

// The host as the grid sees it. `view` is the workshop's (1 strengthen, 2 awaken, 3 limit break);
// any other host leaves it empty.
struct Host {
    NodePtr this_;  // hidden while the detail page is open
    std::function<void(std::int64_t id)> badgetClick;
    std::function<void(std::int64_t id)> badgeDisabledClick;  // optional
    std::function<void()> onCloseBadgeInfo;                   // optional
    std::optional<int> view;
};

// The mark a cell shows for a target badge.
enum class Mark { none, inTeam, limitBreak, skill, sameElement };

// What an embedded grid holds while open, in either of its forms (this one and the older grid of
// badgeListTmp).
struct Embedded {
    Host host;
    badgeGrid::Grid grid;  // the listed badge ids in display order, the root, the scroll list
    std::optional<std::int64_t> target;
    bool onlyWidget = false;
    backList::TouchFn btnHandler;  // the action button's, set by setBadgeListBtn
};
// The action button of an embedded grid: a title shows it calling handler; "" hides it.
void setButton(Embedded& grid, const std::string& title, backList::TouchFn handler);
// An open embedded grid takes the target (or none) and builds its list again with build.
void retarget(Embedded& grid, std::optional<std::int64_t> target, void (*build)());

struct State : Embedded {
    double grow = 0;  // what the root and the list grew by
};
State& state();
bool isOpen();
// The sort choice in force (1-7), kept for the run and shared by every badge grid and the picker.
std::int64_t sortType();
void setSortType(std::int64_t type);

// The selection and order of the listed badges as the host and settings stand now: not in an
// exploration slot, of a listed type, with the workshop view's condition; a badge whose template
// has no row is left out (printed).
std::vector<std::int64_t> selection(const Host& host, const Settings& settings);
// The ids of badges in exploration slots (entries whose `badgeId` does not read are skipped).
std::vector<std::int64_t> exploringIds();
// The mark of a badge for a target (none without one, or for the target itself).
Mark markFor(std::int64_t id, std::optional<std::int64_t> target);
// "数量" n "/" capacity.
std::string countText(std::size_t n);

NodePtr create(const NodePtr& parent, Host host, double offsetY = 0, bool onlyWidget = false);
// A title shows the action button calling handler; "" hides it.
void setBadgeListBtn(const std::string& title, backList::TouchFn handler = {});
// Sets (or clears) the target and rebuilds from the records as they are now; keys are kept.
void refreshBadgeList(std::optional<std::int64_t> target = std::nullopt);
// A tap on a listed badge, as the scroll list reports it.
void onTap(std::int64_t id);
// Opens the detail page for a badge, as a long press does.
void showInfo(std::int64_t id);
// The page record of the i-th listed badge; null outside 1..n.
Json getBadgeInfoByIndex(std::int64_t index);
// The page's close: the grid and the host shown again, then the host's own.
void onCloseBadgeInfo();
// A workshop's look at a badge template it lists as a material: the detail page of a record of
// that template with nothing gained, opened on parent (isEquip and onlyWidget as the page's create
// takes them) while the workshop's root and the grid hide; when it closes, the grid's page close
// runs and the root shows again if it is still open. Nothing while the root is closed.
void showTemplatePage(std::int64_t tid, const NodePtr& parent, const NodePtr* root, bool isEquip,
                      bool onlyWidget = false);
// The tips of the ticker along the bottom, in order.
const std::vector<std::string>& tips();
// Shakes the badge's cell when it is on screen; nothing otherwise.
void shakeBadge(std::int64_t id);
// The root up from 700 below into place (easing out) / 700 down (easing in) in seconds.
void onEnter(double seconds);
void onExit(double seconds);
// A sort choice made: the list built again under it.
void onSortChanged(std::int64_t type);
void exit();

// The calls a host makes on an embedded grid, as a record: the older grid (badgeListTmp) offers
// the same calls through one.
struct Calls {
    NodePtr (*create)(const NodePtr& parent, Host host, double offsetY, bool onlyWidget);
    void (*setBadgeListBtn)(const std::string& title, backList::TouchFn handler);
    void (*refreshBadgeList)(std::optional<std::int64_t> target);
    void (*onTap)(std::int64_t id);
    void (*showInfo)(std::int64_t id);
    Json (*getBadgeInfoByIndex)(std::int64_t index);
    void (*onCloseBadgeInfo)();
    void (*shakeBadge)(std::int64_t id);
    void (*onEnter)(double seconds);
    void (*onExit)(double seconds);
    void (*exit)();
};

void reset();

}  // namespace scene::badgeList
