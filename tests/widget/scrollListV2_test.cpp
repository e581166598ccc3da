#include "widget/scrollListV2.h"

#include <gtest/gtest.h>

#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "gridView.h"
#include "support/fresh_platform.h"

namespace v2 = widget::scrollListV2;
namespace ui = platform::engine::ui;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::NodePtr;

namespace {

// A grid of 5 cells of 116 x 120 per row over a 580 x 720 view in a running scene; records are
// their own ids, and every paint is recorded.
class scrollListV2_grid : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        const widgetTest::GridView grid = widgetTest::makeGridView();
        const NodePtr scene = grid.scene;
        view = grid.view;
        cell = grid.cell;
        barBg = ui::ImageView::create("bg.png");
        barBg->setContentSize(8, 100);
        scene->addChild(barBg);
        bar = ui::ImageView::create("bar.png");
        barBg->addChild(bar);
        config = std::make_shared<v2::scrollListV2Config>();
        config->scroll.rowNum = 5;
        config->item.size = {116, 120};
        config->func.itemSetFunc = [this](const ui::WidgetPtr& widget, std::any& record) {
            painted.push_back(std::any_cast<int>(record));
            widget->setText(std::to_string(std::any_cast<int>(record)));
        };
        config->func.itemClick = [this](std::any& record) { clicks.push_back(std::any_cast<int>(record)); };
        config->func.itemLongPress = [this](std::any& record) {
            longPresses.push_back(std::any_cast<int>(record));
        };
    }
    std::shared_ptr<v2::ScrollListV2> make(int records) {
        auto list = v2::create(view, bar, barBg, cell, config);
        for (int id = 1; id <= records; ++id) list->addNewItem(id, id);
        list->draw();
        return list;
    }
    // Scrolls so that the window starts `rows` rows below the top.
    void scrollRows(double rows) {
        view->setInnerPosition({0, 720 - view->innerSize().height + rows * 120});
    }

    std::shared_ptr<ui::ScrollView> view;
    NodePtr bar;
    NodePtr barBg;
    ui::WidgetPtr cell;
    std::shared_ptr<v2::scrollListV2Config> config;
    std::vector<int> painted;
    std::vector<int> clicks;
    std::vector<int> longPresses;
};

TEST_F(scrollListV2_grid, thePoolHoldsTheRowsThatFitPlusOne) {
    config->scroll.emptySize.top = 10;
    config->scroll.emptySize.bottom = 20;
    const auto list = make(100);
    EXPECT_EQ(list->pool.size(), 35u);
    EXPECT_EQ(view->innerSize().height, 2400 + 30);
    EXPECT_EQ(list->contentHeight, 2430);
    EXPECT_EQ(view->position().y, 110);  // moved up by the top margin
    EXPECT_EQ(barBg->contentSize().height, 720 - 30);
    EXPECT_EQ(barBg->opacity(), 255);  // shown by the draw's own pass
    EXPECT_DOUBLE_EQ(bar->contentSize().height, 720.0 / 2430 * 690);
    EXPECT_EQ(config->item.pos->x, 0);  // defaults filled into the caller's configuration
    EXPECT_EQ(painted.size(), 35u);
    // Record 7: row 2, column 2.
    const ui::WidgetPtr seven = list->entry(7)->obj;
    ASSERT_TRUE(seven);
    EXPECT_TRUE(seven->isVisible());
    EXPECT_EQ(seven->position().x, 116 * 1.5);
    EXPECT_EQ(seven->position().y, 2430 - (1.5 * 120 + 10));
    EXPECT_FALSE(list->entry(36)->obj);
}

TEST_F(scrollListV2_grid, theViewGrowsByTheHeightOffset) {
    config->scroll.emptySize.top = 10;
    config->scroll.heightOffset = 176;
    const auto list = make(0);
    EXPECT_EQ(view->contentSize().height, 720 + 176 + 10);
    EXPECT_EQ(list->pool.size(), (8u + 1) * 5);
    EXPECT_EQ(barBg->opacity(), 0);  // no rows: nothing to show
}

// One row down: only the five widgets of the row that left are painted again; the records that
// stay keep their widgets.
TEST_F(scrollListV2_grid, scrollingRebindsOnlyTheRowThatLeft) {
    const auto list = make(100);
    std::vector<ui::WidgetPtr> kept;
    for (int id = 6; id <= 35; ++id) kept.push_back(list->entry(id)->obj);
    painted.clear();
    scrollRows(1);
    EXPECT_EQ(painted, (std::vector<int>{36, 37, 38, 39, 40}));
    for (int id = 6; id <= 35; ++id) EXPECT_EQ(list->entry(id)->obj, kept[id - 6]) << id;
    for (int id = 1; id <= 5; ++id) EXPECT_FALSE(list->entry(id)->obj) << id;
    EXPECT_EQ(list->entry(36)->obj->position().y, 2400 - 7.5 * 120);
    painted.clear();
    scrollRows(1.5);  // the same first row
    EXPECT_TRUE(painted.empty());
}

