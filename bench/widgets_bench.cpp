// Figures for the widget layer: reading the sample layout file, a relative layout pass over a panel
// of 200 rows placed against each other, and a tap dispatched through a screen of 2,000 widgets
// (a list of 200 rows of 10 widgets in a touch group), the hit at the last row drawn.
#include <benchmark/benchmark.h>

#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/layoutReader.h"
#include "platform/engine/touch.h"

namespace {

namespace engine = platform::engine;
namespace ui = platform::engine::ui;

void BM_readSampleLayout(benchmark::State& state) {
    const std::string text = *engine::readResource("tavo/sample.json");
    for (auto _ : state) benchmark::DoNotOptimize(ui::readLayoutText(text, "sample"));
}
BENCHMARK(BM_readSampleLayout)->Unit(benchmark::kMicrosecond);

void BM_relativeLayoutOf200ChainedRows(benchmark::State& state) {
    auto panel = ui::Layout::create("panel");
    panel->setContentSize(640, 20000);
    panel->setLayoutType(ui::LayoutType::relative);
    for (int i = 0; i < 200; ++i) {
        ui::WidgetPtr row = ui::Widget::create(engine::NodeKind::Layout, "row" + std::to_string(i));
        row->setContentSize(600, 90);
        if (i == 0) row->setLayoutParameter({ui::Align::parentTopCenter, {0, 10, 0, 0}, ""});
        else row->setLayoutParameter({ui::Align::belowCenter, {0, 4, 0, 0}, "row" + std::to_string(i - 1)});
        panel->addChild(row);
    }
    for (auto _ : state) panel->doLayout();
}
BENCHMARK(BM_relativeLayoutOf200ChainedRows)->Unit(benchmark::kMicrosecond);

void BM_tapThrough2000Widgets(benchmark::State& state) {
    engine::Director& director = engine::Director::instance();
    director.reset();
    const engine::NodePtr scene = engine::Node::create(engine::NodeKind::Scene, "scene");
    auto group = ui::TouchGroup::create();
    scene->addChild(group);
    auto list = ui::ListView::create("list");
    list->setContentSize(640, 960);
    list->setTouchEnabled(true);
    group->addWidget(list);
    ui::Widget* last = nullptr;
    for (int r = 0; r < 200; ++r) {
        auto row = ui::Layout::create("row");
        row->setContentSize(640, 100);
        for (int w = 0; w < 9; ++w) {
            ui::WidgetPtr cell = ui::Widget::create(engine::NodeKind::Button, "cell");
            cell->setContentSize(60, 60);
            cell->setPosition(w * 70, 20);
            cell->setTouchEnabled(true);
            row->addChild(cell);
            last = cell.get();
        }
        list->pushBackCustomItem(row);
    }
    list->jumpToBottom();
    director.replaceScene(scene, 0);
    for (auto _ : state) benchmark::DoNotOptimize(ui::testing::tap(*last));
    director.reset();
}
BENCHMARK(BM_tapThrough2000Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
