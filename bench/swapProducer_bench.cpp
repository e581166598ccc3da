// Figures for the tile producer: one fill of an empty board, and the refill after a removal of 3
// and of 10 tiles from one fixed board (the removal itself, gravity and the link weights
// included); the varied ones start each iteration at another draw, so each fills differently.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/random.h"
#include "battle/swapLogic.h"
#include "battle/swapProducer.h"

namespace {

using namespace battle;

std::vector<int64_t> numbers() {
    std::vector<int64_t> list;
    for (int64_t i = 0; i < 97; ++i) list.push_back((i * 7919) % 10007);
    return list;
}

void emptyBoard(swapLogic::swapData& data) {
    for (swapLogic::swapRow& r : data.list)
        for (swapLogic::cell& t : r.list) {
            t.type = swapLogic::emptyType;
            t.streng = false;
        }
}

// The draw count each iteration starts from: 0 for the same fill every time, or one of
// `drawStarts` in turn. Repeating one fill lets the processor learn every branch of it, which a
// battle, whose fills all differ, never does; the varied figures take that into account.
constexpr int64_t drawStarts = 61;

int64_t startOf(bool varied, int64_t& turn) {
    if (!varied) return 0;
    turn = (turn + 1) % drawStarts;
    return turn;
}

void fillEmptyBoard(benchmark::State& state, bool varied) {
    random::Sequence seq;
    random::setSequence(seq, numbers(), "");
    swapLogic::BoardBattle bf{&seq, {}, {}};
    swapLogic::swapData data;
    swapLogic::initData(bf, data);
    int64_t turn = 0;
    for (auto _ : state) {
        random::setUseCnt(seq, startOf(varied, turn));
        emptyBoard(data);
        swapProducer::powerProducer(bf, data, true, true);
        benchmark::DoNotOptimize(data.list.data());
    }
}

void BM_fillEmptyBoard(benchmark::State& state) { fillEmptyBoard(state, false); }
BENCHMARK(BM_fillEmptyBoard);

void BM_fillEmptyBoardVaried(benchmark::State& state) { fillEmptyBoard(state, true); }
BENCHMARK(BM_fillEmptyBoardVaried);

// Each iteration starts from the same board: a copy of it is assigned over the working record
// (its lists keep their capacity), so every iteration removes and refills the same tiles. The
// copy's own cost is `BM_restoreBoardOnly`.
void refill(benchmark::State& state, const swapLogic::Path& removed, bool varied = false) {
    random::Sequence seq;
    random::setSequence(seq, numbers(), "");
    swapLogic::BoardBattle bf{&seq, {}, {}};
    swapLogic::swapData board;
    swapLogic::reSetData(bf, board);
    swapLogic::swapData data = board;
    int64_t turn = 0;
    for (auto _ : state) {
        data = board;
        random::setUseCnt(seq, startOf(varied, turn));
        benchmark::DoNotOptimize(swapLogic::swapAction(bf, data, removed, true));
    }
}

void BM_restoreBoardOnly(benchmark::State& state) {
    random::Sequence seq;
    random::setSequence(seq, numbers(), "");
    swapLogic::BoardBattle bf{&seq, {}, {}};
    swapLogic::swapData board;
    swapLogic::reSetData(bf, board);
    swapLogic::swapData data = board;
    for (auto _ : state) {
        data = board;
        benchmark::DoNotOptimize(data.list.data());
    }
}
BENCHMARK(BM_restoreBoardOnly);

void BM_refillThreeTiles(benchmark::State& state) { refill(state, {{1, 1}, {1, 2}, {1, 3}}); }
BENCHMARK(BM_refillThreeTiles);

void BM_refillTenTiles(benchmark::State& state) {
    refill(state, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 2}, {2, 3}, {2, 4}, {2, 5}});
}
BENCHMARK(BM_refillTenTiles);

void BM_refillTenTilesVaried(benchmark::State& state) {
    refill(state,
           {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}, true);
}
BENCHMARK(BM_refillTenTilesVaried);

}  // namespace
