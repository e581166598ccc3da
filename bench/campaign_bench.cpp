// Figures for whole campaign battles played headless by the tests' deterministic player, on the
// packaged tables: the guided first stage, stage 2 with its boss group and stage 7, a stage of
// four waves, in which the player's level-1 team needs revivals (always paid here). Battles per
// second, commands pushed, draws of the sequence and revivals per battle.
#include <benchmark/benchmark.h>

#include "battle/pve.h"
#include "battle/view.h"
#include "common/template/gamedata.h"
#include "platform/engine/fileutils.h"
#include "support/battle_player.h"

namespace {

void wholeBattle(benchmark::State& state, int64_t pveId) {
    platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res");
    if (!common::template_::gamedata::load()) {
        state.SkipWithError("the packaged tables do not load");
        return;
    }
    // A purse that always pays the revival, so a lost wave plays on.
    battle::pve::pveHooks hooks;
    hooks.wallet.diamonds = [] { return int64_t{1} << 40; };
    battle::pve::setHooks(hooks);
    const Json record = support::demoStartRecord(pveId);
    int64_t commands = 0, draws = 0, battles = 0, completed = 0, revivals = 0;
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
        revivals += outcome.revivals;
        ++battles;
    }
    state.counters["battles/s"] =
        benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kIsRate);
    state.counters["commands/battle"] = static_cast<double>(commands) / static_cast<double>(battles);
    state.counters["draws/battle"] = static_cast<double>(draws) / static_cast<double>(battles);
    state.counters["completed"] = static_cast<double>(completed) / static_cast<double>(battles);
    state.counters["revivals/battle"] = static_cast<double>(revivals) / static_cast<double>(battles);
}

void BM_campaignStage1(benchmark::State& state) { wholeBattle(state, 1); }
void BM_campaignStage2(benchmark::State& state) { wholeBattle(state, 2); }
void BM_campaignStage7FourWaves(benchmark::State& state) { wholeBattle(state, 7); }

}  // namespace

BENCHMARK(BM_campaignStage1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_campaignStage2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_campaignStage7FourWaves)->Unit(benchmark::kMillisecond);
