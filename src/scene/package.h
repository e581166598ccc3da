// The item bag "道具一览": the equipment bag as a grid of cells (pieces of equipment one a cell,
// materials in stacks), the pieces held against the capacity, the sort button of the bag's menu
// and, last, the cell that buys more capacity; a tap on a cell opens the info popup. The cells are
// counted from the bag (scene/packageCells) and drawn through the counted list, so a bag at the
// bound costs the widgets of one view. A sub-screen of the hub (its table's "prop") and of the
// team hub's bag button; under the hub its back opens the home page, under another host the host
// takes it back. Owns, while open, its root and tree, the cells and the list, and the order in
// force for the whole run.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "scene/kit_screen.h"
#include "scene/packageCells.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/countedList.h"

namespace scene::package {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/badge_choose";
inline constexpr int kZ = 102;
inline constexpr int kPerRow = 5;
inline constexpr double kCellWidth = 116;
inline constexpr double kCellHeight = 120;
inline constexpr double kLeftMargin = 10;
inline constexpr double kLabelWidth = 96;

struct State {
    NodePtr parent;
    std::any host;
    NodePtr this_;
    tool::WidgetDesc widget;
    packageCells::Cells cells;
    std::shared_ptr<widget::countedList::CountedList> list;
    // The badge chooser's team list, which the chooser's cell look masks; the bag fills it never.
    std::vector<std::int64_t> exceptList;
};
State& state();
bool isOpen();

// The order in force (1-3 of the bag's menu), kept for the run.
std::int64_t sortType();

NodePtr create(const NodePtr& parent, const std::any& host);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();
void onBack();
// "数量" + pieces held + "/" + capacity on the count label.
void refreshBadgeNum();
void onSort();
void onSortSettingChangeWithType(std::int64_t type);
// A tap on the cell at a place (the add cell is the last place).
void badgetClick(std::int64_t sellId);
void buyPackageFunc();

// The badge chooser's cell look, carried by the bag though nothing of it draws a badge: a disabled
// record's glow images, icons and element frame grey, the mask on a badge of exceptList.
void showTitleEffectCurrent(const platform::engine::ui::WidgetPtr& cell, std::int64_t badgeId);
// Whether exceptList holds the badge (0 names an empty slot, never a badge).
bool isInTeam(std::int64_t badgeId);
// The badge detail page closed: the bag shows again.
void onCloseBadgeInfo();

sceneManager::SubWidgetModule& subWidget();
void reset();

// What the sale screen, whose layout is of the bag's family, shares with the bag: the tree of the
// title bar (the screen's back on `back_btn`) and of the list (the sort button calling onSort,
// the count strip `top_bar` as the screen gives it, the view, its bar and backdrops, the cell
// template), the list frame (the backdrops grown by the screen's extra height; the count strip, the sort button and the
// title bar kept at their distance from the top; the cell template hidden; the counted list of
// kPerRow cells a row over the list's view), a piece cell's picture (the frame, the icon of its
// `equip` row, the count above one piece) and the sort button's two labels, scaled to kLabelWidth.
tool::WidgetDesc frameTree(const kit::Screen& screen, void (*onSort)(), tool::WidgetDesc countBar);
std::shared_ptr<widget::countedList::CountedList> makeGrid(
    const kit::Screen& screen, std::function<void(const ui::WidgetPtr& cell, std::int64_t sellId)> paint,
    std::function<void(std::int64_t sellId)> itemClick,
    std::function<void(std::int64_t sellId)> itemLongPress = {});
void drawPiece(const ui::WidgetPtr& cell, const packageCells::Cell& item);
// The add cell's button shown and touchable, its release calling buy.
void offerAdd(const ui::WidgetPtr& button, void (*buy)());
void setSortLabel(const kit::Screen& screen, const std::string& label);

}  // namespace scene::package
