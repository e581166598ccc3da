// The stand-in peers of the main job as a program: the update server (channel list, server list
// and a small update, and the login server's answers) and the game server with its account book
// on loopback, until SIGINT or SIGTERM. It writes the
// client's deployment file, pointing at the update server, and says where each peer listens.
// With --battle-check it also stands as the game server of a battle server: it writes that
// server's settings (with a registration text fresh for this run), and once the battle server
// has registered it sends the recorded check of the file and prints the reply.
//
//     stand-in-peers --deploy res/deploy.json --deploy-out build/run/deploy.json [--folder DIR]
//                    [--battle-check tests/peers/battle_check.json
//                     --battle-config-out build/run/battleServer.json]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/fileutils.h"
#include "platform/json.h"
#include "support/battle_check_peer.h"
#include "support/peers.h"

namespace {

std::atomic<bool> stopRequested{false};

void onSignal(int) { stopRequested.store(true); }

// The battle server's settings hold this run's registration text: readable by the owner only.
bool writePrivateFile(const std::string& path, const std::string& text) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0) return false;
    const bool written = ::fchmod(file, 0600) == 0 && ::write(file, text.data(), text.size()) ==
                                                          static_cast<ssize_t>(text.size());
    return ::close(file) == 0 && written;
}

void say(const std::string& line) {
    std::printf("[peers] %s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string deployIn;
    std::string deployOut;
    std::string folder;
    std::string battleCheck;
    std::string battleConfigOut;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--deploy") {
            deployIn = argv[i + 1];
        } else if (option == "--deploy-out") {
            deployOut = argv[i + 1];
        } else if (option == "--folder") {
            folder = argv[i + 1];
        } else if (option == "--battle-check") {
            battleCheck = argv[i + 1];
        } else if (option == "--battle-config-out") {
            battleConfigOut = argv[i + 1];
        } else {
            std::fprintf(stderr, "stand-in-peers: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (deployIn.empty() || deployOut.empty() || battleCheck.empty() != battleConfigOut.empty()) {
        std::fprintf(stderr,
                     "usage: stand-in-peers --deploy FILE --deploy-out FILE [--folder DIR]\n"
                     "       [--battle-check FILE --battle-config-out FILE]\n");
        return 2;
    }
    Json check;
    if (!battleCheck.empty()) {
        const auto checkText = platform::engine::readFile(battleCheck);
        check = checkText ? Json::parse(*checkText, nullptr, false) : Json();
        if (!check.is_object() || !check.contains("parameters")) {
            std::fprintf(stderr, "stand-in-peers: %s is not a recorded battle check\n",
                         battleCheck.c_str());
            return 1;
        }
    }
    const auto packagedText = platform::engine::readFile(deployIn);
    const Json packaged = packagedText ? Json::parse(*packagedText, nullptr, false) : Json();
    if (!packaged.is_object()) {
        std::fprintf(stderr, "stand-in-peers: %s is not a deployment file\n", deployIn.c_str());
        return 1;
    }
    if (folder.empty()) {
        folder =
            (std::filesystem::temp_directory_path() / ("tavo-peers-" + std::to_string(::getpid())))
                .string();
    }
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // A fresh cipher key for each run, written into the deployment file only.
    support::StandInPeers peers(folder);
    if (!platform::engine::writeFile(deployOut, peers.deployment(packaged).dump(2))) {
        std::fprintf(stderr, "stand-in-peers: cannot write %s\n", deployOut.c_str());
        return 1;
    }
    say("update server " + peers.updateBase() + " (channel list, server list, update to build " +
        std::to_string(support::StandInPeers::kUpdateBuild) + ")");
    say("game server 127.0.0.1:" + std::to_string(peers.gamePort()));
    // The battle server's game server, apart from the client's.
    std::unique_ptr<support::BattleCheckPeer> battlePeer;
    if (!battleCheck.empty()) {
        battlePeer = std::make_unique<support::BattleCheckPeer>();
        if (!writePrivateFile(battleConfigOut, battlePeer->settings().dump(2))) {
            std::fprintf(stderr, "stand-in-peers: cannot write %s\n", battleConfigOut.c_str());
            return 1;
        }
        say("game server of the battle server 127.0.0.1:" + std::to_string(battlePeer->port()));
    }
    say("ready");

    std::size_t reported = 0;
    bool wasConnected = false;
    bool checkSent = false;
    std::size_t answered = 0;
    while (!stopRequested.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (battlePeer) {
            if (!checkSent && battlePeer->registered()) {
                say("the battle server registered; sending the recorded " +
                    check.value("functionName", std::string("pveBattle")) + " check");
                battlePeer->send(check.value("functionName", std::string("pveBattle")),
                                 check["parameters"]);
                checkSent = true;
            }
            const std::vector<Json> replies = battlePeer->replies(
                check.value("functionName", std::string("pveBattle")) == "pvpBattle"
                    ? "onEndPvpBattle"
                    : "onEndPveBattle");
            for (; answered < replies.size(); ++answered) {
                std::printf("== battle check answered: %s\n", replies[answered].dump().c_str());
                std::fflush(stdout);
            }
        }
        const auto received = peers.game().received();
        for (; reported < received.size(); ++reported) {
            say("game server received " +
                received[reported].envelope.value("functionName", std::string("?")));
        }
        const bool connected = peers.game().connected();
        if (connected != wasConnected) {
            say(connected ? "game server: a client connected" : "game server: the client left");
            wasConnected = connected;
        }
    }
    say("stopped");
    std::filesystem::remove_all(folder);
    return 0;
}
