// The stand-in peers of the main job as a program: the update server (channel list, server list
// and a small update) and the game server on loopback, until SIGINT or SIGTERM. It writes the
// client's deployment file, pointing at the update server, and says where each peer listens.
//
//     stand-in-peers --deploy res/deploy.json --deploy-out build/run/deploy.json [--folder DIR]
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/engine/fileutils.h"
#include "platform/json.h"
#include "support/peers.h"

namespace {

std::atomic<bool> stopRequested{false};

void onSignal(int) { stopRequested.store(true); }

void say(const std::string& line) {
    std::printf("[peers] %s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string deployIn;
    std::string deployOut;
    std::string folder;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--deploy") {
            deployIn = argv[i + 1];
        } else if (option == "--deploy-out") {
            deployOut = argv[i + 1];
        } else if (option == "--folder") {
            folder = argv[i + 1];
        } else {
            std::fprintf(stderr, "stand-in-peers: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (deployIn.empty() || deployOut.empty()) {
        std::fprintf(stderr,
                     "usage: stand-in-peers --deploy FILE --deploy-out FILE [--folder DIR]\n");
        return 2;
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
    say("ready");

    std::size_t reported = 0;
    bool wasConnected = false;
    while (!stopRequested.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
