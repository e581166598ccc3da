// Figures for the gift overlay's heaviest picture: a paint of 1000 cells sent by another player in
// the room, from its admission through the flight of its 1000 pieces, their sparkles and the
// dispersal, to its gains and the overlay's closing, frame by frame on the virtual clock. Printed
// lines go to a counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "scene/presentEffect.h"
#include "scene/sceneManager.h"
#include "support/fresh_platform.h"
#include "support/reset_all.h"
#include "support/table_rows.h"

namespace {

namespace effect = scene::presentEffect;
namespace sceneManager = scene::sceneManager;
namespace gt = common::template_::data::gametemplate;
using logic::userdata::data;

void BM_presentPaintFlight1000(benchmark::State& state) {
    support::resetAllUnits();
    std::int64_t lines = 0;
    platform::engine::setLineSink([&lines](std::string_view) { ++lines; });
    auto& director = platform::engine::Director::instance();
    director.useVirtualClock(1'700'000'000.0);
    platform::engine::setWritablePath(support::makeTempFolder("presentEffect_bench"));
    platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res");
    common::system::core::setIsClient(true);
    globals::state().Screen = {640, 1136};
    director.setDesignSize({640, 1136});
    gt::Registry registry;
    registry.add(support::tableFromObjects(
        common::template_::data::item::schema(),
        Json::array({{{"id", 2}, {"name", "玫瑰"}, {"icon", "002"}, {"dear", 5},
                      {"charm_exp", 3}, {"paint_num", 1}}})));
    gt::adopt(std::move(registry));
    data().UserInfo.record = {{"id", 5}, {"charId", 5}};
    sceneManager::SceneModule room;
    room.create = [] { return platform::engine::Node::create(); };
    sceneManager::setSceneModule(sceneManager::SceneType::chatScene, room);
    sceneManager::change(sceneManager::SceneType::chatScene);
    director.advance(0.6);
    // 1000 cells: every other cell of the first 40 rows.
    std::string paint(2500, '0');
    for (std::size_t i = 0, set = 0; i < paint.size() && set < 1000; i += 2, ++set) paint[i] = '1';
    const Json gift = {{"charId", 7}, {"charName", "甲"}, {"giftId", 2}, {"num", 1},
                       {"paint", paint}};
    std::int64_t frames = 0;
    for (auto _ : state) {
        effect::addGift(gift);
        while (effect::isOpen() && frames < 1'000'000) {
            director.advance(1.0 / 60);
            ++frames;
        }
        effect::exit();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames),
                                                  benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_presentPaintFlight1000)->Unit(benchmark::kMillisecond);

}  // namespace
