// The older badge sale screen, a sub-screen of a host: every owned badge not away on exploration
// in a grid of five a row, then one cell that buys more capacity. The player marks up to ten
// badges for sale (never one in a team, locked, wearing equipment or serving a role), sees the
// count and their gold, confirms them in a panel that lists them and sends the sale; a long
// press opens the quick card. Owns, from create to exit, its root and tree, the list, the scroll
// list, the count and total, the sale list sent, its listeners, ticker and back action; the
// confirmation panel while it is open. The marks it writes are the shared badge marks.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/badgeGrid.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"

namespace scene::badgeSell {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/badge_sell";
inline constexpr const char* kAlertLayout = "tavo/badge_sell_alert";
inline constexpr int kZOrder = 100;
inline constexpr int kAlertZOrder = 20;
inline constexpr int kMaxMarks = 10;
inline constexpr int kRowNum = 5;
inline constexpr int kItemsPerRow = 4;
inline constexpr std::int64_t kCapacityCell = 0;  // the list entry of the capacity cell
// The confirmation panel's entrance: its height grows from nothing past its size, then settles.
inline constexpr double kPanelGrowSeconds = 0.1;
inline constexpr double kPanelOvershoot = 1.1;
inline constexpr double kPanelSettleSeconds = 0.05;

inline constexpr const char* kTitle = "幻神出售";
inline constexpr const char* kInTeamText = "已上阵";
inline constexpr const char* kEquippedText = "该幻神穿戴了装备，是否先卸载装备？";
inline constexpr const char* kNoneMarkedText = "请选择要卖出的幻神";
inline constexpr const char* kUnequippedText = "卸载成功";

struct State {
    badgeGrid::Grid grid;  // the listed badge ids in display order (no capacity cell), the root
    std::any host;
    bool onlyWidget = false;
    int count = 0;                   // badges marked for sale
    std::int64_t total = 0;          // their gold
    std::vector<std::int64_t> sellList;  // the ids the last sell press took
};
State& state();
bool isOpen();

NodePtr create(const NodePtr& parent, const std::any& parentModule, bool onlyWidget = false);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
void onBack();

// A tap on a listed badge (the tap rules), and the long press (the quick card).
void badgetClick(std::int64_t id);
void onLongPress(std::int64_t id);
// The capacity cell: the spend dialog for more capacity.
void onBuy();
// The sale bar's button, and the confirmation panel's.
void onSell();
void onResultOk();
void onResultCancel();
bool panelOpen();
// The ids shown in the open panel, in order; the panel's rows (items per row).
std::vector<std::int64_t> panelIds();
std::vector<int> panelRows();
// The open panel's box (`result_layout`); null while closed.
NodePtr panelBox();

// The confirmation panel's frame for n items, four a row (the sale screen's too): the panel
// (`result_layout`) 600 × (215 + h) and the item area 540 × h, with h the rows' height and 8
// between rows; the template hidden. Answers the centre of the k-th item (from 1) in the area.
struct PanelFrame {
    double h = 0, itemW = 0, itemH = 0, gap = 0;
    platform::engine::Vec2 centre(std::size_t k) const;
};
PanelFrame sizePanel(const ui::WidgetPtr& result, const ui::WidgetPtr& area,
                     const ui::WidgetPtr& templ, std::size_t n);

// A completed sale: the sold ids leave the list, the grid and the marks; the count starts again.
void onSellBadgeSucceed(const Json& idList);
// The lock set changed (the detail page): locks marked anew, a locked badge unmarked.
void onLockRefresh();

// "幻神数量：" and the listed count.
std::string countText();
// Whether a badge stands in one of the teams 1 to 7.
bool inTeam(std::int64_t id);
Json getBadgeInfoByIndex(std::int64_t index);
void onCloseBadgeInfo();

::scene::sceneManager::SubWidgetModule& subWidget();

void reset();

}  // namespace scene::badgeSell
