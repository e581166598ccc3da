// Figures for reaching the hub after a login, on the tests' fake host and the packaged tables: a
// player who owns 60 badges (four of them in the main team) and 20 kinds of crystals gets the
// login reply of an existing character and the 30 notices of the after-login loading from the game
// server; the client loads the character, switches to the main scene, opens the home page with its
// four badge pages and plays the scene fade and the page's entrance on the virtual clock, the
// login server's live query answered on the way. Only the client's work is timed: each round
// starts from a fresh runtime built with the timer paused. Printed lines go to a counter instead
// of the terminal.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/openFunction_new.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "handler/login.h"
#include "common/db.h"
#include "logic/http.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "platform/host/fake_backend.h"
#include "platform/host/host.h"
#include "scene/homepage2.h"
#include "scene/main.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "support/fresh_platform.h"
#include "support/reset_all.h"

namespace {

namespace core = common::system::core;
namespace SceneType = scene::sceneManager::SceneType;
using logic::userdata::data;

constexpr int kBadges = 60;
constexpr int kCrystalKinds = 20;
constexpr int kNotices = 30;
constexpr int kTeamId = 2;
// The scene fade, then the home page's entrance (its last button has faded in by 0.7 s).
constexpr double kEntranceSeconds = 1.0;

std::string envelope(const char* name, Json parameters) {
    return Json{{"functionName", name}, {"parameters", std::move(parameters)}}.dump();
}

// The guide finish list of a player who finished the guides long ago: the mark of the whole
// guide and every step and gift mark that the client reported then. (With the mark alone, the
// home page's step check reports each of the others once, 122 messages on the packaged tables.)
Json guidesDone() {
    namespace steps = common::template_::data::openFunction_new;
    const long long all = 10000 + steps::FINISH_ALL;
    Json list = Json::array({std::to_string(all)});
    const common::template_::Table* table = common::template_::gamedata::table("openFunction_new");
    if (!table) return list;
    for (const std::int64_t id : steps::finishAll(*table, {all}))
        list.push_back(std::to_string(id));
    return list;
}

// The login reply of an existing character who has finished the guides.
std::string loginReply() {
    const Json character = {{"id", 501},          {"name", "阿明"},     {"sex", 2},
                            {"tid", 3},           {"activeExp", 0},     {"vipExp", 5},
                            {"mainTeamId", kTeamId}, {"teamInfo", ""},  {"giftNum", 3},
                            {"pvePointClear", 12}, {"pvePointBattle", 13}};
    const Json reply = {{"accId", 11},      {"charId", 501},       {"charName", "阿明"},
                        {"isCreateChar", true}, {"diamonds", 30}, {"character", character}};
    return envelope("onLoginSucceed", Json::array({reply, nullptr, guidesDone(), "tok-next"}));
}

// The notices of the after-login loading: system notices still on display, none pinned.
std::string noticeList() {
    Json notices = Json::array();
    for (int i = 1; i <= kNotices; ++i)
        notices.push_back({{"id", i}, {"type", 3}, {"context", "公告 " + std::to_string(i)},
                           {"outTime", 600000}});
    return envelope("onGetContextList", Json::array({notices, Json::array()}));
}

// The login server's live rooms: three of five live.
constexpr const char* kLiveRooms =
    R"({"errCode":0,"list":[[1,"a",1],[2,"b",0],[3,"c",1],[4,"d",1],[5,"e",2]]})";

// The player's collections as the earlier loading left them.
void ownCollections() {
    logic::userdata::UserData& d = data();
    for (int id = 1; id <= kBadges; ++id)
        d.BadgeList[id] = Json{{"id", id}, {"tid", id},   {"exp", 40},   {"breakTime", 1},
                               {"index", id}, {"skillLv", 2}, {"limitBreak", 0}};
    d.newTeamList[kTeamId] = Json{{"badgeList", {1, 2, 3, 4}}, {"roleList", Json::array()}};
    for (int tid = 1; tid <= kCrystalKinds; ++tid) d.FragmentList[tid] = Json(tid * 5);
}

// A writable folder in memory where the system has one (/dev/shm), else on disk: the login saves
// three settings, and on the shared disk of a build machine their synchronous writes are most of
// the round's time and vary with the other jobs' load.
std::string memoryFolder() {
    static int counter = 0;
    std::error_code failed;
    const std::filesystem::path shm = "/dev/shm";
    if (!std::filesystem::is_directory(shm, failed)) return support::makeTempFolder("hub_bench");
    const std::filesystem::path folder =
        shm / ("tavo-hub-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder, failed);
    if (!std::filesystem::create_directories(folder, failed))
        return support::makeTempFolder("hub_bench");
    return folder.string() + "/";
}

struct Round {
    std::string folder;
    std::int64_t lines = 0;
};

// A fresh runtime as the client has it after the start-up, on the hub's way in from the server
// select: databases and settings open, the handlers registered, the black scene showing.
bool prepare(Round& round, bool onDisk, std::string& error) {
    support::resetAllUnits();
    platform::engine::Director::instance().useVirtualClock(1'700'000'000.0);
    round.folder = onDisk ? support::makeTempFolder("hub_bench") : memoryFolder();
    platform::engine::setWritablePath(round.folder);
    platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res");
    platform::engine::setLineSink([&round](std::string_view) { ++round.lines; });
    if (!common::template_::gamedata::load(&error)) return false;
    core::setIsClient(true);
    core::load();
    logic::http::load();
    globals::state().loginServerUrl = "http://login.test/lg";
    if (!logic::db::startDatabases() || !logic::setting::initSetting()) {
        error = "the databases do not open";
        return false;
    }
    scene::popupScreens::install();
    if (!handler::all::load({})) {
        error = "the handlers do not register";
        return false;
    }
    handler::login::resumeCheck() = [] { return battle::pve::remuseResult{}; };
    logic::nc::state().server = Json{{"id", 7}, {"name", "s7"}};
    scene::sceneManager::change(SceneType::black);
    platform::engine::Director::instance().advance(0.1);
    ownCollections();
    round.lines = 0;
    return true;
}

void finish(Round& round) {
    support::resetAllUnits();
    platform::engine::setLineSink({});
    std::error_code ignored;
    std::filesystem::remove_all(round.folder, ignored);
}

// The hub on screen with the home page entered and its four badge pages built.
bool homeShown() {
    return scene::sceneManager::currentScene() == SceneType::mainScene && scene::main::isLive() &&
           scene::main::state().subWidget == scene::main::widgetModule("homepage") &&
           scene::homepage2::isOpen() && scene::homepage2::state().pages.size() == 4;
}

void openHubFromLogin(benchmark::State& state, bool onDisk) {
    platform::engine::Director& director = platform::engine::Director::instance();
    std::string reply;
    const std::string notices = noticeList();
    std::int64_t lines = 0, sent = 0, frames = 0, rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Round round;
        std::string error;
        if (!prepare(round, onDisk, error)) {
            state.SkipWithError(error.c_str());
            finish(round);
            return;
        }
        if (reply.empty()) reply = loginReply();  // the finish list reads the step table
        // The host is new after each reset.
        platform::host::FakeBackend& host = platform::host::fakeBackend();
        const std::size_t sentBefore = host.sent.size();
        const std::uint64_t framesBefore = director.frameCount();
        state.ResumeTiming();

        platform::host::postEnvelope(reply);
        platform::host::postEnvelope(notices);
        director.advance(scene::sceneManager::kFadeSeconds + 0.1);
        bool answered = false;
        for (const auto& request : host.httpRequests) {
            if (request.url.find("type=12") == std::string::npos) continue;
            host.respondHttp(request.id, {0, "", kLiveRooms});
            answered = true;
        }
        director.advance(kEntranceSeconds);

        state.PauseTiming();
        if (!answered || !homeShown()) {
            state.SkipWithError(answered ? "the home page did not open with its four pages"
                                         : "no live query reached the login server");
            finish(round);
            return;
        }
        frames += static_cast<std::int64_t>(director.frameCount() - framesBefore);
        sent += static_cast<std::int64_t>(host.sent.size() - sentBefore);
        lines += round.lines;
        ++rounds;
        finish(round);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(rounds);
    state.counters["frames"] = static_cast<double>(frames) / n;
    state.counters["sent"] = static_cast<double>(sent) / n;
    state.counters["printed"] = static_cast<double>(lines) / n;
}

// The writable folder (settings and local databases) in memory, and on the disk.
void BM_openHubFromLogin(benchmark::State& state) { openHubFromLogin(state, false); }
void BM_openHubFromLoginOnDisk(benchmark::State& state) { openHubFromLogin(state, true); }

}  // namespace

BENCHMARK(BM_openHubFromLogin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_openHubFromLoginOnDisk)->Unit(benchmark::kMillisecond);
