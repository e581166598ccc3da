#include "widget/scaleList.h"

#include <gtest/gtest.h>

#include "pickerFixture.h"
#include "platform/engine/touch.h"

namespace scaleList = widget::scaleList;
namespace ui = platform::engine::ui;
namespace touch = platform::engine::ui::testing;
using platform::engine::Vec2;

namespace {

class scaleList_picker : public support::PickerFixture {
protected:
    // n items of side w over the panel, centred at (320, 200); the selection left at item 1.
    std::shared_ptr<scaleList::ScaleList> make(int n, double w, double o, bool moveDisable) {
        picker = scaleList::create(panel, 320, 200, o, {[this] { ++settled; }}, moveDisable);
        for (int i = 0; i < n; ++i) picker->pushItem(square(w), i > 0);
        settled = 0;
        return picker;
    }
    void select(int index) {
        picker->middleIndex = index;
        picker->resetAllChildPosition(false, 0);
        settled = 0;
    }
    // Every item where the placement for the current selection puts it.
    void expectAtRest() {
        for (int i = 1; i <= picker->listCnt; ++i) {
            const ui::WidgetPtr& item = picker->list[i - 1];
            EXPECT_DOUBLE_EQ(item->position().x, picker->placeX(i)) << "item " << i;
            EXPECT_DOUBLE_EQ(item->scaleX(), picker->placeScale(i)) << "item " << i;
            EXPECT_EQ(item->position().y, 200);
        }
    }

    std::shared_ptr<scaleList::ScaleList> picker;
    int settled = 0;
};

TEST_F(scaleList_picker, itemsSitEdgeToEdgeAroundTheCentre) {
    struct Case {
        double width, offset;
        int middle;
        std::vector<double> xs;
        std::vector<double> scales;
    };
    const Case cases[] = {
        {400, 0, 4, {-460, -260, -20, 320, 660, 900, 1100}, {0.5, 0.5, 0.7, 1, 0.7, 0.5, 0.5}},
        // the gap of 10 between every two neighbours: 350 to the neighbours, 600 + 20 beyond
        {400, 10, 3, {-280, -30, 320, 670, 920}, {0.5, 0.7, 1, 0.7, 0.5}},
    };
    for (const Case& c : cases) {
        restart();
        make(static_cast<int>(c.xs.size()), c.width, c.offset, true);
        select(c.middle);
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_DOUBLE_EQ(picker->list[i]->position().x, c.xs[i]) << c.offset << " item " << i;
            EXPECT_DOUBLE_EQ(picker->list[i]->scaleX(), c.scales[i]) << c.offset << " item " << i;
        }
    }
}

TEST_F(scaleList_picker, pushingPlacesAtOnceAndWithoutKeepMiddleGoesBackToTheFirst) {
    make(3, 100, 0, true);
    select(3);
    picker->pushItem(square(100), true);
    EXPECT_EQ(picker->middleIndex, 3);
    EXPECT_EQ(picker->listCnt, 4);
    EXPECT_EQ(settled, 1);  // the unanimated placement tells the screen at once
    expectAtRest();
    picker->pushItem(square(100));
    EXPECT_EQ(picker->middleIndex, 1);
    EXPECT_EQ(settled, 2);
    expectAtRest();
    EXPECT_TRUE(picker->list.back()->isTouchEnabled());
    EXPECT_EQ(picker->list.back()->parent(), panel.get());
}

// The screen pushes the next item from changeSelectedItem, which may fall inside the next step's
// animation: the row still takes touches afterwards.
TEST_F(scaleList_picker, aPushDuringAnAnimationLeavesTheRowTouchable) {
    make(3, 100, 20, true);
    select(2);
    picker->middleIndex = 3;
    picker->resetAllChildPosition(true, 0.2);
    advance(0.05);
    picker->pushItem(square(100), true);
    advance(0.5);
    for (const ui::WidgetPtr& item : picker->list) EXPECT_TRUE(item->isTouchEnabled());
    EXPECT_TRUE(panel->isTouchEnabled());
    expectAtRest();
}

TEST_F(scaleList_picker, aTapOnASideItemSelectsItAndTheScreenHearsAfterTheSettle) {
    make(5, 100, 20, true);
    select(3);
    EXPECT_EQ(touch::tap(*picker->list[3]), picker->list[3].get());
    EXPECT_EQ(picker->middleIndex, 4);
    EXPECT_FALSE(picker->list[0]->isTouchEnabled());  // no touches while the row moves
    EXPECT_FALSE(panel->isTouchEnabled());
    advance(0.25);
    expectAtRest();
    EXPECT_TRUE(picker->list[0]->isTouchEnabled());
    EXPECT_TRUE(panel->isTouchEnabled());
    advance(0.12);
    EXPECT_EQ(settled, 0);  // 0.2 s move and 0.2 s more
    advance(0.06);
    EXPECT_EQ(settled, 1);
}

