// Figures for building the badge grid over a large collection, on the packaged tables: a player
// owns 1,000 team badges (of every team-badge template, some in teams); each round opens the grid
// under the attack order, which computes the key of every badge, orders them and makes the cells
// of the visible rows plus one, then closes it. Printed lines go to a counter.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/engine/node.h"
#include "scene/badgeList.h"
#include "scene/sortSetting.h"
#include "support/fresh_platform.h"
#include "screenBench.h"
#include "support/reset_all.h"

namespace {

constexpr int kBadges = 1000;
constexpr std::int64_t kAttackChoice = 6;

using logic::userdata::data;

std::vector<std::int64_t> teamTemplates() {
    std::vector<std::int64_t> ids;
    if (const common::template_::Table* table = common::template_::gamedata::table("badge")) {
        for (const auto& [id, row] : table->data)
            if (row.integer("badgeType") == 1) ids.push_back(id);
    }
    return ids;
}

void BM_badgeGridBuild(benchmark::State& state) {
    std::int64_t lines = 0;
    if (!bench::startOnPackagedTables(state, "badgeGrid_bench", lines)) return;
    const std::vector<std::int64_t> templates = teamTemplates();
    if (templates.empty()) {
        state.SkipWithError("no team-badge template");
        return;
    }
    for (int id = 1; id <= kBadges; ++id) {
        data().BadgeList[id] =
            Json{{"id", id},       {"tid", templates[static_cast<std::size_t>(id) % templates.size()]},
                 {"exp", id * 37}, {"breakTime", 0}, {"skillLv", 1},
                 {"limitBreak", id % 3}, {"atkAdd", id % 50}, {"defAdd", 0}, {"hpAdd", 0}};
    }
    for (int team = 1; team <= 7; ++team)
        data().newTeamList[team] = Json{{"badgeList", {team * 4, team * 4 + 1, 0, 0}}};
    data().UserInfo.setBadgeMaxCnt(kBadges);

    const platform::engine::NodePtr sceneNode =
        platform::engine::Node::create(platform::engine::NodeKind::Scene);
    platform::engine::Director::instance().replaceScene(sceneNode, 0);
    const platform::engine::NodePtr parent = platform::engine::Node::create();
    sceneNode->addChild(parent);
    scene::badgeList::settings().isStreng = true;
    // The attack order is chosen once; every grid after keeps it.
    scene::badgeList::create(parent, {});
    scene::sortSetting::chooseBadge(kAttackChoice);
    scene::badgeList::exit();

    std::size_t cells = 0;
    for (auto _ : state) {
        scene::badgeList::create(parent, {});
        cells = scene::badgeList::state().grid.scroll ? scene::badgeList::state().grid.scroll->pool.size() : 0;
        benchmark::DoNotOptimize(scene::badgeList::state().grid.list.data());
        scene::badgeList::exit();
    }
    state.counters["badges"] = kBadges;
    state.counters["cells"] = static_cast<double>(cells);
    support::resetAllUnits();
    platform::engine::setLineSink({});
}
BENCHMARK(BM_badgeGridBuild)->Unit(benchmark::kMillisecond);

}  // namespace
