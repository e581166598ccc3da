// The game client's program: reads its options, sets up the host and the engine stand-ins and runs
// the frame loop headless until SIGINT or SIGTERM (exit 0) or until the game quits.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "logic/db.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"

namespace {

std::atomic<bool> stopRequested{false};

void onSignal(int) { stopRequested.store(true); }

void printUsage() {
    std::puts(
        "usage: client [options]\n"
        "  --writable DIR   the writable folder (settings, databases, updates); default ./writable\n"
        "  --res DIR        the packaged resources; default the source tree's res/\n"
        "  --config FILE    the deployment settings (JSON); default res/deploy.json\n"
        "  --platform NAME  Windows, MAC, IOS or Android; default Windows\n"
        "  --help           this text");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--help" || option == "-h") {
            printUsage();
            return 0;
        } else if (option == "--writable" && hasValue) {
            engine::setWritablePath(argv[++i]);
        } else if (option == "--res" && hasValue) {
            engine::setResourceRoot(argv[++i]);
        } else if (option == "--config" && hasValue) {
            ::setenv("TAVO_DEPLOY", argv[++i], 1);
        } else if (option == "--platform" && hasValue) {
            host::setPlatformName(argv[++i]);
        } else {
            std::fprintf(stderr, "client: unknown option %s\n", option.c_str());
            printUsage();
            return 2;
        }
    }
    // The real sockets, HTTP and downloads; the tests use the fake backend instead.
    host::installLinuxBackend();
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    engine::writeLine("client starting on " + host::C_platform() + ", writable folder " +
                      engine::writablePath());
    // The local databases open before anything else of the game; without them it cannot start.
    if (!logic::db::startDatabases()) {
        engine::writeLine("client cannot open its local databases; stopping");
        return 1;
    }
    engine::Director& director = engine::Director::instance();
    director.scheduler().schedule(
        [](double) {
            if (host::exitRequested()) stopRequested.store(true);
        },
        0);
    director.runLoop(stopRequested);
    engine::writeLine("client stopped");
    return 0;
}
