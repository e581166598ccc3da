// The board view of the battle screen: draws the hexagonal link board that the battle rules keep
// (`swapData`) on the screen's board panel, gates and covers it, turns the player's finger into a
// link path (with its looks, sounds, counter badge and the preview of the fighters it powers) and
// hands a finished path to the scene. It never changes what a cell holds. Owns one board's view
// state: the tile records, the path, the panel and cover, the badge, the gesture and the pending
// cover change; the model is shared with the battle record. Driven by the battle scene (`init` on
// each battle screen, the entrance, the direct calls of the turn flow), by the command player
// (`panelVisable`, `swapTouchStatus`, `swapComing`) and by touches on the board panel.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/conf.h"
#include "battle/swapLogic.h"
#include "battle/view.h"
#include "platform/engine/action.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"

namespace battle::swap {

using platform::engine::NodePtr;
using platform::engine::Vec2;

// The sparkle loop of a bonus tile: `stop()` ends the loop and removes its live sparkle.
struct StarLoop {
    platform::engine::ActionPtr loop;
    std::weak_ptr<platform::engine::Node> sparkle;
    std::function<void()> stop;
};

// The view of one board cell.
struct tileView {
    int row = 0;
    int col = 0;
    double x = 0;  // the centre, in the board panel's own coordinates
    double y = 0;
    const std::array<conf::Offset, 6>* nextPos = nullptr;
    bool selected = false;  // in the link path (or dimmed by the tutorial)
    NodePtr obj;            // the tile's image on the panel
    NodePtr path;           // the link segment into this tile from the previous one
    std::shared_ptr<StarLoop> starObj;
    NodePtr iceObj;
    NodePtr bombObj;
    NodePtr burstObj;  // the target choice's overlay
    platform::engine::TimerHandle unSelectEffectHandler = 0;  // the delayed unselect sound
};
using TilePtr = std::shared_ptr<tileView>;

// The scene's link-finished function: the path in link order, the side it is for (none: the
// local player) and whether its effects are left out.
using EndCall = std::function<void(const std::vector<conf::Cell>& list,
                                   std::optional<int64_t> teamId, std::optional<bool> noEnd)>;

// The open target choice of a board-targeting skill: the skill's `propName` (its presence
// routes the board's touches to the choice), the tiles highlighted now, the directions of the
// neighbours it hits (1 to 6), the cell type its change look shows (none: each tile keeps its
// own image), the cells a touched tile selects and the look put on and taken off them.
struct selectSwapRecord {
    std::string flag;
    std::vector<TilePtr> lastSelect;
    std::vector<int> idList;
    std::optional<int> changTo;
    std::function<std::vector<TilePtr>(const TilePtr&)> selectHandler;
    std::function<void(const TilePtr&)> effectHandler;
    std::function<void(const TilePtr&)> unEffectHandler;
    std::function<void(const TilePtr&)> reStartEffectHandler;  // the burst look only
};

struct Gesture {
    bool start = false;  // a gesture began on an open board
    double x = 0;
    double y = 0;
};

struct State {
    std::shared_ptr<swapLogic::swapData> SwapData;  // the model, shared with the battle record
    std::map<int, std::map<int, TilePtr>> iconList;  // [row][col]
    std::vector<TilePtr> selectList;                  // the link path, in link order
    NodePtr panel;
    NodePtr top;  // the cover
    NodePtr clipPanel;
    NodePtr hit;
    NodePtr hitLabel;
    EndCall endCall;
    bool panelTouch = false;
    Gesture touch;
    bool cpuConnect = false;
    platform::engine::TimerHandle cpuSelectEffectHandler = 0;
    platform::engine::TimerHandle cpuSelectHandler = 0;
    platform::engine::TimerHandle panelVisableHandler = 0;
    std::vector<conf::Cell> bombEffectList;
    int64_t superTeamId = 0;
    // The target choice of a board-targeting skill while it is open: touches go to it. It lives
    // with the view, not in the rules' board record, because it holds the view's tiles.
    std::optional<selectSwapRecord> selectSwap;
    bool selectTouch = false;  // a target gesture began
    // The tutorial's tip for a too-short link; the guide tips set it.
    std::function<void()> guideFunc;
    // The cells a guided link asks for (the last swapAndConnect), in link order; empty when none.
    std::vector<conf::Cell> guidedCells;
    double sx = 0, sy = 0, diffX = 0, diffY = 0;
};
State& state();

// ---- Geometry -----------------------------------------------------------------------------------

// The centre of (row, col) for the origin and half-sizes of `init`.
Vec2 tileCentre(int row, int col, double sx, double sy, double diffX, double diffY);
// The hit hexagon's corners around a tile's centre, sectors 1 to 6 between consecutive corners.
extern const std::array<Vec2, 6> pointList;
// Whether the point lies in the triangle (area sum within 0.001 of the triangle's area).
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
// The first sector (1 to 6) that holds the point relative to a tile's centre, or 0.
int sectorOf(Vec2 relative);
// Whether `point` (panel coordinates) lies in the tile's hexagon grown by 1 / factor.
bool inTile(const tileView& tile, Vec2 point, double factor);
// Bomb direction to degrees: 0, 53, 127.
double getRoateForRoate(int r);

// ---- Building and looks -------------------------------------------------------------------------

void init(const NodePtr& widget, const NodePtr& cli, const NodePtr& bgTop, const NodePtr& hit,
          const NodePtr& hitLabel, std::shared_ptr<swapLogic::swapData> swapData, double sx,
          double sy, double diffX, double diffY, EndCall endCall);
void setData(bool starFlag = false);
void checkMarkStatus(tileView& tile);
void setBombEffect(tileView& tile, const swapLogic::cell& cell);
void addStarEffect(tileView& tile);
void armatureBlend(const NodePtr& node);
// Refreshes the looks and shows every tile (nothing calls it).
void swapVisiable();

// ---- Entrance, cover and touch gate -------------------------------------------------------------

void allMoveEffect(std::function<void()> func);
void swapComing(std::function<void()> func);
view::Answer swapComing(view::PlayState& play, view::ViewCommand& command);
void canTouch(bool flag);
void setPanelVisable(bool flag);
view::Answer panelVisable(view::PlayState& play, view::ViewCommand& command);
view::Answer swapTouchStatus(view::PlayState& play, view::ViewCommand& command);

// ---- Link input ---------------------------------------------------------------------------------

// The board panel's touch handler: event name and the touch's world point.
void onTouch(const std::string& event, Vec2 location);
// One step of the path for a point in panel coordinates (at most one change).
void onMove(Vec2 point);
void selectItem(const TilePtr& tile);
void unSelectItem();
void endSelect(std::optional<int64_t> teamId = {}, std::optional<bool> noEnd = {});
std::vector<conf::Cell> onEnd(bool flag = false);

// ---- Target choice ------------------------------------------------------------------------------

// Opens the target choice for a `selectSwapPos` command (its `tpl` row's propName and propNum);
// a new choice replaces an old one.
void onSelectSwap(const view::ViewCommand& command);
// The board's touches while the choice is open (the point in panel coordinates).
void onSelectSwapTouch(const std::string& event, Vec2 point);
// Closes the choice and hands the cell to the scene.
void endSelectSwap(conf::Cell pos);
// The tile and its neighbours in the choice's directions, in their order (none off the board).
std::vector<TilePtr> idSelect(const TilePtr& tile);
// The tile and every other tile of its cell type, rows and columns rising.
std::vector<TilePtr> natureSelect(const TilePtr& tile);
void burstEffect(const TilePtr& tile);
void unBurstEffect(const TilePtr& tile);
void reStartEffect(const TilePtr& tile);
void changeToEffect(const TilePtr& tile);
void unChangeToEffect(const TilePtr& tile);
// The shared start of putting a look on and of taking it off: the tile's actions stopped, upright
// at scale 1.
void normalSelect(const TilePtr& tile);
void normalUnSelect(const TilePtr& tile);
struct UnSelect {
    std::vector<TilePtr> onlyLast;  // only in `last`
    std::vector<TilePtr> onlyList;  // only in `list`
    std::vector<TilePtr> both;      // in both (in `list`'s order)
};
// The difference of two highlight sets, tiles compared by row and column.
UnSelect getUnSelect(const std::vector<TilePtr>& last, const std::vector<TilePtr>& list);

// ---- Badge, counter and preview -----------------------------------------------------------------

// The path's weighted count: 5 for a bonus tile, 1 for any other.
int weightedCount();
void setHit();
void updateSwapCntPercent();
std::vector<battle::spPreview> bombSelectEffect(
    std::optional<std::vector<battle::spPreview>> roleList = std::nullopt);

struct GuidePoint {
    double x = 0;
    double y = 0;
    double roate = 0;
};
// For `pointPos` of a guide tip ({cell {row, col}, offset {x, y}, roate}): the tile's centre
// plus the offset, in panel coordinates; nothing for a cell that is not on the board.
std::optional<GuidePoint> getGuidePointPos(const Json& info);

// The tile record of (row, col), or null.
TilePtr tileAt(int row, int col);

// The super chain's tip: remembers the command's team; for team 1 the super button's counter is
// hidden and `swapTip` shows its pulsing caption instead of the countdown.
void startSuperAction(const view::ViewCommand& command);

void reset();

}  // namespace battle::swap
