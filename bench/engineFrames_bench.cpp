// Figures for the engine's frame: one frame of 1/60 s over a tree of 5,000 nodes (50 panels of 100
// sprites) that all run actions: an endless back-and-forth move on every sprite and a fade on every
// panel; also the same frame with the actions paused, and a dump of the whole tree.
#include <benchmark/benchmark.h>

#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/treeDump.h"

namespace {

namespace engine = platform::engine;
namespace act = engine::action;

engine::NodePtr busyScene(bool paused) {
    const engine::NodePtr scene = engine::Node::create(engine::NodeKind::Scene, "scene");
    for (int p = 0; p < 50; ++p) {
        const engine::NodePtr panel = engine::Node::create(engine::NodeKind::Layout);
        scene->addChild(panel, p, "panel" + std::to_string(p));
        panel->runAction(act::repeatForever(
            act::sequence({act::fadeTo(0.5, 100), act::fadeTo(0.5, 255)})));
        for (int s = 0; s < 99; ++s) {
            const engine::NodePtr sprite = engine::Node::create(engine::NodeKind::Sprite);
            sprite->setContentSize(32, 32);
            panel->addChild(sprite, s % 3);
            sprite->runAction(act::repeatForever(act::sequence(
                {act::moveBy(0.3, {10, 0}), act::easeInOut(act::moveBy(0.3, {-10, 0}), 2),
                 act::callFunc([] {})})));
            if (paused) sprite->pauseActions();
        }
    }
    return scene;  // 1 + 50 + 4,950 nodes, 5,000 running actions
}

void frames(benchmark::State& state, bool paused) {
    engine::Director& director = engine::Director::instance();
    director.reset();
    director.useVirtualClock(0);
    const engine::NodePtr scene = busyScene(paused);
    director.replaceScene(scene, 0);
    for (auto _ : state) director.step(1.0 / 60.0);
    state.counters["nodes with actions"] =
        static_cast<double>(director.actionManager().targetCount());
    director.reset();
}

void BM_frameOf5000NodesWithActions(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_frameOf5000NodesWithActions)->Unit(benchmark::kMicrosecond);

void BM_frameOf5000NodesWithActionsPaused(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_frameOf5000NodesWithActionsPaused)->Unit(benchmark::kMicrosecond);

void BM_dumpTreeOf5000Nodes(benchmark::State& state) {
    const engine::NodePtr scene = busyScene(false);
    for (auto _ : state) benchmark::DoNotOptimize(engine::dumpTree(*scene));
    engine::Director::instance().reset();
}
BENCHMARK(BM_dumpTreeOf5000Nodes)->Unit(benchmark::kMillisecond);

}  // namespace
