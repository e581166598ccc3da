// Figures for the battle server: the floor of a campaign check (the request's text decoded and a
// reply's text encoded, nothing else), the whole-request check, and messages per second over a
// loopback link through the server's own host (a ping handled and answered, both ways framed).
#include <benchmark/benchmark.h>

#include <asio.hpp>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "battleCheck.h"
#include "battleConfig.h"
#include "battleSystem.h"
#include "common/template/gamedata.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/serverHost.h"
#include "platform/host/server_linux_backend.h"
#include "platform/host/wire.h"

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

// The recorded check of the main job, as its envelope text.
const std::string& checkText() {
    static const std::string text = fileText(TAVO_SOURCE_DIR "/tests/peers/battle_check.json");
    return text;
}

void loadTables() {
    static const bool loaded = [] {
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

void BM_checkFloorDecodeAndEncode(benchmark::State& state) {
    const Json reply = Json::array({7, 9, replyRecord()});
    for (auto _ : state) {
        const Json request = battleSystem::L_decode(checkText());
        benchmark::DoNotOptimize(request.size());
        const std::string text =
            battleSystem::L_encode(Json{{"functionName", "onEndPveBattle"}, {"parameters", reply}});
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_checkFloorDecodeAndEncode);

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

}  // namespace
