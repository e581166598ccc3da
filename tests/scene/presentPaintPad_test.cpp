// The paint pad screen on a running main scene: the saved drawings' thumbnails, drawing with the
// pen and the eraser through touches on the area, loading a saved drawing, the send with its
// limits and its row, and the pad's entrance and its ways out.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/db.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/kit.h"
#include "scene/presentPaint.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "toolFixture.h"

namespace {

namespace paint = scene::presentPaint;
namespace sceneManager = scene::sceneManager;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace touch = platform::engine::ui::testing;

// A drawing of count cells, set row by row from the top left.
std::string drawingOf(int count) {
    // Characters run along the top row first, so drawingOf(30) marks columns 1 to 30 of row 50 and
    // drawingOf(100) fills rows 50 and 49. The count must not exceed kPaintLength, since fill_n
    // checks no bound.
    std::string text(paint::kPaintLength, '0');
    std::fill_n(text.begin(), count, '1');
    return text;
}

// Runs the pad inside a running main scene with real databases. The two aliases below share this
// one fixture and give the tests their suite names.
class PadScreen : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        ASSERT_TRUE(logic::db::startDatabases());
        sceneManager::change(sceneManager::SceneType::mainScene);
        // Lets the scene change run its course before a test hangs the pad on the running root.
        advance(0.6);
    }
    void TearDown() override {
        // The pad holds a callback into this fixture, so it goes first. Some tests have closed the
        // pad themselves by now, so this call also runs with no pad open.
        paint::exit();
        ToolFixture::TearDown();
    }
    // Returns with the pad at rest, since the advance outlasts the slide by 0.05 seconds. A failed
    // ASSERT here ends just this helper, and the test itself carries on.
    void open() {
        paint::Parent parent{[this](const std::string& p) { sent.push_back(p); }};
        ASSERT_TRUE(paint::create(sceneManager::runningRoot(), parent));
        advance(paint::kSlideSeconds + 0.05);
    }
    // Gives null for a path the pad doesn't have. The pad must be open, as the lookup goes through
    // its current state.
    static ui::WidgetPtr at(const std::string& path) {
        const auto* node = paint::pad().widget.at(path);
        return node ? node->obj : nullptr;
    }
    // The world point of the centre of a cell of the area.
    static engine::Vec2 cellPoint(paint::Cell cell) {
        // Cells count from 1 at the bottom left, so cell 1 has its centre half a cell in and cell
        // 50 at 49.5 cells. The area's transform turns that into the world point a touch needs.
        return at("paint_area")->worldTransform().apply(
            {(cell.x - 0.5) * paint::kCellSize, (cell.y - 0.5) * paint::kCellSize});
    }
    // Places count from 1, so item_1 shows the first saved row, index 0 in userdata.
    static ui::WidgetPtr item(int place) {
        const ui::WidgetPtr found =
            scene::kit::findDescendant(at("list"), "item_" + std::to_string(place));
        EXPECT_TRUE(found) << place;
        return found;
    }
    // Touches by point and not by widget: a tap on the area widget couldn't choose the cell.
    static void tapCell(paint::Cell cell) {
        touch::press(cellPoint(cell));
        touch::release(cellPoint(cell));
    }
    static std::size_t cellSprites() {
        const engine::NodePtr& batch = paint::pad().batch;
        return batch ? batch->children().size() : 0;
    }
    // Reads the table itself, not the copy in userdata, so it shows what was really stored.
    // Ordering by id puts the oldest row first.
    static std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const logic::db::Row& row :
             logic::db::query(logic::db::fDB(), "SELECT paint FROM PresentPaint ORDER BY id").rows)
            out.push_back(row.at("paint"));
        return out;
    }
    static void saveRows(const std::vector<std::string>& paints) {
        for (const std::string& p : paints) {
            // Rereading before each save keeps the list in userdata in step with the table while
            // rows are being added.
            ASSERT_TRUE(paint::readSaved());
            ASSERT_TRUE(paint::save(p, std::nullopt));
        }
    }
    std::vector<std::string> sent;
};

using presentPaint_pad = PadScreen;
using presentPaint_send = PadScreen;

TEST_F(presentPaint_pad, opensWithTheSavedDrawingsAnEmptyGridAndThePen) {
    std::string heart(paint::kPaintLength, '0');
    // Nine distinct cells, which is the sprite count expected of the third thumbnail. positionOf
    // counts from 1, hence the minus one for the string index.
    for (const paint::Cell cell : {paint::Cell{25, 30}, {24, 31}, {26, 31}, {23, 32}, {27, 32},
                                   {25, 29}, {24, 28}, {26, 28}, {25, 27}})
        heart[paint::positionOf(cell) - 1] = '1';
    saveRows({drawingOf(30), "broken", heart});
    open();
    const paint::PadState& s = paint::pad();
    ASSERT_EQ(s.thumbnails.size(), 3u);
    EXPECT_EQ(s.thumbnails[0]->children().size(), 30u);
    EXPECT_EQ(s.thumbnails[1]->children().size(), 0u) << "a malformed row shows an empty picture";
    EXPECT_EQ(s.thumbnails[2]->children().size(), 9u);
    EXPECT_EQ(cellSprites(), 0u);
    EXPECT_EQ(s.tool, paint::kPen);
    EXPECT_TRUE(at("pen_btn")->isBright());
    EXPECT_FALSE(at("eraser_btn")->isBright());
    EXPECT_FALSE(s.selected);
    // A drawing on the area, for the picture.
    touch::drag(cellPoint({5, 45}), cellPoint({45, 5}), 20);
    touch::drag(cellPoint({5, 5}), cellPoint({45, 45}), 20);
    support::savePicture(*sceneManager::scene(), "drawing");
}

