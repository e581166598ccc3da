// Figures for whole campaign battles played headless by the tests' deterministic player, on the
// packaged tables: the guided first stage, stage 2 with its boss group and stage 7, a stage of
// four waves. Battles per second, commands pushed and draws of the sequence per battle.
#include <benchmark/benchmark.h>

#include "battle/pve.h"
#include "battle/view.h"
#include "common/template/gamedata.h"
#include "platform/engine/fileutils.h"
#include "support/battle_player.h"

namespace {

Json startRecord(int64_t pveId) {
    Json badges = Json::array();
    for (int64_t tid = 1; tid <= 4; ++tid)
        badges.push_back(Json{{"id", 100 + tid}, {"tid", tid}, {"exp", 0}, {"skillLv", 1}});
    Json sequence = Json::array();
    for (int64_t i = 0; i < 60; ++i) sequence.push_back((i * 7919 + 13) % 1000);
    return Json{{"pveId", pveId},
                {"battleRandomQue", std::move(sequence)},
                {"starList", Json::array({0, 0})},
                {"badge", std::move(badges)},
                {"roleList", Json::array({nullptr, nullptr})},
                {"vipExp", 0}};
}

void wholeBattle(benchmark::State& state, int64_t pveId) {
    platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res");
    if (!common::template_::gamedata::load()) {
        state.SkipWithError("the packaged tables do not load");
        return;
    }
    const Json record = startRecord(pveId);
    int64_t commands = 0, draws = 0, battles = 0, completed = 0;
    for (auto _ : state) {
        auto bf = battle::pve::startPveBattle(record, false, false, 0, false);
        if (!bf) {
            state.SkipWithError("the start record was refused");
            return;
        }
        const support::playOutcome outcome = support::playBattle(*bf);
        for (const auto& [round, list] : bf->play.playList)
            commands += static_cast<int64_t>(list.size());
        draws += bf->sequence.useCnt;
        completed += outcome.end == "missionCompleted";
        ++battles;
    }
    state.counters["battles/s"] =
        benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kIsRate);
    state.counters["commands/battle"] = static_cast<double>(commands) / static_cast<double>(battles);
    state.counters["draws/battle"] = static_cast<double>(draws) / static_cast<double>(battles);
    state.counters["completed"] = static_cast<double>(completed) / static_cast<double>(battles);
}

void BM_campaignStage1(benchmark::State& state) { wholeBattle(state, 1); }
void BM_campaignStage2(benchmark::State& state) { wholeBattle(state, 2); }
void BM_campaignStage7FourWaves(benchmark::State& state) { wholeBattle(state, 7); }

}  // namespace

BENCHMARK(BM_campaignStage1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_campaignStage2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_campaignStage7FourWaves)->Unit(benchmark::kMillisecond);
