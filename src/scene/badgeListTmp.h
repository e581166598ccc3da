// The older badge grid: the badge grid in its second form, over the same layout and host record,
// kept for the workshop's overview view (which no path enters). It shows no marks and no tip
// line, lists by the host's view without the limit-break order, and a tap on any badge opens the
// equipment choice (while `isToEquip`) or the detail page; a long press does nothing. One exists
// at a time: this unit owns its settings and, from `create` to `exit`, its root, list and scroll
// list; the sort choice is the grid's.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/json.h"
#include "scene/badgeGrid.h"
#include "scene/badgeList.h"
#include "scene/kit.h"

namespace scene::badgeListTmp {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kEquipImage = "text/zb.png";

struct Settings {
    bool isStreng = false;
    bool isBadgeType2 = false;
    bool isBadgeType3 = false;
    bool isToEquip = false;  // the grid chooses a badge for equipment
};
Settings& settings();

struct State {
    badgeList::Host host;
    badgeGrid::Grid grid;  // the selected badges in display order, the root, the scroll list
    std::optional<std::int64_t> target;  // kept; the older grid shows no marks
    bool onlyWidget = false;
    bool entered = false;
    bool equipOpen = false;
    backList::TouchFn btnHandler;
};
State& state();
bool isOpen();

// The listed badges for the host as it stands: not exploring, of a listed type; workshop view 2
// only templates that awaken, view 3 nothing; the awakening order in view 2, else the key order.
std::vector<std::int64_t> selection(const badgeList::Host& host, const Settings& settings);
// Whether a listed badge gets a cell: serving no role (its marks' `roleId`), or with `isStreng`.
bool hasCell(std::int64_t id, const Settings& settings);

NodePtr create(const NodePtr& parent, badgeList::Host host, double offsetY = 0,
               bool onlyWidget = false);
void setBadgeListBtn(const std::string& title, backList::TouchFn handler = {});
void refreshBadgeList(std::optional<std::int64_t> target = std::nullopt);
void onTap(std::int64_t id);
// Inert in the older grid.
void showInfo(std::int64_t id);
Json getBadgeInfoByIndex(std::int64_t index);
void onCloseBadgeInfo();
void onCloseEquipChoose();
void shakeBadge(std::int64_t id);
void onEnter(double seconds);
void onExit(double seconds);
void exit();

void reset();

}  // namespace scene::badgeListTmp
