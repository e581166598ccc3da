// The badge list: every owned badge in a grid of four a row with the count against the capacity
// and the tip line. In picker mode (`linkToExplore`, set by the exploration screen) badges away on
// exploration or placed in a team are grey and cannot be picked; a pick pushes "BADGE_SELECTED"
// with the id and returns to the host. Otherwise a tap opens the detail page, paging through this
// list. Owns `linkToExplore` (cleared by exit) and, while open, its root, list and scroll list.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/json.h"
#include "scene/badgeGrid.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::badgeList2 {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/badge_list";

struct State {
    bool linkToExplore = false;  // picker mode; cleared by exit
    std::any host;
    badgeGrid::Grid grid;  // every owned badge in display order, the root, the scroll list
};
State& state();
bool isOpen();

// Whether a badge is away on exploration or stands in a slot of the older team layout.
bool isBusy(std::int64_t id);
// The role a badge serves in the older team layout (its role present in `RoleList`), else 0.
std::int64_t roleOf(std::int64_t id);

NodePtr create(const NodePtr& parent, const std::any& parentModule);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
void onBack();
void badgetClick(std::int64_t id);
void refreshBadgeNum();
Json getBadgeInfoByIndex(std::int64_t index);
void onCloseBadgeInfo();

::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::badgeList2
