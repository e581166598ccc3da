// The paint gift pad's picture: the grid of 50 by 50 cells a paint gift carries, its text form
// `giftPaint` (2500 characters of "0" and "1", the top row first, each row from the left), and the
// rules of drawing on it: the line a stroke draws between two touches, the pen's cell and the
// eraser's block, and the count of set cells a send accepts; and the pad screen the gift panel
// opens for a paint gift (presentPaintPad.cpp): the saved drawings as thumbnails, the drawing
// area, the pen and eraser and the send. The pad's state (its root, bound tree, grid, tool, stroke
// and the loaded row) lives while it is open; the gift overlay reads other players' pictures with
// the same reader.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/tool.h"

namespace scene::presentPaint {

inline constexpr int kSide = 50;
inline constexpr std::size_t kPaintLength = kSide * kSide;
inline constexpr double kCellSize = 10;  // points, in the 500 by 500 drawing area
inline constexpr int kMinCells = 20;
inline constexpr int kMaxCells = 1000;
inline constexpr const char* kLimitText = "魔图点数限制20-1000";

// Tools.
inline constexpr int kPen = 1;
inline constexpr int kEraser = 2;

// A cell: x from 1 (left) to 50, y from 1 (bottom) to 50.
struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

struct Grid {
    std::array<bool, kPaintLength> set{};  // by the text's position less 1
    bool at(Cell cell) const;
    void mark(Cell cell, bool on);
    int count() const;
};

// The position, from 1, of the cell's character in the text.
std::size_t positionOf(Cell cell);

// The text of the grid.
std::string giftPaint(const Grid& grid);
// The cells a saved text marks: only its first 2500 characters count, a "1" sets its cell and any
// other character leaves it empty; a shorter text sets what it holds.
Grid gridOf(std::string_view paint);
// Whether a text is a picture another player may send: exactly 2500 characters of "0" and "1" with
// 20 to 1000 set cells.
bool isSendable(std::string_view paint);

// The cell of a point of the drawing area, none outside the grid.
std::optional<Cell> cellAt(double px, double py);
// The cells of a stroke from one touch to the next, both included: straight steps along the
// longer axis first, as many as the two distances differ, then diagonal ones.
std::vector<Cell> lineBetween(Cell from, Cell to);
// What the tool does at a cell: the pen sets it; the eraser clears the block 5 across and 3 high
// centred on it, clipped at the grid's edges.
void apply(Grid& grid, int tool, Cell cell);

// A stroke on the grid: touches in the area's points; one outside the grid is passed over and the
// stroke goes on from its last cell inside. The end of a touch forgets that cell.
struct Stroke {
    std::optional<Cell> last;
};
void touch(Grid& grid, Stroke& stroke, int tool, double px, double py);
void release(Stroke& stroke);

// Whether a drawing of that many set cells may be sent.
bool countAccepted(int cells);

// ---- The saved drawings -------------------------------------------------------------------------
// The table "PresentPaint" of the file database keeps the last drawings sent, at most kKeptRows;
// the pad lists them from the player state's `presentPaint` ({"id", "paint"} records), read anew
// at each opening.
inline constexpr std::size_t kKeptRows = 10;

// Reads every row in ascending id into `presentPaint`; false (the list left empty) when the
// statement fails.
bool readSaved();
// Keeps a drawing that was sent: over the loaded row it came from, or as a new row, first deleting
// the oldest row of the list as read when it holds kKeptRows or more. Values are bound. False when
// a statement fails.
bool save(const std::string& paint, std::optional<std::int64_t> selectedId);

// ---- The pad screen ------------------------------------------------------------------------------
inline constexpr const char* kLayout = "tavo/present_paint";
inline constexpr int kDepth = 108;
inline constexpr const char* kCellImage = "tvUI/heige.png";
inline constexpr double kThumbCell = 1;  // a thumbnail shows each set cell as one point
inline constexpr double kSlide = 800;
inline constexpr double kSlideSeconds = 0.3;
inline constexpr double kEaseRate = 2;

// What the pad needs of the module that opens it: the gift panel sends the drawing.
struct Parent {
    std::function<void(const std::string& paint)> presentWithPaint;
};

struct PadState {
    platform::engine::NodePtr this_;
    tool::WidgetDesc widget;
    Parent parent;
    Grid grid;
    int tool = kPen;
    Stroke stroke;
    std::optional<std::int64_t> selected;  // the id of the loaded row
    platform::engine::NodePtr batch;       // the grid's cell sprites, one per set cell
    std::array<platform::engine::NodePtr, kPaintLength> sprites{};
    std::vector<platform::engine::NodePtr> thumbnails;  // in the list's order
    bool closing = false;
};
PadState& pad();
bool isOpen();

// parentModule is a Parent (anything else: the send reaches nobody, printed). onlyWidget: the
// layout a plain child of parent. Answers the root.
platform::engine::NodePtr create(const platform::engine::NodePtr& parent,
                                 const std::any& parentModule, bool onlyWidget = false);
void exit();
// The back button's and an outside tap's handler: on release the pad slides out, then exits.
void onBack(const std::string& event);
// The steps the controls take, also the tests' way in.
void loadSaved(std::size_t index);
void chooseTool(int tool);
void send();

void reset();

}  // namespace scene::presentPaint
