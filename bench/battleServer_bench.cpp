// Figures for the battle server: the floor of a campaign check (the request's text decoded and a
// reply's text encoded, nothing else), the whole-request check, messages per second over a
// loopback link through the server's own host (a ping handled and answered, both ways framed),
// the whole campaign check of the recorded fixture in process (p50, p99, checks per second on
// this one thread, allocations per check, and the floor's p50 measured right after it), the walk
// with and without presentation commands stored, and the resident size and peak allocation over
// 100,000 checks. The request is read as a game server sends it, compact; the indented fixture file
// is measured beside it for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "battleserver/battleCheck.h"
#include "battleserver/battleConfig.h"
#include "battleserver/battleInit.h"
#include "battleserver/battleReplay.h"
#include "battleserver/battleSystem.h"
#include "common/template/gamedata.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/serverHost.h"
#include "platform/host/server_linux_backend.h"
#include "platform/host/wire.h"

// The bytes held, the most held since it was last reset and the number of allocations made,
// counted by this program's own operator new and delete (every allocation of the check goes
// through them).
namespace allocation {
// Each thread counts its own allocations, without a locked add per new and per delete (the floor
// alone makes a thousand a check): the checks run on the bench's thread, and the loopback bench's
// peer thread keeps counts of its own that nothing reads.
thread_local int64_t live = 0;
thread_local int64_t peak = 0;
thread_local int64_t made = 0;
}  // namespace allocation