TEST_F(presentPaint_pad, slidesInFromTheRightAndOutAgainBeforeItCloses) {
    paint::Parent parent;
    const engine::NodePtr root = paint::create(sceneManager::runningRoot(), parent);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->localZOrder(), paint::kDepth);
    // The pad starts kSlide to the right of its resting place, so this has to be read before time
    // advances.
    const double home = root->position().x - paint::kSlide;
    advance(paint::kSlideSeconds + 0.05);
    EXPECT_DOUBLE_EQ(root->position().x, home);
    touch::tap(*at("back_btn"));
    // Half the slide is the moment to look: the pad has left its resting place but must still
    // count as open.
    advance(paint::kSlideSeconds / 2);
    EXPECT_TRUE(paint::isOpen()) << "the pad slides out before it closes";
    EXPECT_GT(root->position().x, home);
    advance(paint::kSlideSeconds);
    EXPECT_FALSE(paint::isOpen());
    // The local pointer keeps the node alive after the close, so its detachment from the scene can
    // be checked.
    EXPECT_FALSE(root->parent());
}

TEST_F(presentPaint_pad, aTapOutsideTheControlsIsTheBack) {
    open();
    // Above the drawing area, beside the back button: the pad's backdrop, no control.
    const engine::Vec2 point = paint::pad().this_->worldTransform().apply({400, 810});
    // The centre of the backdrop lies under the drawing area, so the area takes this tap and the
    // pad stays open. The tap returns the widget that received it.
    EXPECT_EQ(touch::tap(*at("bg")), at("paint_area").get()) << "the area is a control";
    EXPECT_TRUE(paint::isOpen());
    touch::press(point);
    touch::release(point);
    advance(paint::kSlideSeconds + 0.1);
    EXPECT_FALSE(paint::isOpen());
}

TEST_F(presentPaint_pad, penAndEraserTapsSetAndClearTheirCells) {
    open();
    paint::PadState& s = paint::pad();
    tapCell({10, 10});
    EXPECT_TRUE(s.grid.at({10, 10}));
    EXPECT_EQ(s.grid.count(), 1);
    ASSERT_EQ(cellSprites(), 1u);
    const engine::NodePtr& sprite = paint::pad().batch->children().front();
    EXPECT_EQ(sprite->position().x, 90);
    EXPECT_EQ(sprite->position().y, 90);
    // The sprite's drawn width is its content width times its scale, and it must cover exactly one
    // cell.
    EXPECT_DOUBLE_EQ(sprite->contentSize().width * sprite->scaleX(), paint::kCellSize);
    // Fill a corner block and the middle, then erase one tap at each.
    s.grid = paint::gridOf(std::string(paint::kPaintLength, '1'));
    touch::tap(*at("eraser_btn"));
    EXPECT_FALSE(at("pen_btn")->isBright());
    EXPECT_TRUE(at("eraser_btn")->isBright());
    tapCell({20, 20});
    // The eraser takes 5 by 3 cells around the touched one, so away from the edges 15 of the 2500
    // go.
    EXPECT_EQ(s.grid.count(), 2500 - 15);
    tapCell({1, 1});
    EXPECT_EQ(s.grid.count(), 2500 - 15 - 6) << "3 by 2 at the corner";
    // The grid was filled by assignment, not by touches, so 2485 - 6 = 2479 sprites can't come
    // from just removing those of the erased cells. The batch has to follow the whole grid.
    EXPECT_EQ(cellSprites(), static_cast<std::size_t>(s.grid.count()))
        << "a sprite for each set cell, none for a cleared one";
}

TEST_F(presentPaint_pad, aStrokeJoinsItsTouchesAndOneLeavingTheAreaComesBackJoined) {
    open();
    // A reference, so the counts below follow the strokes as they change the pad's own grid.
    const paint::Grid& grid = paint::pad().grid;
    touch::press(cellPoint({1, 1}));
    ui::touchMoved(cellPoint({4, 2}));
    touch::release(cellPoint({4, 2}));
    for (const paint::Cell c : {paint::Cell{1, 1}, {2, 1}, {3, 1}, {4, 2}}) {
        EXPECT_TRUE(grid.at(c)) << c.x << "," << c.y;
    }
    // Three columns across and one row up give two straight steps and then one diagonal: four
    // cells with the start.
    EXPECT_EQ(grid.count(), 4);
    // Out past the right edge and back in two rows higher: the last cell inside joins the new one.
    touch::press(cellPoint({48, 20}));
    // Forty points right of the last column's centre is outside the area. The finger stays down,
    // so the stroke goes on without setting a cell here.
    ui::touchMoved({cellPoint({50, 20}).x + 40, cellPoint({50, 20}).y});
    ui::touchMoved(cellPoint({50, 22}));
    touch::release(cellPoint({50, 22}));
    for (const paint::Cell c : {paint::Cell{48, 20}, {49, 21}, {50, 22}}) {
        EXPECT_TRUE(grid.at(c)) << c.x << "," << c.y;
    }
    // The earlier four and the diagonal's three. The excursion past the edge added none.
    EXPECT_EQ(grid.count(), 7);
    // A new press starts a new stroke: nothing joins it to the last one.
    tapCell({10, 40});
    // Joined to (50,22), this tap would have drawn 40 new cells and made 47.
    EXPECT_EQ(grid.count(), 8);
}

