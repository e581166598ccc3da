// Figures for the virtualised grid list: a 10,000-record grid of 5 cells per row over a 720 view
// (a pool of 35 widgets) scrolled one row at a time, top to bottom, each step a view event that
// keeps, rebinds and places the pool; and a refill of the same list (drop, add, draw).
#include <benchmark/benchmark.h>

#include <any>

#include "platform/engine/director.h"
#include "widget/scrollListV2.h"

namespace {

namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace v2 = widget::scrollListV2;

constexpr int kRecords = 10000;

struct Grid {
    std::shared_ptr<ui::ScrollView> view = ui::ScrollView::create("grid");
    engine::NodePtr bar = ui::ImageView::create("bar.png");
    engine::NodePtr barBg = ui::ImageView::create("bg.png");
    ui::WidgetPtr cell = ui::Widget::create(engine::NodeKind::Widget, "cell");
    std::shared_ptr<v2::scrollListV2Config> config = std::make_shared<v2::scrollListV2Config>();
    std::shared_ptr<v2::ScrollListV2> list;
    long paints = 0;

    Grid() {
        view->setContentSize(580, 720);
        barBg->addChild(bar);
        cell->setContentSize(116, 120);
        config->scroll.rowNum = 5;
        config->item.size = {116, 120};
        config->func.itemSetFunc = [this](const ui::WidgetPtr&, std::any&) { ++paints; };
        list = v2::create(view, bar, barBg, cell, config);
        fill();
    }
    void fill() {
        for (int id = 1; id <= kRecords; ++id) list->addNewItem(id, id);
        list->draw();
    }
};

void BM_scrollGridRowByRow(benchmark::State& state) {
    engine::Director::instance().reset();
    Grid grid;
    const double top = 720 - grid.view->innerSize().height;
    const int rows = kRecords / 5;
    for (auto _ : state) {
        for (int row = 0; row <= rows; ++row) grid.view->setInnerPosition({0, top + row * 120.0});
        grid.view->setInnerPosition({0, top});
    }
    state.counters["rows"] = rows;
    state.counters["paints/pass"] =
        benchmark::Counter(static_cast<double>(grid.paints), benchmark::Counter::kAvgIterations);
    state.counters["pool"] = static_cast<double>(grid.list->pool.size());
}
BENCHMARK(BM_scrollGridRowByRow)->Unit(benchmark::kMillisecond);

void BM_refillGrid(benchmark::State& state) {
    engine::Director::instance().reset();
    Grid grid;
    for (auto _ : state) {
        grid.list->stopDraw();
        grid.list->removeAllItem();
        grid.fill();
    }
}
BENCHMARK(BM_refillGrid)->Unit(benchmark::kMillisecond);

}  // namespace
