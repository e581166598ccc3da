// Figures for one step answer on the dungeon map: a 20 x 20 map without walls, four seated players,
// the map scene built on it. Each round answers a step of the player's own figure (the occupancy,
// the layout of every figure, the 400 fog squares, the view) after a tap on a far cell behind a
// live boss (the searches); the slide's frames run outside the figures. Printed lines go to a counter.
#include <benchmark/benchmark.h>

#include <string>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/multiBattle.h"
#include "logic/multiBattle.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "scene/multiBattle/main.h"
#include "support/fresh_platform.h"
#include "support/reset_all.h"
#include "support/table_rows.h"

namespace {

namespace map = scene::multiBattle::main;
namespace gt = common::template_::data::gametemplate;
using logic::userdata::data;

void BM_multiBattleStep20x20(benchmark::State& state) {
    support::resetAllUnits();
    std::int64_t lines = 0;
    platform::engine::setLineSink([&lines](std::string_view) { ++lines; });
    platform::engine::Director::instance().useVirtualClock(1'700'000'000.0);
    platform::engine::setWritablePath(support::makeTempFolder("multiBattleMap_bench"));
    platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res");
    common::system::core::setIsClient(true);
    globals::state().Screen = {640, 960};
    platform::engine::Director::instance().setDesignSize({640, 960});
    std::string walls;
    for (int y = 1; y <= 20; ++y) walls += (y > 1 ? "," : "") + std::string(20, '0');
    gt::Registry registry;
    registry.add(support::tableFromObjects(
        support::withoutCheck(common::template_::data::multiBattle::schema()),
        Json::array({{{"id", 1}, {"tmx_res", "bench"}, {"map_size", "20,20"}, {"wall_flag", walls},
                      {"time_limit", 30}}})));
    gt::adopt(std::move(registry));
    data().UserInfo.record = {{"id", 5}, {"charId", 5}};
    data().currentRoom.emplace();
    data().currentRoom->id = 1;
    const Json record = {
        {"roomId", 1}, {"status", 1}, {"battleTmpId", 1},
        {"playerList", Json::array({{{"charId", 5}, {"seat", 1}, {"posX", 10}, {"posY", 10}},
                                    {{"charId", 6}, {"seat", 2}, {"posX", 10}, {"posY", 10}},
                                    {{"charId", 7}, {"seat", 3}, {"posX", 3}, {"posY", 3}},
                                    {{"charId", 8}, {"seat", 4}, {"posX", 17}, {"posY", 17}}})},
        {"bossList", Json::array({{{"id", 1}, {"posX", 10}, {"posY", 12}, {"isHide", false}}})},
    };
    const auto room = logic::multiBattle::readRoom(record, "bench");
    if (!room) {
        state.SkipWithError("room refused");
        return;
    }
    map::roomData() = *room;
    if (!map::create()) {
        state.SkipWithError("no map scene");
        return;
    }
    std::int64_t y = 10;
    auto& director = platform::engine::Director::instance();
    for (auto _ : state) {
        y = y == 10 ? 11 : 10;
        map::touchHandler(10, 20);
        map::onMultiBattleMoveSucceed(10, y, 0);
        benchmark::DoNotOptimize(map::autoMovePos());
        // The slide and its pause run outside the figures.
        state.PauseTiming();
        map::autoMovePos().reset();
        director.advance(0.85);
        state.ResumeTiming();
    }
    state.counters["printed"] = static_cast<double>(lines);
    support::resetAllUnits();
    platform::engine::setLineSink(nullptr);
}
BENCHMARK(BM_multiBattleStep20x20);

}  // namespace