TEST_F(presentPaint_pad, loadingASavedDrawingReplacesTheGrid) {
    saveRows({drawingOf(30), std::string(10, '1')});
    open();
    // This cell is not in the saved drawing, so finding it clear after the load shows a
    // replacement and not a merge.
    tapCell({25, 25});
    touch::tap(*item(1));
    paint::PadState& s = paint::pad();
    EXPECT_EQ(s.grid.count(), 30);
    EXPECT_FALSE(s.grid.at({25, 25}));
    EXPECT_EQ(cellSprites(), 30u);
    // The selection is the row's database id, not its place in the list. A later send uses it to
    // find the row to replace.
    EXPECT_EQ(s.selected, logic::userdata::data().presentPaint[0]["id"].get<std::int64_t>());
    // A short row sets what it holds.
    touch::tap(*item(2));
    // The ten cells were already set by the first drawing, so a count of 10 and not 30 shows that
    // the rest were cleared.
    EXPECT_EQ(s.grid.count(), 10);
    EXPECT_TRUE(s.grid.at({1, 50}));
}

TEST_F(presentPaint_send, onlyTwentyToAThousandCellsAreSent) {
    struct Case {
        int cells;
        bool sent;
    };
    // Both limits are tried from each side. Every round ends with the pad closed, by the send or
    // by hand, so the next can open a new one.
    for (const Case c : {Case{19, false}, Case{20, true}, Case{1000, true}, Case{1001, false}}) {
        SCOPED_TRACE(c.cells);
        sent.clear();
        open();
        paint::pad().grid = paint::gridOf(drawingOf(c.cells));
        // Accepted rounds leave their rows in the table, so the check compares with the count
        // before the tap.
        const std::size_t before = rows().size();
        touch::tap(*at("send_btn"));
        if (c.sent) {
            EXPECT_EQ(sent, std::vector<std::string>{drawingOf(c.cells)});
            EXPECT_EQ(rows().size(), before + 1);
            // The pad is still sliding out at this point, and the disabled button keeps a second
            // tap from sending the drawing twice.
            EXPECT_FALSE(at("send_btn")->isEnabled());
            advance(paint::kSlideSeconds + 0.1);
            EXPECT_FALSE(paint::isOpen());
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(rows().size(), before);
            ASSERT_TRUE(scene::alert::this_());
            // The alert is dismissed first, to show that closing it leaves the pad and its drawing
            // in place.
            scene::alert::exit();
            EXPECT_TRUE(paint::isOpen());
            EXPECT_EQ(paint::pad().grid.count(), c.cells) << "the drawing stays to go on with";
            paint::exit();
        }
    }
}

TEST_F(presentPaint_send, aNewDrawingOverTenRowsDropsTheOldestAndALoadedOneReplacesItsRow) {
    std::vector<std::string> ten;
    // Rows hold 21 to 30 cells, so each can be told apart by its count.
    for (int i = 1; i <= 10; ++i) ten.push_back(drawingOf(20 + i));
    saveRows(ten);
    open();
    paint::pad().grid = paint::gridOf(drawingOf(100));
    touch::tap(*at("send_btn"));
    advance(paint::kSlideSeconds + 0.1);
    std::vector<std::string> kept = rows();
    ASSERT_EQ(kept.size(), 10u);
    // The row with 21 cells made room, leaving 22 to 30 and the new 100.
    EXPECT_EQ(kept.front(), drawingOf(22));
    EXPECT_EQ(kept.back(), drawingOf(100));

    open();
    // After the drop the places hold 22, 23 and 24 cells, so the third is the drawing with 24.
    touch::tap(*item(3));  // drawingOf(24)
    tapCell({50, 1});
    touch::tap(*at("send_btn"));
    advance(paint::kSlideSeconds + 0.1);
    std::string changed = drawingOf(24);
    changed.back() = '1';
    // One entry from each send, since the list isn't cleared when the pad is opened again.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back(), changed) << "the bottom right cell is the last character";
    kept = rows();
    ASSERT_EQ(kept.size(), 10u);
    // Index 2 is where the drawing was loaded from: the changed row keeps its place in id order
    // and no other row is dropped.
    EXPECT_EQ(kept[2], changed);
}

}  // namespace
