// The counted list: the widgets of one view for any length, the entries painted as the view
// scrolls (64-bit positions far beyond an int), a shown entry painted again, and a row's tap.
#include "widget/countedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "gridView.h"
#include "support/fresh_platform.h"

namespace counted = widget::countedList;
namespace ui = platform::engine::ui;

namespace {

// A grid of 5 cells of 116 x 120 per row over a 580 x 720 view in a running scene: six rows fit,
// so the pool holds seven rows of five. A cell shows its entry's number.
class countedList_grid : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        const widgetTest::GridView grid = widgetTest::makeGridView();
        view = grid.view;
        cell = grid.cell;
        config.rowNum = 5;
        config.width = 116;
        config.height = 120;
        config.paint = [this](const ui::WidgetPtr& widget, std::int64_t index) {
            ++paints;
            widget->setText(std::to_string(index));
        };
        config.itemClick = [this](std::int64_t index) { clicks.push_back(index); };
    }
    std::shared_ptr<counted::CountedList> make(std::int64_t total) {
        auto list = counted::create(view, nullptr, nullptr, cell, config);
        list->setTotal(total);
        return list;
    }
    // The entries shown, in pool order.
    static std::vector<std::int64_t> shown(const counted::CountedList& list) {
        std::vector<std::int64_t> out;
        for (const auto& row : list.pool) {
            if (row.index != 0) {
                EXPECT_TRUE(row.widget->isVisible());
                EXPECT_EQ(row.widget->text(), std::to_string(row.index));
                out.push_back(row.index);
            } else {
                EXPECT_FALSE(row.widget->isVisible());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::shared_ptr<ui::ScrollView> view;
    ui::WidgetPtr cell;
    counted::Config config;
    int paints = 0;
    std::vector<std::int64_t> clicks;
};

std::vector<std::int64_t> range(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> out;
    for (std::int64_t i = from; i <= to; ++i) out.push_back(i);
    return out;
}

TEST_F(countedList_grid, aShortListShowsEveryEntryAndALongOneTheViewsRows) {
    struct Case {
        std::int64_t total;
        std::vector<std::int64_t> shown;
    };
    for (const Case& c : {Case{0, {}}, Case{3, {1, 2, 3}}, Case{35, range(1, 35)},
                          Case{40'000'000'000, range(1, 35)}}) {
        SCOPED_TRACE(c.total);
        const auto list = make(c.total);
        EXPECT_EQ(list->pool.size(), 35u);
        EXPECT_EQ(shown(*list), c.shown);
        view->removeAllChildren();
    }
}

TEST_F(countedList_grid, scrollingPaintsOnlyTheEntriesComingIntoViewAtTheirPlaces) {
    const auto list = make(1'000);
    paints = 0;
    // Two rows down: rows 3 to 9 in view, the first two rows' widgets take rows 8 and 9.
    view->setInnerPosition({0, 720 - view->innerSize().height + 2 * 120});
    EXPECT_EQ(shown(*list), range(11, 45));
    EXPECT_EQ(paints, 10);
    const ui::WidgetPtr eleven = list->widgetOf(11);
    ASSERT_TRUE(eleven);
    EXPECT_DOUBLE_EQ(eleven->position().x, 58);
    EXPECT_DOUBLE_EQ(eleven->position().y, view->innerSize().height - 2.5 * 120);
    EXPECT_FALSE(list->widgetOf(10));
}

TEST_F(countedList_grid, theEndOfAListBeyondAnIntIsReachedAndCountedRight) {
    const std::int64_t total = 5'000'000'003;  // a last row of three
    const auto list = make(total);
    view->jumpToBottom();
    const std::vector<std::int64_t> at = shown(*list);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at.back(), total);
    EXPECT_EQ(at.front() % 5, 1) << "rows start at a multiple of five plus one";
    const ui::WidgetPtr last = list->widgetOf(total);
    ASSERT_TRUE(last);
    EXPECT_DOUBLE_EQ(last->position().x, 116 * 2.5);
    EXPECT_NEAR(last->position().y, 60, 1e-3);
}

TEST_F(countedList_grid, aShownEntryIsPaintedAgainAndATapNamesItsEntry) {
    const auto list = make(12);
    paints = 0;
    list->repaint(7);
    list->repaint(99);  // not shown
    EXPECT_EQ(paints, 1);
    ui::testing::fire(*list->widgetOf(7), ui::TouchEvent::pushDown);
    ui::testing::fire(*list->widgetOf(7), ui::TouchEvent::releaseUp);
    ui::testing::fire(*list->widgetOf(8), ui::TouchEvent::releaseUp);  // never pressed
    EXPECT_EQ(clicks, (std::vector<std::int64_t>{7}));
    // A new total paints the shown rows anew.
    list->setTotal(2);
    EXPECT_EQ(shown(*list), (std::vector<std::int64_t>{1, 2}));
}

}  // namespace
