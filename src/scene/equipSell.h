// The sale screen "物资出售" / "幻神出售": a full-screen sub-screen on which the player sells for
// gold pieces of the item bag (the supplies tab) or badges (the badge tab). Cells are marked in a
// grid (at most ten pieces in all; a stack's quantity chosen in a small popup), the marked pieces
// and their gold are shown, a result panel lists them and its OK sends the sale; the server's
// answer rebuilds the grid. Around it: the tabs, the sort menu of each kind, a piece's info popup
// and a badge's detail page on a long press, the capacity purchase in the last cell, the count
// label and the tip ticker. Hosts: the team hubs and the bag-full choice of team confirmation,
// co-op confirmation and the badge lottery (which set `currentType` first); the equipment and badge
// handlers call the answers. Owns, while open, its root and tree, the supplies cells (counted from
// the bag, never a record per piece) or the listed badges, the counted list, the marks, the
// popup's cell, the pending sale lists, the team ids and the result panel; `currentType` and the
// two sort types live for the run.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/equipSellMarks.h"
#include "scene/packageCells.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/countedList.h"

namespace scene::equipSell {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/supplies_sell";
inline constexpr const char* kPanelLayout = "tavo/badge_sell_alert";
inline constexpr int kZ = 100;
inline constexpr int kPanelZ = 20;
inline constexpr int kSupplies = 1;
inline constexpr int kBadges = 2;
inline constexpr double kPanelBaseHeight = 215;

inline constexpr const char* kSuppliesTitle = "物资出售";
inline constexpr const char* kBadgesTitle = "幻神出售";
inline constexpr const char* kUnequipAsk = "该幻神穿戴了装备，是否先卸载装备？";
inline constexpr const char* kUnequipped = "卸载成功";
inline constexpr const char* kNoPieces = "请选择要卖出的道具";
inline constexpr const char* kNoBadges = "请选择要卖出的幻神";

struct State {
    NodePtr parent;
    std::any host;
    NodePtr this_;
    tool::WidgetDesc widget;
    packageCells::Cells cells;          // the supplies tab's cells
    packageCells::WornCounts worn;      // the pieces badges wear, by equipment id
    std::vector<std::int64_t> btnList;  // the badge tab's badge ids, in display order
    std::shared_ptr<widget::countedList::CountedList> list;
    equipSellMarks::Marks marks;  // by cell place, on either tab
    std::optional<std::int64_t> popupCell;
    bool firstBadgeBuild = true;
    std::vector<std::int64_t> equipSellList, stoneSellList, badgeSellList;
    std::vector<std::int64_t> teamIds;  // badges in teams 1 to 7, for the sort menu
    bool pageOpen = false;              // the badge detail page opened from here
};
State& state();
bool isOpen();

// The tab shown (kSupplies or kBadges), kept between openings; hosts may set it before opening.
int& currentType();
// The sort types in force on each tab (1-3 supplies, 1-7 badges), kept for the run.
std::int64_t suppliesSortType();
std::int64_t badgeSortType();

NodePtr create(const NodePtr& parent, const std::any& host);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
void onBack();

// The marked pieces and their gold, read from the marks.
std::int64_t counter();
std::int64_t total();

// A tap and a long press on the cell at a place (the add cell is the last place).
void badgetClick(std::int64_t sellId);
void onLongPress(std::int64_t sellId);
// The quantity popup's plus, minus and confirm.
void onPlus();
void onMinus();
void onConfirm();
bool popupShown();
void onCancelAll();
void onSell();
// The result panel's buttons.
void onResultOk();
void onResultCancel();
bool panelOpen();
// The open panel's box (`result_layout`) and its item area; null while closed.
NodePtr panelBox();
NodePtr panelItems();
// A tap on a tab: the other kind shown.
void onTab(int type);
void onSort();
void onSortSettingChangeWithType(std::int64_t type);
// The sort change without a type: the shown tab built anew in the order it keeps (no menu sends
// it at present).
void onSortSettingChange();
// The capacity purchase of the add cell.
void buyPackageFunc();
void refreshBadgeNum();
void onLockRefresh();

// The sale answers: the bag or the stone map is already replaced; the sold badges are already out
// of `BadgeList`.
void onSellEquipSucceed(const Json& equipList);
void onSellStoneSucceed(const Json& stoneList);
void onSellBadgeSucceed(const Json& idList);
// The badge detail page closed.
void onCloseBadgeInfo();

sceneManager::SubWidgetModule& subWidget();
void reset();

}  // namespace scene::equipSell