TEST_F(scrollListV2_grid, aRefillWithFewerRecordsHidesTheRest) {
    const auto list = make(30);
    const v2::EntryPtr dropped = list->entry(20);
    ASSERT_TRUE(dropped->obj);
    list->stopDraw();
    list->removeAllItem();
    EXPECT_FALSE(dropped->obj);  // the screen must not take it for a shown record
    for (int id = 1; id <= 7; ++id) list->addNewItem(id, id * 100);
    painted.clear();
    list->draw();
    EXPECT_EQ(painted.size(), 7u);
    int shown = 0;
    for (const v2::Row& row : list->pool) shown += row.widget->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(list->contentHeight, 720);  // raised to the view
}

TEST_F(scrollListV2_grid, anUpdatedRecordIsPaintedWhereItIsShown) {
    const auto list = make(10);
    const ui::WidgetPtr widget = list->entry(3)->obj;
    painted.clear();
    list->updateItem(3, 333);
    EXPECT_EQ(painted, (std::vector<int>{333}));
    EXPECT_EQ(list->entry(3)->obj, widget);
    EXPECT_EQ(widget->text(), "333");
    list->updateItem(50, 5000);  // stored, no row
    EXPECT_EQ(list->maxId, 10);
    EXPECT_EQ(painted.size(), 1u);
    int effects = 0;
    list->effectWithObj(3, [&](const ui::WidgetPtr& shown) { effects += shown == widget ? 1 : 0; });
    list->effectWithObj(50, [&](const ui::WidgetPtr&) { ++effects; });
    EXPECT_EQ(effects, 1);
}

TEST_F(scrollListV2_grid, rowTouchesTellTapsFromLongPresses) {
    const auto list = make(10);
    const ui::WidgetPtr first = list->entry(1)->obj;
    ui::testing::hold(*first, 0.6);
    EXPECT_EQ(longPresses, (std::vector<int>{1}));
    EXPECT_TRUE(clicks.empty());
    ui::testing::hold(*list->entry(2)->obj, 0.3);
    EXPECT_EQ(clicks, (std::vector<int>{2}));
    EXPECT_EQ(longPresses.size(), 1u);
    // Moved 31 px: the view takes the touch over and nothing is called, not even later.
    ui::testing::drag(*list->entry(3)->obj, {0, -31}, 8);
    advance(1);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(longPresses.size(), 1u);
}

TEST_F(scrollListV2_grid, everyEventReachesTheScreen) {
    std::vector<std::string> events;
    config->func.onScrollEvent = [&](const std::string& event) { events.push_back(event); };
    const auto list = make(10);
    ui::testing::tap(*list->entry(1)->obj);
    // The view reports the touch phases over it, and the row its own.
    EXPECT_EQ(events, (std::vector<std::string>{"onScroll", "pushDown", "pushDown", "releaseUp",
                                                "releaseUp"}));
}

}  // namespace

namespace {

TEST_F(scrollListV2_grid, aMissingViewBarOrBackgroundIsPrintedAndLeftOut) {
    struct Case {
        const char* missing;
        bool view, bar, barBg;
        const char* printed;
    };
    const Case cases[] = {
        {"view", false, true, true, "without a scroll view"},
        {"bar", true, false, true, "without its bar"},
        {"bar background", true, true, false, "without its bar background"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        platform::engine::CapturedLines printed;
        const auto list = v2::create(c.view ? view : nullptr, c.bar ? bar : nullptr,
                                     c.barBg ? barBg : nullptr, cell, config);
        ASSERT_TRUE(list);
        EXPECT_TRUE(printed.contains(c.printed)) << printed.joined();
        for (int id = 1; id <= 30; ++id) list->addNewItem(id, id);
        list->draw();
        if (c.view) scrollRows(2);
        EXPECT_EQ(painted.empty(), !c.view);
        painted.clear();
    }
}

TEST_F(scrollListV2_grid, aListWithoutItsSettingsIsRefused) {
    platform::engine::CapturedLines printed;
    EXPECT_EQ(v2::create(view, bar, barBg, cell, nullptr), nullptr);
    EXPECT_TRUE(printed.contains("without its settings")) << printed.joined();
}

}  // namespace
