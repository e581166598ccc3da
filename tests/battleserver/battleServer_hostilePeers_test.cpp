// The battle-server program under peers that want to stall or exhaust it, over loopback: the real
// program against the game-server stand-in, with strangers on its listening port. What a
// stranger sends is discarded unread (a huge frame costs the game server's check nothing, partial
// frames cost no memory), strangers past the limit are closed at once, a process out of
// descriptors pauses its listener instead of spinning, SIGTERM ends it promptly whatever it is
// reading, and it leaves no folder behind that it does not use.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "battleserver/battleServerFixture.h"
#include "support/child_process.h"
#include "support/fresh_platform.h"
#include "support/game_server.h"
#include "support/loopback_socket.h"

namespace {

using Clock = std::chrono::steady_clock;

// A sound request of stage 2 with one link.
Json soundParm() {
    return {{"pveId", 2},
            {"battleRandomQue", {17, 4021, 99, 5, 7310, 64, 2, 901}},
            {"starList", {0, 0}},
            {"badge",
             {{{"id", 11}, {"tid", 1}, {"exp", 0}, {"skillLv", 1}, {"equipList", Json::array()}},
              nullptr,
              nullptr,
              nullptr}},
            {"roleList", {nullptr, nullptr}},
            {"vipExp", 0},
            {"startDiamonds", 20}};
}
Json soundActions() {
    const Json tiles = {{{"row", 1}, {"col", 1}}, {{"row", 1}, {"col", 2}}, {{"row", 1}, {"col", 3}}};
    const Json link{{"type", 1}, {"teamId", 1}, {"list", tiles}};
    return Json::array({Json::array({1, 1, 1, 4, link.dump()})});
}

// "[{},{},...]" of the count.
std::string emptyObjects(std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) text += i ? ",{}" : "{}";
    return text + "]";
}

// A stranger on the listening port: a plain blocking socket of the test.
struct Stranger {
    int fd = -1;
    explicit Stranger(int port) : fd(support::connectLoopback(port)) {}
    ~Stranger() {
        if (fd >= 0) ::close(fd);
    }
    Stranger(const Stranger&) = delete;
    Stranger& operator=(const Stranger&) = delete;
    bool sendAll(const std::string& bytes) const {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // The server closed it: a read sees the end within the seconds.
    bool closedByServer(double seconds = 5) const {
        const long micros = static_cast<long>(seconds * 1e6);
        timeval wait{micros / 1'000'000, micros % 1'000'000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char byte = 0;
        return ::recv(fd, &byte, 1, 0) == 0;
    }
};

// The frame header announcing `length` bytes (mode and payload) in plain mode.
std::string header(std::size_t length) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(length >> shift & 0xFF);
    return bytes + '\0';
}

// A value of /proc/<pid>/status in kB ("VmRSS").
long statusKilobytes(pid_t pid, const std::string& name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line))
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

// The processor time the process has used, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stol(field);  // user and system time
    return ticks;
}