void* operator new(std::size_t size) {
    void* block = std::malloc(size + sizeof(std::max_align_t));
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    ++allocation::made;
    allocation::live += static_cast<int64_t>(size);
    // Rarely taken: the peak is passed only while a check's memory grows past its most.
    if (allocation::live > allocation::peak) allocation::peak = allocation::live;
    return static_cast<char*>(block) + sizeof(std::max_align_t);
}
void operator delete(void* pointer) noexcept {
    if (!pointer) return;
    void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
    allocation::live -= static_cast<int64_t>(*static_cast<std::size_t*>(block));
    std::free(block);
}
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { operator delete(pointer); }
// The over-aligned forms (the play lists' arenas ask for their blocks through them) keep the size
// one alignment before the block.
void* operator new(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t bytes = (size + align + align - 1) / align * align;
    void* block = std::aligned_alloc(align, bytes);
    if (!block) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    ++allocation::made;
    allocation::live += static_cast<int64_t>(size);
    if (allocation::live > allocation::peak) allocation::peak = allocation::live;
    return static_cast<char*>(block) + align;
}
void operator delete(void* pointer, std::align_val_t alignment) noexcept {
    if (!pointer) return;
    void* block = static_cast<char*>(pointer) - static_cast<std::size_t>(alignment);
    allocation::live -= static_cast<int64_t>(*static_cast<std::size_t*>(block));
    std::free(block);
}
void operator delete(void* pointer, std::size_t, std::align_val_t alignment) noexcept {
    operator delete(pointer, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void operator delete[](void* pointer, std::align_val_t alignment) noexcept {
    operator delete(pointer, alignment);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t alignment) noexcept {
    operator delete(pointer, alignment);
}

namespace {

namespace serverHost = platform::host::serverHost;
namespace wire = platform::host::wire;
using asio::ip::tcp;

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The recorded check of the main job as the file holds it, indented.
const std::string& fixtureText() {
    static const std::string text = fileText(TAVO_SOURCE_DIR "/tests/peers/battle_check.json");
    return text;
}

// The same check as a game server sends it: compact text, one dump of the record.
const std::string& checkText() {
    static const std::string text = battleSystem::L_decode(fixtureText()).dump();
    return text;
}

// The request text a run reads: the compact wire text (0) or the indented file (1).
const std::string& requestText(std::int64_t form) { return form == 1 ? fixtureText() : checkText(); }

// As the server's start: its allocator setting and the tables.
void loadTables() {
    static const bool loaded = [] {
        battleInit::keepFreedMemory();
        platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res/");
        const platform::engine::LineSink old =
            platform::engine::setLineSink([](std::string_view) {});
        std::string error;
        const bool ok = common::template_::gamedata::load(&error);
        platform::engine::setLineSink(old);
        return ok;
    }();
    if (!loaded) std::abort();
}

// The reply record's size and shape of a short battle, for the encode half of the floor.
Json replyRecord() {
    Json drops = Json::array();
    for (int i = 0; i < 3; ++i)
        drops.push_back({{"num", 1}, {"type", 1}, {"id", 3}, {"tid", 1}, {"percent", 30}});
    return {{"pveId", 2},
            {"result", 1},
            {"restartGold", 0},
            {"resultDiamonds", 0},
            {"resultCoupons", 0},
            {"gold", 412},
            {"exp", 300},
            {"itemList", drops},
            {"itemCnt", 3},
            {"giftList", Json::array()},
            {"giftCnt", 0},
            {"fragmentList", Json::array()},
            {"fragmentCnt", 0},
            {"equipList", Json::array()},
            {"equipCnt", 0},
            {"point", 1140},
            {"startCountMapCount", 3},
            {"startCountMap", {{"2", 5000}, {"3", 4}, {"19", 7}}},
            {"actionList", Json::array()},
            {"questInfo",
             {{"fireCnt", 3},
              {"skillCnt", 1},
              {"superCnt", 0},
              {"superMaxConnect", 0},
              {"windCnt", 2},
              {"woodCnt", 1}}}};
}

// The floor once: the request's text decoded, a reply of the same shape encoded.
void floorOnce(const Json& reply, const std::string& requestText) {
    const Json request = battleSystem::L_decode(requestText);
    benchmark::DoNotOptimize(request.size());
    const std::string text =
        battleSystem::L_encode(Json{{"functionName", "onEndPveBattle"}, {"parameters", reply}});
    benchmark::DoNotOptimize(text.data());
}

void BM_checkFloorDecodeAndEncode(benchmark::State& state) {
    const Json reply = Json::array({7, 9, replyRecord()});
    for (auto _ : state) floorOnce(reply, requestText(state.range(0)));
    state.counters["request_bytes"] = static_cast<double>(requestText(state.range(0)).size());
}
BENCHMARK(BM_checkFloorDecodeAndEncode)->Arg(0)->Arg(1);

void BM_wholeRequestCheck(benchmark::State& state) {
    loadTables();
    const Json request = battleSystem::L_decode(checkText());
    const Json& parameters = request.at("parameters");
    for (auto _ : state) {
        std::string why;
        benchmark::DoNotOptimize(battleCheck::checkPveRequest(parameters[2], parameters[3], &why));
    }
}
BENCHMARK(BM_wholeRequestCheck);

// The moves and the start record of the fixture as their own compact texts, as a reader of the
// message hands them on: the start record (small) read to a tree, the moves read straight from
// their text (1) or, as today, the whole message read to a tree first (0); then the check.
void BM_decodeAndCheck(benchmark::State& state) {
    loadTables();
    const Json request = battleSystem::L_decode(checkText());
    const Json& parameters = request.at("parameters");
    const std::string parmText = parameters[2].dump();
    const std::string listText = parameters[3].dump();
    const bool fromText = state.range(0) == 1;
    for (auto _ : state) {
        std::string why;
        if (fromText) {
            const Json parm = battleSystem::L_decode(parmText);
            benchmark::DoNotOptimize(battleCheck::checkPveRequestText(parm, listText, &why));
        } else {
            const Json whole = battleSystem::L_decode(checkText());
            const Json& args = whole.at("parameters");
            benchmark::DoNotOptimize(battleCheck::checkPveRequest(args[2], args[3], &why));
        }
        if (!why.empty()) state.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_decodeAndCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The peer: accepts the server, waits for its registration, then on each round writes `count`
// pings and reads `count` pongs.
struct LoopbackPeer {
    asio::io_context io;
    tcp::acceptor acceptor{io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    tcp::socket socket{io};
    wire::FrameReader reader;

    int port() const { return acceptor.local_endpoint().port(); }
    std::string readFrame() {
        wire::Frame frame;
        std::array<char, 65536> buffer{};
        while (wire::nextFrame(reader, frame) != wire::ReadResult::frame) {
            const std::size_t count = socket.read_some(asio::buffer(buffer));
            wire::feed(reader, std::string_view(buffer.data(), count));
        }
        return frame.payload;
    }
};

void BM_loopbackPingPong(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const platform::engine::LineSink old = platform::engine::setLineSink([](std::string_view) {});
    serverHost::installLinuxBackend(2000);
    LoopbackPeer peer;
    battleConfig::Settings settings;
    settings.LISTENPORT = 0;
    settings.SERVER_IP = "127.0.0.1";
    settings.SERVER_PORT = peer.port();
    settings.REGISTER_TEXT = "bench-register-text-";
    settings.RETRY_PERIOD = 1000;
    settings.TICK_PERIOD = 100;
    battleSystem::load(settings);
    battleSystem::registerHandler("ping", [](const std::vector<Json>& args) {
        battleSystem::callClient("pong", Json::array_t(args.begin(), args.end()));
    });
    std::atomic<bool> accepted{false};
    std::thread acceptThread([&] {
        peer.acceptor.accept(peer.socket);
        peer.readFrame();  // the registration
        accepted = true;
    });
    while (!accepted) serverHost::step(5);
    acceptThread.join();

    std::string batch;
    const Json ping = {{"functionName", "ping"}, {"parameters", {7, 9, "a ping of the loopback"}}};
    for (int i = 0; i < count; ++i) batch += *wire::encodeFrame(0, ping.dump());
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread peerThread([&] {
            asio::write(peer.socket, asio::buffer(batch));
            for (int i = 0; i < count; ++i) peer.readFrame();
            done = true;
        });
        while (!done) serverHost::step(1);
        peerThread.join();
    }
    state.counters["messages/s"] =
        benchmark::Counter(static_cast<double>(2 * count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    battleSystem::reset();
    serverHost::reset();
    platform::engine::setLineSink(old);
}
BENCHMARK(BM_loopbackPingPong)->Arg(1000)->UseRealTime();

// ---- The whole campaign check in process -------------------------------------------------------

// The recorded checks: the main job's fixture and those kept beside it.
std::vector<battleCheck::pveRequest> fixtureRequests() {
    loadTables();
    std::vector<battleCheck::pveRequest> requests;
    for (const char* name : {"battle_check.json"}) {
        const std::string text = fileText(std::string(TAVO_SOURCE_DIR "/tests/peers/") + name);
        if (text.empty()) continue;
        const Json parameters = battleSystem::L_decode(text).at("parameters");
        std::string why;
        if (auto request = battleCheck::checkPveRequest(parameters[2], parameters[3], &why))
            requests.push_back(std::move(*request));
    }
    if (requests.empty()) std::abort();
    return requests;
}

const std::function<void(const std::string&)> kQuiet = [](const std::string&) {};

// One check as the handler runs it, from the request's text to the reply's text.
std::string wholeCheck(const std::string& text) {
    const Json envelope = battleSystem::L_decode(text);
    const Json& parameters = envelope.at("parameters");
    std::string why;
    const auto request = battleCheck::checkPveRequest(parameters[2], parameters[3], &why);
    battleReplay::pveOutcome outcome = battleReplay::replayPve(*request, kQuiet, false);
    // As callClient builds it: the report record moved into the reply.
    Json::array_t reply;
    reply.reserve(3);
    reply.push_back(parameters[0]);
    reply.push_back(parameters[1]);
    reply.push_back(std::move(*outcome.record));
    Json message = Json::object();
    message["functionName"] = "onEndPveBattle";
    message["parameters"] = std::move(reply);
    return battleSystem::L_encode(message);
}

void BM_wholeCampaignCheck(benchmark::State& state) {
    loadTables();
    const platform::engine::LineSink old = platform::engine::setLineSink([](std::string_view) {});
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    size_t replyBytes = 0;
    const int64_t allocationsBefore = allocation::made;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const std::string replyText = wholeCheck(requestText(state.range(0)));
        replyBytes = replyText.size();
        benchmark::DoNotOptimize(replyText.data());
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
    }
    const int64_t allocations = allocation::made - allocationsBefore;
    platform::engine::setLineSink(old);
    state.counters["allocs_per_check"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["checks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The floor of the same request right after, as many times, so that the check's distance
    // from it is printed from one sitting.
    const Json reply = Json::array({7, 9, replyRecord()});
    std::vector<double> floorTimes;
    floorTimes.reserve(times.size());
    const int64_t floorAllocationsBefore = allocation::made;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const auto started = std::chrono::steady_clock::now();
        floorOnce(reply, requestText(state.range(0)));
        floorTimes.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
    }
    state.counters["floor_allocs"] =
        static_cast<double>(allocation::made - floorAllocationsBefore) /
        static_cast<double>(floorTimes.size());
    std::sort(floorTimes.begin(), floorTimes.end());
    state.counters["floor_p50_ms"] = floorTimes[floorTimes.size() / 2];
    state.counters["reply_bytes"] = static_cast<double>(replyBytes);
    state.counters["floor_reply_bytes"] = static_cast<double>(
        battleSystem::L_encode(Json{{"functionName", "onEndPveBattle"}, {"parameters", reply}}).size());
    state.counters["p50_over_floor"] = times[times.size() / 2] / floorTimes[floorTimes.size() / 2];
    state.counters["request_bytes"] = static_cast<double>(requestText(state.range(0)).size());
}
// Argument 0: the compact text a game server sends; 1: the indented fixture file, for comparison.
BENCHMARK(BM_wholeCampaignCheck)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->UseRealTime();

// The walk alone with every command stored, and with presentation commands left out.
void walk(benchmark::State& state, bool storePresentation) {
    const std::vector<battleCheck::pveRequest> requests = fixtureRequests();
    const platform::engine::LineSink old = platform::engine::setLineSink([](std::string_view) {});
    int64_t unstored = 0;
    const int64_t allocationsBefore = allocation::made;
    for (auto _ : state)
        for (const battleCheck::pveRequest& request : requests) {
            const battleReplay::pveOutcome outcome =
                battleReplay::replayPve(request, kQuiet, storePresentation);
            unstored += outcome.unstoredCommands;
            benchmark::DoNotOptimize(outcome.record);
        }
    state.counters["allocs_per_check"] =
        static_cast<double>(allocation::made - allocationsBefore) /
        static_cast<double>(state.iterations() * requests.size());
    state.counters["unstored_per_check"] =
        static_cast<double>(unstored) / static_cast<double>(state.iterations() * requests.size());
    platform::engine::setLineSink(old);
    state.counters["checks/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * requests.size()), benchmark::Counter::kIsRate);
}
void BM_walkStoringEveryCommand(benchmark::State& state) { walk(state, true); }
void BM_walkLeavingPresentationOut(benchmark::State& state) { walk(state, false); }
BENCHMARK(BM_walkStoringEveryCommand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_walkLeavingPresentationOut)->Unit(benchmark::kMicrosecond);

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// 100,000 checks in a row: the resident size after the first thousand and at the end, the most
// memory held at once during one check (over the live memory between checks), and what the checks
// keep between them. The first check also makes what every later one takes again (the play
// lists' arena blocks, the tables' look-up indexes): it is counted apart.
void BM_hundredThousandChecks(benchmark::State& state) {
    loadTables();
    const platform::engine::LineSink old = platform::engine::setLineSink([](std::string_view) {});
    for (auto _ : state) {
        long early = 0;
        int64_t peak = 0;
        int64_t firstPeak = 0;
        const int64_t liveBefore = allocation::live;
        for (int i = 0; i < 100'000; ++i) {
            const int64_t before = allocation::live;
            allocation::peak = before;
            benchmark::DoNotOptimize(wholeCheck(checkText()).size());
            int64_t& most = i == 0 ? firstPeak : peak;
            most = std::max<int64_t>(most, allocation::peak - before);
            if (i == 999) early = residentKilobytes();
        }
        state.counters["rss_after_1k_kB"] = static_cast<double>(early);
        state.counters["rss_after_100k_kB"] = static_cast<double>(residentKilobytes());
        state.counters["first_check_peak_kB"] = static_cast<double>(firstPeak) / 1024.0;
        state.counters["peak_alloc_per_check_kB"] = static_cast<double>(peak) / 1024.0;
        state.counters["kept_between_checks_kB"] =
            static_cast<double>(allocation::live - liveBefore) / 1024.0;
    }
    platform::engine::setLineSink(old);
}
BENCHMARK(BM_hundredThousandChecks)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
