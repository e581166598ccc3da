// Figures for the room's public chat list at its cap, on the tests' fake host and the packaged
// tables: the player sits in an open room whose store already holds its 50 lines; each round
// hands the room 1,000 live lines of the player's neighbours (texts, mentions, expressions and
// long lines that wrap), each drawn, stored and trimmed as it comes. The time per line is the
// figure. Printed lines go to a counter.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "scene/chat.h"
#include "scene/sceneManager.h"
#include "screen_bench.h"
#include "support/reset_all.h"
#include "support/screen.h"

namespace {

using logic::userdata::data;

constexpr int kLinesPerRound = 1000;

Json neighbourLine(int i) {
    static const std::vector<std::string> texts = {
        "晚上好", "Bob@今天唱什么", "exp:12", std::string(90, 'w'), "a@b@c 一起来"};
    return Json{{"type", 1},
                {"charId", 100 + i % 20},
                {"charName", "邻居" + std::to_string(i % 20)},
                {"context", texts[static_cast<std::size_t>(i) % texts.size()]},
                {"context2", ""},
                {"vipExp", (i % 7) * 300}};
}

void BM_roomChatLines(benchmark::State& state) {
    std::int64_t printed = 0;
    std::string error;
    if (!benchsupport::startScreens("room_bench", printed, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    support::useRealScreen();
    data().UserInfo.setId(7);
    data().UserInfo.setName("Me");
    logic::userdata::CurrentRoom room;
    room.id = 42;
    room.name = "Ann";
    data().currentRoom = room;
    for (int i = 0; i < static_cast<int>(logic::userdata::kMessageLength); ++i)
        data().messageList.push_back(neighbourLine(i));
    scene::sceneManager::change(scene::sceneManager::SceneType::chatScene);
    platform::engine::Director::instance().advance(1);
    if (!scene::chat::isOpen()) {
        state.SkipWithError("the room scene did not open");
        return;
    }

    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < kLinesPerRound; ++i) {
            logic::event::pushEvent("USER_CONTEXT", {neighbourLine(next++)});
        }
        state.PauseTiming();
        // The comments' stand-in keeps every call; a round starts without them.
        scene::chat::state().log = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLinesPerRound);
    state.counters["perLine"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kLinesPerRound),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["stored"] = static_cast<double>(data().messageList.size());
    support::resetAllUnits();
    platform::engine::setLineSink({});
}
BENCHMARK(BM_roomChatLines)->Unit(benchmark::kMillisecond);

}  // namespace
