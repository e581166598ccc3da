// Figures for the fighter threads: one suspend and resume of a fighter whose thread waits in its
// body (1 frame deep) or two awaited steps below it (3 frames deep), and the bytes of a frame.
#include <benchmark/benchmark.h>

#include "battle/core.h"
#include "common/template/gamedata.h"

namespace {

using namespace battle;

task::Task<> waitLoop(core::battleField& bf, core::battleRole& role) {
    for (;;) co_await core::sleepUntil(bf, role, 0);
}
task::Task<> middle(core::battleField& bf, core::battleRole& role) { co_await waitLoop(bf, role); }
task::Task<> deepBody(core::battleField& bf, core::battleRole& role) { co_await middle(bf, role); }

std::shared_ptr<core::battleField> oneFighter(core::RoleThreadBody body) {
    std::vector<int64_t> numbers;
    for (int64_t i = 0; i < 40; ++i) numbers.push_back(i * 31 % 97);
    random::Sequence seq;
    core::setRandomSeq(seq, numbers);
    common::template_::gamedata::load();  // the packaged sample tables
    role::teamData side1;
    side1.members[0] = Json{{"badge", Json{{"id", 1}, {"tid", 1}, {"exp", 0}}}};
    role::teamData side2;
    side2.members[0] = Json{{"isMonster", true}, {"tid", 2001}, {"lv", 1}};
    auto bf =
        core::init(std::nullopt, {side1, side2}, 1, false, {}, {}, std::move(seq));
    bf->roleThread = std::move(body);
    core::createCo(*bf, *role::slot(bf->team1, 1));
    return bf;
}

void suspendResume(benchmark::State& state, core::RoleThreadBody body) {
    auto bf = oneFighter(std::move(body));
    core::battleRole& fighter = *role::slot(bf->team1, 1);
    core::resumeRole(*bf, fighter);  // into the innermost wait
    for (auto _ : state) core::resumeRole(*bf, fighter);
    state.counters["bytesPerFrame"] = static_cast<double>(task::frameStats().lastBytes);
    state.counters["liveFrames"] = static_cast<double>(task::frameStats().live);
}

void BM_suspendResume1Deep(benchmark::State& state) { suspendResume(state, waitLoop); }
void BM_suspendResume3Deep(benchmark::State& state) { suspendResume(state, deepBody); }

BENCHMARK(BM_suspendResume1Deep);
BENCHMARK(BM_suspendResume3Deep);

}  // namespace
