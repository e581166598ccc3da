// The game client's program: reads its options, sets up the host and the engine stand-ins, wires
// the start-up units to the units above them, runs the start-up (update check and hot update, then
// the game start and its channel switch) and the frame loop headless until SIGINT or SIGTERM
// (exit 0) or until the game quits. Each stage of the start is printed as it is reached.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "battle/scene.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "handler/change.h"
#include "handler/init.h"
#include "handler/others.h"
#include "handler/quest.h"
#include "init.h"
#include "logic/db.h"
#include "logic/fileManager.h"
#include "logic/guideUpload.h"
#include "logic/http.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "login/serverlist.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/alert.h"
#include "scene/alertV2.h"
#include "scene/announce.h"
#include "scene/announceList.h"
#include "scene/bigScreen/game.h"
#include "scene/fastlogin.h"
#include "scene/loadingBar.h"
#include "scene/loadingMin.h"
#include "scene/push.h"
#include "scene/pushlist2.h"
#include "scene/random.h"
#include "scene/sceneManager.h"
#include "scene/tips.h"
#include "updateManager.h"
#include "video.h"

namespace {

namespace core = common::system::core;
namespace sceneManager = scene::sceneManager;

std::atomic<bool> stopRequested{false};

void onSignal(int) { stopRequested.store(true); }

void printUsage() {
    std::puts(
        "usage: client [options]\n"
        "  --writable DIR   the writable folder (settings, databases, updates); default "
        "./writable\n"
        "  --res DIR        the packaged resources; default the source tree's res/\n"
        "  --config FILE    the deployment settings (JSON); default res/deploy.json\n"
        "  --platform NAME  Windows, MAC, IOS or Android; default Windows\n"
        "  --help           this text");
}

void stage(const std::string& text) { core::print("== " + text); }

// The server-select screen; the start prints that the first screen is reached when it has entered.
void installServerSelect() {
    sceneManager::SceneModule module = login::serverlist::sceneModule();
    const auto entered = module.enterTransitionFinish;
    module.enterTransitionFinish = [entered] {
        stage("at the first screen: server select, " +
              std::to_string(updateManager::globals().serverList.size()) + " server(s) listed" +
              (login::serverlist::state().notShowNow ? "; connecting to the saved server" : ""));
        if (entered) entered();
    };
    sceneManager::setSceneModule(sceneManager::SceneType::serverScene, std::move(module));
}

void wireScreens() {
    const auto alertText = [](const std::string& text) { scene::alert::create(text); };
    handler::change::setAlert(alertText);
    handler::quest::setAlert(alertText);
    scene::loadingMin::install();

    auto& screens = logic::nc::screens();
    screens.openSpinner = [](bool reconnect) { scene::loadingMin::create(reconnect); };
    screens.runningScene = [] { return sceneManager::currentScene(); };
    screens.changeScene = [](int id) { sceneManager::change(id); };
    screens.choiceBox = [](const std::string& text, logic::nc::Action first,
                           logic::nc::Action second, const std::string& firstLabel,
                           const std::string& secondLabel) {
        // The two-button box; it shows nothing while the running scene has no root.
        if (!sceneManager::runningSceneHasRoot()) return;
        scene::alertV2::create(text, sceneManager::currentScene(), std::move(first),
                               std::move(second), firstLabel, secondLabel);
    };
    screens.markBattleDisconnected = [] { battle::scene::state().disconnect = true; };
    screens.setFastMark = [](std::optional<std::string> value) {
        scene::fastlogin::state().fast = std::move(value);
    };
    screens.toast = [](const std::string& text, int fontSize) {
        scene::tips::create(text, fontSize);
    };
    screens.messageBox = [](const std::string& text, logic::nc::Action cancel) {
        scene::alert::Options options;
        options.cancelFunc = std::move(cancel);
        scene::alert::create(text, std::move(options));
    };
    screens.createAlert = [](const std::string& text, logic::nc::Action ok,
                             logic::nc::Action cancel, std::optional<std::string> okStr,
                             std::optional<std::string> cancelStr) {
        init::createAlert(text, std::move(ok), std::move(cancel), std::move(okStr),
                          std::move(cancelStr));
    };

    scene::announce::install();
    scene::announceList::install();
    scene::pushlist2::install();
    scene::push::install();
    scene::random::install();
    handler::others::Screens& others = handler::others::screens();
    others.alert = [](const std::string& text, const handler::others::AlertButtons& buttons) {
        scene::alert::Options options;
        options.okFunc = buttons.okFunc;
        options.cancelFunc = buttons.cancelFunc;
        options.okStr = buttons.okStr;
        scene::alert::create(text, std::move(options));
    };
    others.roomSceneOpen = [] {
        const sceneManager::SceneModule* room = sceneManager::Scene(sceneManager::SceneType::chatScene);
        return room != nullptr && room->hasRoot;
    };
    video::setAskContinue([](const std::string& text, std::function<void()> proceed) {
        scene::alert::Options options;
        options.okFunc = std::move(proceed);
        options.cancelFunc = [] {};
        scene::alert::create(text, std::move(options));
    });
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

// A unit that is compiled in and needs nothing at load.
bool loaded() { return true; }

void wireGameStart() {
    auto& s = init::services();
    s.loadDatabases = [] {
        // The program opened them before anything else; open them here when it has not.
        if (!logic::db::fDB().connection && !logic::db::startDatabases()) return false;
        if (!logic::setting::initSetting()) {
            core::print("game start: the saved settings cannot be read");
            return false;
        }
        return true;
    };
    s.setting = [](const std::string& name) { return logic::setting::value(name); };
    s.loadPlayerState = [] { logic::userdata::data(); };
    s.setLowMemory = [](bool on) { logic::userdata::data().lowMemory = on; };
    s.units = {
        {"core", loaded},  // loaded by the start-up script
        {"interface", loaded},
        {"table", loaded},
        {"AudioEngine", loaded},
        {"handler/init",
         [] {
             handler::init::load();
             return true;
         }},
        {"handler/all",
         [] {
             wireScreens();
             installServerSelect();
             if (!handler::all::load(scene::bigScreen::game::exports())) return false;
             announceConnection();
             return true;
         }},
        {"message caches", loaded},
        {"video", loaded},
        {"umeng", loaded},  // loaded by the start-up script
        {"template", [] { return common::template_::gamedata::load(); }},
        {"json", loaded},
        {"http", loaded},  // loaded by the start-up script
        {"nc", loaded},
        {"fileManager", loaded},
    };
    s.request = [](const std::string& url, init::HttpCallback callback) {
        return logic::http::request(url, std::move(callback));
    };
    s.getPlatform = [] { return handler::init::getPlatform(); };
    s.clearFile = [] { logic::fileManager::clearFile(); };
    s.loadAnim = [](const std::string& name) { core::print("loadAnim", name); };
    s.setAutoConnect = [](bool notShowNow, int index) {
        login::serverlist::state().notShowNow = notShowNow;
        login::serverlist::state().connectIdAuto = index;
    };
    s.openServerScene = [] {
        stage("channel open: the game started");
        sceneManager::change(sceneManager::SceneType::serverScene);
    };
}

void wireStartUp() {
    auto& s = updateManager::services();
    s.loadUnits = [] {
        logic::http::load();
        logic::guideUpload::load();
    };
    s.request = [](const std::string& url, updateManager::HttpCallback callback) {
        return logic::http::request(url, std::move(callback));
    };
    s.cancelRequest = [](std::int64_t id) { logic::http::cancelRequest(id); };
    s.uploadGuide = [](int step) { logic::guideUpload::uploadGuide(step); };
    s.setServerUrl = [](const std::string& address) { logic::guideUpload::setServerUrl(address); };
    s.createProgress = [](int maxCount) {
        const auto handle = scene::loadingBar::create(maxCount, std::string("updateLayer"));
        if (!handle) return updateManager::ProgressOverlay{};
        return updateManager::ProgressOverlay{handle->setTips, handle->update, handle->exit};
    };
    s.loadGameStart = [] {
        stage("update checked and installed; loading the game start");
        if (init::load()) stage("game start loaded; asking for the channel list");
    };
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

    wireStartUp();
    wireGameStart();
    stage("checking for updates");
    updateManager::load();

    director.runLoop(stopRequested);
    engine::writeLine("client stopped");
    return 0;
}
