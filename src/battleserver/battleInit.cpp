#include "battleserver/battleInit.h"
#include "platform/resets.h"

#include <malloc.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>

#include "battle/pvp.h"
#include "battleserver/battleCheck.h"
#include "battleserver/battleReplay.h"
#include "battleserver/battleShuffle.h"
#include "battleserver/battleSystem.h"
#include "common/template/gamedata.h"
#include "platform/engine/console.h"
#include "platform/host/serverHost.h"
#include "platform/host/server_linux_backend.h"

namespace battleInit {
namespace {

namespace serverHost = platform::host::serverHost;
using battleSystem::log;

std::optional<int> listening;

// How long a stop request waits for the work in hand (a check, a frame being read) before the
// program ends without it: the longest checks take about two seconds, far past a prompt stop.
constexpr int kStopGraceMilliseconds = 300;

// The last word of a stop that could not wait: written with write(2), the one safe way from a
// signal handler.
constexpr char kAbandoned[] =
    "battle server stopped in the middle of its work: the check in hand (if any) is abandoned "
    "unanswered\n";

void onStopTimeout(int) {
    const ssize_t written = ::write(STDOUT_FILENO, kAbandoned, sizeof kAbandoned - 1);
    (void)written;
    ::_exit(0);
}

// Sets the flag that the loop looks at between two rounds, and arms the grace timer: a round that
// is still busy when it runs out is abandoned.
void onSignal(int) {
    if (stopRequested().exchange(true)) return;
    itimerval grace{};
    grace.it_value.tv_usec = kStopGraceMilliseconds * 1000;
    ::setitimer(ITIMER_REAL, &grace, nullptr);
}

void disarmStopTimer() {
    itimerval none{};
    ::setitimer(ITIMER_REAL, &none, nullptr);
}

// The argument at the position, null when the message carries fewer.
const Json& argument(const std::vector<Json>& args, std::size_t position) {
    static const Json none;
    return position < args.size() ? args[position] : none;
}

// "charId 7, accountId 9": how every line of a check names its player.
std::string playerOf(const Json& charId, const Json& accountId) {
    return "charId " + battleSystem::shown(charId) +
           ", accountId " + battleSystem::shown(accountId);
}

void printUsage() {
    std::string text =
        "usage: battle-server [--config FILE]\n"
        "The battle server listens on its port, connects to the game server, registers itself\n"
        "and checks the battles it is sent.\n"
        "  --config FILE  the settings (JSON); default: the file named by " +
        std::string(battleConfig::kConfigEnvironment) +
        ", else res/battleServer.json\n"
        "  --help         this text\n"
        "Each setting may also come from its environment variable:";
    for (const battleConfig::SettingName& name : battleConfig::settingNames())
        text += "\n  " + std::string(name.key) + "  " + name.environment;
    platform::engine::writeLine(text);
}

}  // namespace

std::atomic<bool>& stopRequested() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::optional<int> listeningPort() { return listening; }

void registerServerSucceed() { log("registerServerSucceed!!!"); }
void registerServerFailed() { log("registerServerFailed!!!"); }

void pveBattle(const Json& charId, const Json& accountId, const Json& parm,
               const Json& actionList) {
    const std::int64_t started = serverHost::C_getSysTime();
    const std::string player = playerOf(charId, accountId);
    std::string why;
    const std::optional<battleCheck::pveRequest> request =
        battleCheck::checkPveRequest(parm, actionList, &why);
    if (!request) {
        log("pveBattle refused (" + player + "): " + why);
        return;
    }
    std::optional<battleReplay::pveOutcome> outcome;
    bool noted = false;
    const auto note = [&](const std::string& line) {
        if (noted) return;  // once a check
        noted = true;
        log("pveBattle (" + player + "): " + line);
    };
    // The check draws nothing: presentation commands are counted, not made (same outcome).
    battleSystem::xpcall([&] { outcome = battleReplay::replayPve(*request, note, false); },
                         [&](const std::string& message, const std::vector<Json>&) {
                             why = message;
                         });
    const std::string elapsed =
        std::to_string(serverHost::C_getSysTime() - started) + " ms";
    if (outcome && !outcome->record && outcome->walk == "not built") {
        // The campaign set-up refused the start record: refused as the check refuses, with the
        // set-up's reason.
        log("pveBattle refused (" + player + "): " + outcome->why);
        return;
    }
    if (!outcome || !outcome->record) {
        log("pveBattle failed (" + player + "): " + (outcome ? outcome->why : why) + " after " +
            elapsed);
        return;
    }
    // The operator's answer to why a player's battle was judged lost.
    if (!outcome->refusedMove.empty())
        log("pveBattle refused (" + player + "): " + outcome->refusedMove);
    log("pveBattle (" + player + "): result " + outcome->record->value("result", Json(0)).dump() +
        " in " + elapsed + " (walk " + outcome->walk + ", " + std::to_string(outcome->fed) +
        " of " + std::to_string(request->actionList.size()) + " moves" +
        (outcome->why.empty() ? "" : ": " + outcome->why) + ")");
    // The reply takes the report record as it stands (moved, not copied).
    Json::array_t reply;
    reply.reserve(3);
    reply.push_back(charId);
    reply.push_back(accountId);
    reply.push_back(std::move(*outcome->record));
    battleSystem::callClient("onEndPveBattle", std::move(reply));
}

void pvpBattle(const Json& charId, const Json& accountId, const Json& parm) {
    const std::string player = playerOf(charId, accountId);
    std::string why;
    const std::optional<battleCheck::pvpRequest> request = battleCheck::checkPvpRequest(parm, &why);
    if (!request) {
        log("pvpBattle refused (" + player + "): " + why);
        return;
    }
    log("pvpBattle (" + player + "): pvpId " + battleSystem::shown(request->pvpId));
    const std::int64_t started = serverHost::C_getSysTime();
    battleShuffle::stream stream = battleShuffle::seed(request->pvpId, request->battleRandomQue);
    const battle::swapLogic::pathShuffle shuffle =
        [&stream](std::vector<battle::swapLogic::Pos>& tiles) {
            battleShuffle::shuffle(stream, tiles);
        };
    std::shared_ptr<battle::core::battleField> bf;
    bool failed = false;
    battleSystem::xpcall([&] { bf = battle::pvp::playBothSides(request->parm, shuffle); },
                         [&](const std::string& message, const std::vector<Json>&) {
                             failed = true;
                             why = message;
                         });
    if (failed || !bf) {
        log("pvpBattle failed (" + player +
            "): " + (failed ? why : std::string("the arena battle did not play to its end")));
        return;
    }
    // As the client reports it: 1 once the requesting player's side has won.
    const battle::pvp::arenaInfo* arena = battle::pvp::arenaOf(*bf);
    const int succeed = arena && arena->succeed == 1 ? 1 : 0;
    log("end pvpBattle (" + player + "): succeed " + std::to_string(succeed) + " in " +
        std::to_string(serverHost::C_getSysTime() - started) + " ms");
    battleSystem::callClient(
        "onEndPvpBattle", {charId, accountId, {{"pvpId", request->pvpId}, {"succeed", succeed}}});
}

bool start(const battleConfig::Settings& settings) {
    // The layer connects as it loads; the answer waits for the host's loop.
    battleSystem::load(settings);
    battleSystem::silenceSharedPrint();
    // `debugBattle` stays off: it is a field of each battle record, and the server never sets it.
    std::string error;
    if (!common::template_::gamedata::load(&error)) {
        log("the data tables do not load: " + error);
        return false;
    }
    return main();
}

bool main() {
    // Only the standard generator; the battle rules draw on their own sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr) % 100));
    (void)std::rand();
    const battleConfig::Settings& settings = battleSystem::state().settings;
    listening = serverHost::C_listen(settings.LISTENPORT);
    if (!listening) {
        // Another program holds the port: a server that cannot be reached there must not look
        // as if it ran.
        log("cannot listen on port " + std::to_string(settings.LISTENPORT) + "; stopping");
        return false;
    }
    log("listening on port " + std::to_string(*listening));
    battleSystem::registerHandler("registerServerSucceed",
                                  [](const std::vector<Json>&) { registerServerSucceed(); });
    battleSystem::registerHandler("registerServerFailed",
                                  [](const std::vector<Json>&) { registerServerFailed(); });
    battleSystem::registerHandler("pveBattle", [](const std::vector<Json>& args) {
        pveBattle(argument(args, 0), argument(args, 1), argument(args, 2), argument(args, 3));
    });
    battleSystem::registerHandler("pvpBattle", [](const std::vector<Json>& args) {
        pvpBattle(argument(args, 0), argument(args, 1), argument(args, 2));
    });
    return true;
}

void stop() {
    disarmStopTimer();
    serverHost::backend().closeAll();
    log("battle server stopped");
}

void keepFreedMemory() {
    constexpr int keptTop = 8 << 20;
    if (mallopt(M_TRIM_THRESHOLD, keptTop) != 1)
        platform::engine::writeLine("battle-server: the allocator kept its own trim threshold");
}

int run(int argc, char** argv) {
    std::string configPath;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            printUsage();
            return 0;
        }
        if (option == "--config" && i + 1 < argc) {
            configPath = argv[++i];
            continue;
        }
        platform::engine::writeLine("battle-server: unknown option " + option);
        printUsage();
        return 2;
    }
    std::string why;
    if (!battleConfig::load(configPath, &why)) {
        platform::engine::writeLine("battle-server: " + why + "; stopping");
        return 1;
    }
    keepFreedMemory();
    serverHost::LinuxBackendOptions options;
    options.maxForeignLinks = battleConfig::settings().FOREIGN_LINKS;
    serverHost::installLinuxBackend(options);
    std::signal(SIGALRM, onStopTimeout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (!start(battleConfig::settings())) {
        serverHost::backend().closeAll();
        return 1;
    }
    log("battle server started");
    serverHost::run(stopRequested());
    stop();
    return 0;
}

void reset() {
    battleSystem::reset();
    platform::host::serverHost::reset();
    stopRequested().store(false);
    listening.reset();
}

TAVO_RESET(reset);

}  // namespace battleInit
