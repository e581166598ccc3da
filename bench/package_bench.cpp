// Figures for opening the item bag at the bound, on the packaged tables with 200 materials of
// stack 99 in the equipment table: the bag holds each at a million pieces (two million cells); each round opens the bag, which
// counts the cells of every entry, keys and orders the entries and makes the widgets of the
// visible rows plus one, scrolls to its end and closes it. Printed lines go to a counter.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/equip.h"
#include "common/template/data/gametemplate.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/node.h"
#include "scene/package.h"
#include "support/fresh_platform.h"
#include "screen_bench.h"
#include "support/reset_all.h"
#include "support/table_rows.h"

namespace {

constexpr std::size_t kEntries = 200;

using logic::userdata::data;

void BM_packageOpenAtTheBound(benchmark::State& state) {
    std::int64_t lines = 0;
    std::string error;
    if (!benchsupport::startScreens("package_bench", lines, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    globals::state().Screen = {640, 960};
    platform::engine::Director::instance().setDesignSize({640, 960});
    // 200 materials of stack 99 in place of the packaged equipment rows (which are fewer).
    std::vector<std::int64_t> ids;
    Json rows = Json::array();
    for (std::size_t i = 0; i < kEntries; ++i) {
        const auto id = static_cast<std::int64_t>(1001 + i);
        ids.push_back(id);
        rows.push_back({{"id", id}, {"group", 0}, {"lv", 0}, {"stack", 99}, {"icon", ""}});
    }
    common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(common::template_::data::equip::schema()), rows));
    std::map<std::int64_t, std::int64_t> bag;
    for (const std::int64_t id : ids) bag[id] = logic::userdata::kHeldMax;
    data().UserInfo.setIdCountMap("equipList", bag);
    data().UserInfo.setItemMaxCnt(100);

    const platform::engine::NodePtr sceneNode =
        platform::engine::Node::create(platform::engine::NodeKind::Scene);
    platform::engine::Director::instance().replaceScene(sceneNode, 0);
    const platform::engine::NodePtr parent = platform::engine::Node::create();
    sceneNode->addChild(parent);

    std::int64_t cells = 0;
    std::size_t widgets = 0;
    for (auto _ : state) {
        scene::package::create(parent, {});
        const auto& list = scene::package::state().list;
        if (list && list->obj) list->obj->jumpToBottom();
        cells = scene::package::state().cells.size;
        widgets = list ? list->pool.size() : 0;
        benchmark::DoNotOptimize(scene::package::state().cells.runs.data());
        scene::package::exit();
    }
    state.counters["entries"] = static_cast<double>(ids.size());
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["widgets"] = static_cast<double>(widgets);
    support::resetAllUnits();
    platform::engine::setLineSink({});
}
BENCHMARK(BM_packageOpenAtTheBound)->Unit(benchmark::kMillisecond);

}  // namespace
