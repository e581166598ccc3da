// The game client's program: reads its options, sets up the host and the engine stand-ins, installs
// the screens behind the popup seam, runs the start-up (update check and hot update, then the game
// start and its channel switch) and the frame loop headless until SIGINT or SIGTERM (exit 0) or
// until the game quits (exit 1 when the game start failed). Each stage of the start is printed as
// it is reached.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "battle/data.h"
#include "common/system/core.h"
#include "client/globals.h"
#include "startup/init.h"
#include "common/db.h"
#include "logic/nc.h"
#include "scene/login/serverlist.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"
#include "platform/host/bridges.h"
#include "platform/host/linux_backend.h"
#include "client/popup.h"
#include "scene/alert.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "startup/autoplay.h"
#include "startup/updateManager.h"

namespace {

namespace core = common::system::core;
namespace sceneManager = scene::sceneManager;

std::atomic<bool> stopRequested{false};
int exitStatus = 0;  // 1 once the game start has failed and its box was closed

// The app information a phone would report: package name, SDK version, app type, operator, model,
// MAC address, IP address.
constexpr const char* kAppInfo = "cc.quilmarch.tavo|0|1|none|headless|00:00:00:00:00:00|127.0.0.1";

void onSignal(int) { stopRequested.store(true); }

void printUsage() {
    std::puts(
        "usage: client [options]\n"
        "  --writable DIR   the writable folder (settings, databases, updates); default "
        "./writable\n"
        "  --res DIR        the packaged resources; default the source tree's res/\n"
        "  --config FILE    the deployment settings (JSON); default res/deploy.json\n"
        "  --platform NAME  Windows, MAC, IOS or Android; default Windows\n"
        "  --press-box SECONDS  presses the button of an update-phase box after SECONDS\n"
        "                   (unattended runs; env TAVO_PRESS_BOX); default: wait for a press\n"
        "  --autoplay       an unattended new player taps from the first screen to the hub: the\n"
        "                   start button, a refused-token box, the creation, the intro, the story\n"
        "                   (env TAVO_AUTOPLAY=1); the desktop build offers no quick login, so\n"
        "                   use it with --platform Android\n"
        "  --speed N        the time scale of timers and animations (unattended runs; env\n"
        "                   TAVO_SPEED); default 1\n"
        "  --help           this text");
}

void stage(const std::string& text) { core::print("== " + text); }

// The server-select screen; the start prints that the game started when main first opens it, and
// that the first screen is reached when it has entered.
void installServerSelect() {
    sceneManager::SceneModule module = login::serverlist::sceneModule();
    const auto create = module.create;
    module.create = [create] {
        static bool started = false;
        if (!started) {
            started = true;
            stage("channel open: the game started");
        }
        return create ? create() : nullptr;
    };
    const auto entered = module.enterTransitionFinish;
    module.enterTransitionFinish = [entered] {
        stage("at the first screen: server select, " +
              std::to_string(globals::state().serverList.size()) + " server(s) listed" +
              (login::serverlist::state().notShowNow ? "; connecting to the saved server" : ""));
        if (entered) entered();
    };
    sceneManager::setSceneModule(sceneManager::SceneType::serverScene, std::move(module));
}

// Says when the connection to the game server opens, then lets its handler go on.
void announceConnection() {
    const core::Handler* registered = core::listener("onConnect");
    if (!registered) return;
    core::regListner("onConnect", [handler = *registered](const std::vector<Json>& args) {
        const bool opened = !args.empty() && args[0] != Json(-1);
        if (opened) {
            const Json& server = logic::nc::state().server;
            const auto text = [&server](const char* key) {
                const Json value = server.is_object() ? server.value(key, Json()) : Json();
                return value.is_string() ? value.get<std::string>() : value.dump();
            };
            stage("connected to the game server " + text("name") + " at " + text("ip") + ":" +
                  text("port"));
        }
        handler(args);
    });
}

std::optional<double> pressAfter;  // --press-box: unattended runs press a box's button

// A box of the update phase: the notice of the popup seam, which shows before any screen runs and
// is printed headless ("公告: text [button]"). With a press delay the button is pressed after that
// many seconds, unless another box came.
void showBox(const std::string& text, popup::Action action, std::optional<std::string> caption) {
    static int shown = 0;
    const int box = ++shown;
    popup::notice(text, std::move(action), {}, std::move(caption));
    if (!pressAfter) return;
    core::performWithDelay(
        [box] {
            if (box != shown || !scene::alert::notice()) return;
            core::print("pressing the box's button");
            scene::alert::pressNoticeOk();
        },
        *pressAfter);
}

// The update phase's boxes. A box with a retry action offers it on its button.
void wireUpdateBoxes() {
    updateManager::state().alertFunc = [](const std::string& text, std::function<void()> retry) {
        const std::optional<std::string> caption =
            retry ? std::optional<std::string>("重试") : std::nullopt;
        showBox(
            text,
            [retry = std::move(retry)] {
                scene::alert::closeNotice();
                if (retry) retry();
            },
            caption);
    };
}

// A game start that cannot go on (its packaged data tables are unsound, its databases cannot be
// opened) says so in a box whose button ends the program with status 1, rather than leaving it
// idle on the update screen.
void showStartFailure() {
    const bool tables = init::state().failedUnit == "template";
    const std::string text = tables ? "游戏数据损坏，请重新安装游戏" : "游戏启动失败，请重新安装游戏";
    core::print("game start failed" + std::string(tables ? ": the packaged data tables" : "") +
                "; the box's button ends the program");
    showBox(
        text,
        [] {
            exitStatus = 1;
            stopRequested.store(true);
        },
        std::string("退出"));
}

// The press delay of --press-box or TAVO_PRESS_BOX: a number of seconds, 0 or more.
std::optional<double> pressDelay(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (*end != '\0' || !(seconds >= 0) || seconds > 86400) {
        std::fprintf(stderr, "client: --press-box wants seconds, not %s; boxes wait\n", text);
        return std::nullopt;
    }
    return seconds;
}

// The time scale of --speed or TAVO_SPEED: a number above 0, at most 100.
std::optional<double> speedOf(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    char* end = nullptr;
    const double speed = std::strtod(text, &end);
    if (*end != '\0' || !(speed > 0) || speed > 100) {
        std::fprintf(stderr,
                     "client: --speed wants a number above 0 up to 100, not %s; 1 is used\n", text);
        return std::nullopt;
    }
    return speed;
}

bool flagSet(const char* text) {
    return text != nullptr && *text != '\0' && std::strcmp(text, "0") != 0;
}

// The hand-over at the end of the hot update, with the stages printed around the game start.
void wireStartUp() {
    updateManager::state().gameStart = [] {
        stage("update checked and installed; loading the game start");
        if (!init::load()) {
            showStartFailure();
            return;
        }
        announceConnection();
        stage("game start loaded; asking for the channel list");
    };
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform;
    pressAfter = pressDelay(std::getenv("TAVO_PRESS_BOX"));
    bool autoplayOn = flagSet(std::getenv("TAVO_AUTOPLAY"));
    std::optional<double> speed = speedOf(std::getenv("TAVO_SPEED"));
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
        } else if (option == "--press-box" && hasValue) {
            pressAfter = pressDelay(argv[++i]);
        } else if (option == "--autoplay") {
            autoplayOn = true;
        } else if (option == "--speed" && hasValue) {
            speed = speedOf(argv[++i]);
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

    scene::popupScreens::install();
    installServerSelect();
    wireStartUp();
    wireUpdateBoxes();
    // No platform code runs headless: the app information is the program's own.
    host::setAppInfoAnswer(kAppInfo);
    // The device id is the writable folder's own, made once and kept there.
    host::setDeviceIdAnswer(host::folderDeviceId(engine::writablePath()));
    if (speed) director.scheduler().setTimeScale(*speed);
    // The screen lines always; the unattended player with --autoplay.
    autoplay::start(autoplayOn);
    if (autoplayOn) {
        engine::writeLine("autoplay: an unattended new player at speed " +
                          std::to_string(speed.value_or(1)).substr(0, 4));
    }
    stage("checking for updates");
    updateManager::load();
    // The host reports its network once the start-up script has run (loopback counts as Wi-Fi);
    // the phones wait for it before they ask for the update address.
    host::postEvent("onChangedNetwork", Json::array({2}));

    director.runLoop(stopRequested);
    // A clean stop writes the battle journal's pending moves rather than losing their last second.
    battle::data::execNow();
    director.end();
    engine::writeLine(exitStatus == 0 ? "client stopped"
                                      : "client stopped: the game did not start");
    return exitStatus;
}