class battleServer_hostilePeers : public ::testing::Test {
protected:
    // Starts the program; its listening port is read from its log.
    void start(battleserver::ProgramRun& run, const std::string& name,
               const std::string& shellPrefix = "") {
        ASSERT_TRUE(run.start(name, "", shellPrefix)) << run.printed();
        const std::vector<std::string> lines = run.linesWith("listening on port ");
        ASSERT_EQ(lines.size(), 1u) << run.printed();
        port = std::stoi(lines[0].substr(lines[0].rfind(' ') + 1));
    }
    // Sends a sound check and waits for its reply; the milliseconds it took, -1 without one.
    double timedCheck(battleserver::ProgramRun& run, int charId) {
        const std::size_t before = run.peer.replies("onEndPveBattle").size();
        const auto sent = Clock::now();
        run.peer.send("pveBattle", {charId, 1, soundParm(), soundActions()});
        while (Clock::now() - sent < std::chrono::seconds(30)) {
            if (run.peer.replies("onEndPveBattle").size() > before)
                return std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return -1;
    }
    // The exit status once it ends within the seconds; -1 when it did not end normally in time.
    static int exitWithin(pid_t& pid, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (Clock::now() < end) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
    int port = 0;
};

TEST_F(battleServer_hostilePeers, aHugeForeignFrameIsDiscardedUnreadAndTheCheckIsNotDelayed) {
    battleserver::ProgramRun run;
    start(run, "battle_server_foreign_frame");
    const double alone = timedCheck(run, 1);
    ASSERT_GE(alone, 0) << run.printed();

    // 320,000 empty objects (960 kB): the frame the old reader took 21 s over.
    const std::string payload = emptyObjects(320'000);
    Stranger stranger(port);
    ASSERT_GE(stranger.fd, 0);
    ASSERT_TRUE(stranger.sendAll(header(payload.size() + 1) + payload));
    const double beside = timedCheck(run, 2);
    ASSERT_GE(beside, 0) << run.printed();
    RecordProperty("checkAloneMs", std::to_string(alone));
    RecordProperty("checkBesideTheFrameMs", std::to_string(beside));
    std::printf("a check alone: %.1f ms; right after a foreign frame of 960 kB: %.1f ms\n", alone,
                beside);
    // Any parse of the frame at all would show here; the bound is loose for a loaded machine.
    EXPECT_LT(beside - alone, 500) << run.printed();

    ASSERT_EQ(run.linesWith("is not the game server's connection").size(), 1u) << run.printed();
    EXPECT_TRUE(run.linesWith("not JSON").empty()) << run.printed();
    EXPECT_TRUE(run.linesWith("closed").empty()) << run.printed();
}

// The bound of one check's answer while strangers stream: 50 ms in the optimised build; the debug
// and sanitized builds on a loaded machine are far slower, so there it only catches a pass held
// for seconds (each stranger once delayed the checks by about a second).
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr double kStreamingCheckBoundMs = 50;
#else
constexpr double kStreamingCheckBoundMs = 1500;
#endif

TEST_F(battleServer_hostilePeers, strangersStreamingDelayNoCheckAndAreClosedByTheirBound) {
    battleserver::ProgramRun run;
    start(run, "battle_server_streaming");
    ASSERT_GE(timedCheck(run, 1), 0) << run.printed();

    // 8 strangers stream 1 MiB writes for 5 s; each one closed comes back at once.
    std::atomic<bool> stop{false};
    std::atomic<int> closedStreams{0};
    std::vector<std::thread> streams;
    for (int i = 0; i < 8; ++i) {
        streams.emplace_back([&] {
            const std::string chunk(1 << 20, 'x');
            while (!stop.load()) {
                Stranger stranger(port);
                if (stranger.fd < 0) continue;
                timeval wait{1, 0};
                ::setsockopt(stranger.fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
                while (!stop.load() && stranger.sendAll(chunk)) {
                }
                if (!stop.load()) ++closedStreams;
            }
        });
    }
    std::vector<double> answered;
    const auto end = Clock::now() + std::chrono::seconds(5);
    for (int charId = 2; Clock::now() < end; ++charId) {
        answered.push_back(timedCheck(run, charId));
        if (answered.back() < 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop.store(true);
    for (std::thread& stream : streams) stream.join();

    ASSERT_FALSE(answered.empty());
    std::vector<double> sorted = answered;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%zu checks beside 8 streaming strangers: median %.1f ms, slowest %.1f ms; %d "
                "streams closed by their bound\n",
                sorted.size(), sorted[sorted.size() / 2], sorted.back(), closedStreams.load());
    RecordProperty("slowestCheckMs", std::to_string(sorted.back()));
    EXPECT_GE(sorted.front(), 0) << "a check went unanswered\n" << run.printed();
    EXPECT_LT(sorted.back(), kStreamingCheckBoundMs);
    EXPECT_GE(closedStreams.load(), 8);
    EXPECT_GE(run.linesWith("bytes on the listening port").size(), 8u);
    // Still served afterwards.
    EXPECT_GE(timedCheck(run, 1), 0) << run.printed();
}

TEST_F(battleServer_hostilePeers, partialForeignFramesCostNoMemoryAndPastTheLimitLinksClose) {
    battleserver::ProgramRun run;
    start(run, "battle_server_foreign_memory", "export TAVO_BATTLE_FOREIGN_LINKS=24; ");
    ASSERT_GE(timedCheck(run, 1), 0) << run.printed();
    const long idle = statusKilobytes(run.pid, "VmRSS");
    ASSERT_GT(idle, 0);

    // 24 strangers each announce 16 MiB and send 800 kB of it (19 MB in all).
    std::vector<std::unique_ptr<Stranger>> strangers;
    const std::string part(800'000, '{');
    for (int i = 0; i < 24; ++i) {
        strangers.push_back(std::make_unique<Stranger>(port));
        ASSERT_GE(strangers.back()->fd, 0);
        ASSERT_TRUE(strangers.back()->sendAll(header(16u << 20) + part));
    }
    ASSERT_TRUE(support::waitUntil(
        [&] { return run.linesWith("is not the game server's connection").size() == 24; }))
        << run.printed();
    ASSERT_GE(timedCheck(run, 2), 0) << run.printed();
    const long held = statusKilobytes(run.pid, "VmRSS");
    std::printf("resident: %ld kB idle, %ld kB with 24 partial foreign frames\n", idle, held);
    EXPECT_LT(held - idle, 4 * 1024) << idle << " kB idle, " << held << " kB after";

    // The 25th and 26th are closed at once, in one line; the held ones stay open.
    Stranger past(port);
    Stranger further(port);
    EXPECT_TRUE(past.closedByServer());
    EXPECT_TRUE(further.closedByServer());
    EXPECT_EQ(run.linesWith("foreign links at their limit of 24").size(), 1u) << run.printed();
    // Room again after one leaves: the next is held.
    strangers.pop_back();
    ASSERT_TRUE(support::waitUntil([&] {
        Stranger probe(port);
        return !probe.closedByServer(0.2);
    })) << run.printed();
    EXPECT_EQ(run.linesWith("is not the game server's connection").size(), 25u);
}

TEST_F(battleServer_hostilePeers, outOfDescriptorsTheListenerPausesAndTheCheckIsAnswered) {
    battleserver::ProgramRun run;
    // A limit far past the descriptors, so that the process itself runs out of them.
    start(run, "battle_server_descriptors",
          "ulimit -n 64; export TAVO_BATTLE_FOREIGN_LINKS=1000; ");
    // One check first: the sanitized build checks each dynamic type once, the first time it is
    // met, through a pipe, which a process out of descriptors cannot open.
    ASSERT_GE(timedCheck(run, 1), 0) << run.printed();
    std::vector<std::unique_ptr<Stranger>> strangers;
    for (int i = 0; i < 100; ++i) strangers.push_back(std::make_unique<Stranger>(port));
    ASSERT_TRUE(run.waitForLine("cannot accept on the listening port")) << run.printed();

    // It does not spin meanwhile, and the game server is served.
    const long before = cpuTicks(run.pid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long spent = cpuTicks(run.pid) - before;
    EXPECT_LT(spent, ::sysconf(_SC_CLK_TCK) / 4) << "ticks in one second";
    EXPECT_GE(timedCheck(run, 2), 0) << run.printed();
    EXPECT_EQ(run.linesWith("cannot accept on the listening port").size(), 1u) << run.printed();
    EXPECT_NE(run.linesWith("cannot accept")[0].find("Too many open files"), std::string::npos);
}

TEST_F(battleServer_hostilePeers, SIGTERMEndsItWithZeroPromptlyWhateverItReads) {
    {
        // Right behind a whole foreign frame of 320,000 empty objects (960 kB).
        battleserver::ProgramRun run;
        start(run, "battle_server_stop_foreign");
        Stranger stranger(port);
        const std::string payload = emptyObjects(320'000);
        ASSERT_TRUE(stranger.sendAll(header(payload.size() + 1) + payload));
        ::kill(run.pid, SIGTERM);
        EXPECT_EQ(exitWithin(run.pid, 5), 0) << run.printed();
        EXPECT_EQ(run.linesWith("battle server stopped").size(), 1u) << run.printed();
    }
    {
        // In the middle of the game server's own frame of 16 MB, which it does read: the read is
        // abandoned, and the last line says so.
        battleserver::ProgramRun run;
        start(run, "battle_server_stop_game");
        std::string payload = R"({"functionName":"pveBattle","parameters":[1,2,{},)" +
                              emptyObjects(5'000'000) + "]}";
        run.peer.game().sendRaw(header(payload.size() + 1) + payload);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(run.pid, SIGTERM);
        EXPECT_EQ(exitWithin(run.pid, 5), 0) << run.printed();
        EXPECT_EQ(run.linesWith("battle server stopped").size(), 1u) << run.printed();
    }
}

TEST_F(battleServer_hostilePeers, itLeavesNoFolderItDoesNotUse) {
    battleserver::ProgramRun run;
    const std::string workingFolder = support::makeTempFolder("battle_server_cwd");
    start(run, "battle_server_folders", "cd '" + workingFolder + "' && ");
    ASSERT_GE(timedCheck(run, 1), 0) << run.printed();
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(workingFolder))
        made.push_back(entry.path().filename().string());
    EXPECT_TRUE(made.empty()) << made.front();
}

}  // namespace