// Without dragging a swipe steps one item on release, never past an end; a tap on the background
// between two items re-places the selection where it is.
TEST_F(scaleList_picker, withoutDraggingASwipeStepsOneItem) {
    struct Case {
        int from;
        double dx;
        int expected;
    };
    const Case cases[] = {{3, -60, 4}, {3, 60, 2}, {5, -60, 5}, {1, 60, 1}};
    for (const Case& c : cases) {
        restart();
        make(5, 100, 20, true);
        select(c.from);
        const Vec2 start = touch::centreOf(*picker->list[c.from - 1]);
        touch::drag(start, {start.x + c.dx, start.y});
        EXPECT_EQ(picker->middleIndex, c.expected) << c.from << " by " << c.dx;
        advance(0.5);
        expectAtRest();
        EXPECT_EQ(settled, 1);
    }
    // the middle at 320 reaches 270, its neighbour (at 215, 0.7) 250: a gap at 260
    restart();
    make(5, 100, 20, true);
    select(3);
    picker->list[1]->setPosition(150, 200);  // knocked out of place
    EXPECT_EQ(touch::press(Vec2{260, 200}), panel.get());
    touch::release();
    EXPECT_EQ(picker->middleIndex, 3);
    advance(0.5);
    expectAtRest();
}

// The row follows the finger: the neighbour that reaches full size becomes the selection in the
// middle of the drag, and the items before it are then at their places for the new selection.
TEST_F(scaleList_picker, theNeighbourReachingFullSizeTakesOverDuringTheDrag) {
    make(5, 100, 20, false);
    select(3);
    ui::Touch at{{320, 200}, {320, 200}, {320, 200}};
    picker->onTouch(ui::TouchEvent::pushDown, at);
    at.location.x -= 105;  // one middle-to-neighbour distance to the left
    picker->onTouch(ui::TouchEvent::move, at);
    EXPECT_EQ(picker->middleIndex, 4);
    EXPECT_DOUBLE_EQ(picker->list[3]->position().x, 320);
    EXPECT_DOUBLE_EQ(picker->list[3]->scaleX(), 1);
    const double places[] = {65, 135, 215};
    const double scales[] = {0.5, 0.5, 0.7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(picker->list[i]->position().x, places[i], 1e-9) << i;
        EXPECT_NEAR(picker->list[i]->scaleX(), scales[i], 1e-9) << i;
    }
}

// A short drag settles on the neighbour that has come within reach of the middle.
TEST_F(scaleList_picker, aShortDragSettlesOnTheNearerItem) {
    struct Case {
        double dx;
        int expected;
    };
    const Case cases[] = {{-60, 4}, {60, 2}, {-5, 3}, {5, 3}};
    for (const Case& c : cases) {
        restart();
        make(5, 100, 20, false);
        select(3);
        ui::Touch at{{320, 200}, {320, 200}, {320, 200}};
        picker->onTouch(ui::TouchEvent::pushDown, at);
        at.location.x += c.dx;
        picker->onTouch(ui::TouchEvent::move, at);
        picker->onTouch(ui::TouchEvent::releaseUp, at);
        EXPECT_EQ(picker->middleIndex, c.expected) << c.dx;
        advance(0.5);
        expectAtRest();
        EXPECT_EQ(settled, 1);
    }
}

TEST_F(scaleList_picker, aLongSwipeStepsEveryFifthOfASecondUntilAnEnd) {
    make(20, 100, 0, false);
    select(1);
    ui::Touch at{{600, 200}, {600, 200}, {600, 200}};
    picker->onTouch(ui::TouchEvent::pushDown, at);
    for (int i = 0; i < 6; ++i) {
        at.location.x -= 100;
        picker->onTouch(ui::TouchEvent::move, at);
    }
    const int afterDrag = picker->middleIndex;
    ASSERT_LT(afterDrag, 15);
    picker->onTouch(ui::TouchEvent::releaseUp, at);
    advance(0.21);
    EXPECT_EQ(picker->middleIndex, afterDrag + 1);
    advance(0.2);
    EXPECT_EQ(picker->middleIndex, afterDrag + 2);
    advance(3);
    EXPECT_EQ(picker->middleIndex, 20);
    expectAtRest();

    // turning the finger back starts the drag over: no stepping after the release
    select(20);
    at.location.x = 0;
    picker->onTouch(ui::TouchEvent::pushDown, at);
    for (int i = 0; i < 6; ++i) {
        at.location.x += 100;
        picker->onTouch(ui::TouchEvent::move, at);
    }
    at.location.x -= 5;
    picker->onTouch(ui::TouchEvent::move, at);
    EXPECT_EQ(picker->dragged, 0);
    picker->onTouch(ui::TouchEvent::releaseUp, at);
    advance(0.3);
    const int settledAt = picker->middleIndex;
    advance(2);
    EXPECT_EQ(picker->middleIndex, settledAt);
}

TEST_F(scaleList_picker, nothingFiresOnAPickerThatExited) {
    make(10, 100, 0, false);
    select(1);
    ui::Touch at{{600, 200}, {600, 200}, {600, 200}};
    picker->onTouch(ui::TouchEvent::pushDown, at);
    for (int i = 0; i < 6; ++i) {
        at.location.x -= 100;
        picker->onTouch(ui::TouchEvent::move, at);
    }
    picker->onTouch(ui::TouchEvent::releaseUp, at);
    advance(0.21);  // one step taken, its settle call pending
    const std::vector<ui::WidgetPtr> items = picker->list;
    picker->exit();
    EXPECT_TRUE(picker->list.empty());
    EXPECT_EQ(picker->listCnt, 0);
    for (const ui::WidgetPtr& item : items) {
        EXPECT_EQ(item->parent(), nullptr);
        EXPECT_EQ(item->runningActionCount(), 0u);
    }
    EXPECT_EQ(panel->runningActionCount(), 0u);
    const int before = settled;
    advance(3);
    EXPECT_EQ(settled, before);
    touch::drag(Vec2{300, 200}, {100, 200});  // the panel's routine is gone too
    advance(1);
    EXPECT_EQ(settled, before);
}

}  // namespace
