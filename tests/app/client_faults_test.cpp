// The real client over loopback where a hostile update or game server, or a planted file, used to
// stop or misuse it: an installed data table that is unsound (set aside, the packaged copy serves,
// the next start is clean), a packaged table that is unsound (a box, then exit status 1), links
// planted at the client's own write targets (refused, the files they point at untouched), a flood
// of refused frames (counted, one line a second, the running log under its cap) and a campaign
// start the client refuses (its resume file and journal stay as they were).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "common/system/core.h"
#include "common/db.h"
#include "logic/setting.h"
#include "platform/engine/fileutils.h"
#include "support/battle_player.h"
#include "support/child_process.h"
#include "support/fresh_platform.h"
#include "support/game_server.h"
#include "support/peers.h"

namespace {

namespace files = platform::engine;

constexpr const char* kFirstScreen = "== at the first screen: server select";

std::size_t occurrences(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1))
        ++count;
    return count;
}

// The rows of the battle journal in the client's database (Windows slot 1).
std::vector<std::string> journalRows(const std::string& writable) {
    std::vector<std::string> rows;
    sqlite3* handle = nullptr;
    const std::string path = writable + "tmp/userdata.db";
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            handle, "SELECT param FROM BattleActionV2 ORDER BY id",
            [](void* out, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(handle);
    return rows;
}

class client_faults : public ::testing::Test {
protected:
    void SetUp() override {
        folder = support::makeTempFolder("client_faults");
        writable = folder + "writable/";
    }
    void TearDown() override {
        support::kill(pid);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The client against the peers; its output goes to a file of its own per run.
    void startClient(const support::StandInPeers& peers, const std::string& extra = "") {
        const std::string deployment = folder + "deploy.json";
        files::writeFile(deployment, peers.deployment(support::packagedDeployment()).dump());
        output = folder + "client" + std::to_string(++runs) + ".out";
        pid = support::spawnShell("exec '" TAVO_BINARY_DIR "/src/client' --writable '" + writable +
                                      "' --config '" + deployment + "' " + extra,
                                  output);
    }
    // A player who logged in before, so that the client connects at once; the journal may hold
    // moves of an earlier battle.
    void saveLogin(const std::vector<std::string>& journal = {}) {
        files::setWritablePath(writable);
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::saveSetting("loginServer", "1"));
        ASSERT_TRUE(logic::setting::saveSetting("loginToken", "token-of-test"));
        ASSERT_TRUE(logic::db::exec(logic::db::fDB(),
                                    "CREATE TABLE IF NOT EXISTS BattleActionV2(id INTEGER PRIMARY "
                                    "KEY AUTOINCREMENT, type, param);"));
        for (const std::string& row : journal) {
            ASSERT_TRUE(logic::db::exec(logic::db::fDB(),
                                        "INSERT INTO BattleActionV2(type, param) VALUES (6, ?)",
                                        {Json(row)}));
        }
        logic::db::reset();
        logic::setting::reset();
    }
    void waitConnected(support::StandInPeers& peers) {
        ASSERT_TRUE(support::waitUntil([&] { return peers.game().hasReceived("syncTime"); }))
            << printed();
        ASSERT_TRUE(support::waitUntil([&] { return count("Server : onSyncTime") > 0; }));
    }
    // Sends a heartbeat answer and waits until it is served: what was sent before it has been.
    void sync(support::StandInPeers& peers) {
        const std::size_t before = count("Server : onSyncTime");
        peers.game().send(Json{{"functionName", "onSyncTime"}, {"parameters", {1700000000}}});
        ASSERT_TRUE(support::waitUntil([&] { return count("Server : onSyncTime") > before; }, 60))
            << printed().substr(0, 4000);
    }
    // The exit status once the program has ended by itself, or -1 after `seconds`.
    int waitExit(double seconds) {
        int status = 0;
        const bool ended = support::waitUntil(
            [&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, seconds);
        if (!ended) return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string printed() const { return support::fileText(output); }
    std::size_t count(const std::string& fragment) const {
        return occurrences(printed(), fragment);
    }
    bool waitFor(const std::string& fragment, double seconds = 30) const {
        return support::waitUntil([&] { return count(fragment) > 0; }, seconds);
    }

    std::string folder;
    std::string writable;
    std::string output;
    int runs = 0;
    pid_t pid = -1;
};

// The packaged tips table, the one a hot update replaces here.
std::string packagedTips() { return support::fileText(TAVO_SOURCE_DIR "/res/data/tips.json"); }

// Each unsound copy of a table that the update server installs: the start reaches the channel and
// the server list, the copy is set aside (named in a printed line) with the bytes served, and the
// next start, with nothing left to install, loads cleanly.
TEST_F(client_faults, anUnsoundInstalledTableIsSetAsideAndTheStartGoesOn) {
    const std::string sound = packagedTips();
    Json textId = Json::parse(sound);
    ASSERT_FALSE(textId["rows"].empty());
    textId["rows"][0][0] = "one";
    const std::string deep = R"({"fields": [], "rows": )" + std::string(1000, '[') +
                             std::string(1000, ']') + "}";
    struct Case {
        const char* fault;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"text in an integer field", textId.dump(),
         "row 1, field id: a text where a whole number belongs"},
        {"cut short", sound.substr(0, sound.size() / 2), "not JSON (syntax error at byte"},
        {"nested too deep", deep, "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        std::filesystem::remove_all(writable);
        std::filesystem::remove_all(folder + "peers");
        support::StandInPeers peers(folder + "peers");
        const std::string served = folder + "peers/new2/";
        Json list = Json::parse(support::fileText(served + "update/update_3002.json"));
        list.push_back({{"savePath", "update/data/tips.json"}, {"url", "b3002/tips.json"}});
        ASSERT_TRUE(files::writeFile(served + "update/update_3002.json", list.dump()));
        ASSERT_TRUE(files::writeFile(served + "b3002/tips.json", c.bytes));

        startClient(peers, "--platform MAC");
        ASSERT_TRUE(waitFor(kFirstScreen)) << printed();
        const std::string text = printed();
        const std::string installed = writable + "update/data/tips.json";
        const std::string said =
            "the installed copy of the data table tips is refused (data file " + installed + ": " +
            c.reason;
        EXPECT_NE(text.find(said), std::string::npos) << text;
        const std::string named = "; set aside as " + installed + ".broken-";
        const std::size_t at = text.find(named);
        ASSERT_NE(at, std::string::npos) << text;
        const std::size_t from = at + std::string("; set aside as ").size();
        const std::string aside = text.substr(from, text.find(';', from) - from);
        EXPECT_EQ(files::readFile(aside).value_or(""), c.bytes);
        EXPECT_FALSE(files::isFileExist(installed));
        EXPECT_NE(text.find("== channel open: the game started"), std::string::npos);
        support::kill(pid);
        pid = -1;

        startClient(peers, "--platform MAC");
        ASSERT_TRUE(waitFor(kFirstScreen)) << printed();
        EXPECT_EQ(printed().find("is refused"), std::string::npos) << printed();
        EXPECT_EQ(printed().find("did not load"), std::string::npos);
        support::kill(pid);
        pid = -1;
    }
}

// A packaged table that is unsound leaves nothing to fall back on: the box of the update phase
// says so, and its button (pressed by the unattended run) ends the client with status 1.
TEST_F(client_faults, anUnsoundPackagedTableShowsTheBoxAndEndsWithStatusOne) {
    const std::string resources = folder + "res/";
    std::filesystem::copy(TAVO_SOURCE_DIR "/res", resources,
                          std::filesystem::copy_options::recursive);
    const std::string sound = packagedTips();
    ASSERT_TRUE(files::writeFile(resources + "data/tips.json", sound.substr(0, sound.size() / 2)));
    support::StandInPeers peers(folder + "peers");
    startClient(peers, "--platform MAC --press-box 0.5 --res '" + resources + "'");
    EXPECT_EQ(waitExit(60), 1) << printed();
    const std::string text = printed();
    EXPECT_NE(text.find("data tables not loaded: data file " + resources + "data/tips.json"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("游戏数据损坏，请重新安装游戏"), std::string::npos) << text;
    EXPECT_NE(text.find("pressing the box's button"), std::string::npos);
    EXPECT_EQ(text.find(kFirstScreen), std::string::npos);
}

// Links planted at the client's own write targets, each pointing at a file outside: the launch
// markers, the update journal, the settings database's side file, the running log and the campaign
// battle's resume file. Every write is refused with a printed line, the outside files keep their
// bytes, and the run goes on: connected, it serves the next message and a campaign start.
TEST_F(client_faults, linksPlantedAtTheClientsWriteTargetsAreNeverFollowed) {
    saveLogin();
    const std::string outside = folder + "outside/";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(writable + "update");
    struct Plant {
        std::string link;     // relative to the writable folder
        std::string refusal;  // printed for it
    };
    const std::vector<Plant> plants = {
        {"GameFirstLaunch.txt.tmp", "refused path \"GameFirstLaunch.txt.tmp\""},
        {"GameFirstUpdate.txt.tmp", "refused path \"GameFirstUpdate.txt.tmp\""},
        {"update/log.txt.tmp", "refused path \"update/log.txt.tmp\""},
        {"tmp/userdata.db-journal", "tmp/userdata.db-journal is a symbolic link; set aside as"},
        {"running.log", "refused path \"running.log\""},
        {"pveTmp.obj.tmp", "refused path \"pveTmp.obj.tmp\""},
    };
    for (std::size_t i = 0; i < plants.size(); ++i) {
        const std::string victim = outside + std::to_string(i);
        ASSERT_TRUE(files::writeFile(victim, "outside " + std::to_string(i)));
        ASSERT_EQ(::symlink(victim.c_str(), (writable + plants[i].link).c_str()), 0);
    }
    support::StandInPeers peers(folder + "peers");
    startClient(peers);
    waitConnected(peers);
    // An error for the running log, then a campaign start for the resume file.
    peers.game().sendRaw(support::rawFrame(0, "[]"));
    peers.game().send(Json{{"functionName", "onNewPveBattleSucceed"},
                           {"parameters", {support::demoStartRecord(2), false, false, 0}}});
    sync(peers);
    ASSERT_TRUE(waitFor("writeBattleJson: cannot write")) << printed();

    const std::string text = printed();
    for (std::size_t i = 0; i < plants.size(); ++i) {
        SCOPED_TRACE(plants[i].link);
        EXPECT_NE(text.find(plants[i].refusal), std::string::npos) << text.substr(0, 6000);
        EXPECT_EQ(files::readFile(outside + std::to_string(i)),
                  "outside " + std::to_string(i));
    }
    EXPECT_FALSE(std::filesystem::exists(writable + "pveTmp.obj"));
    EXPECT_TRUE(peers.game().connected());
    EXPECT_EQ(support::terminate(pid), 0);
    pid = -1;
}

// 200,000 frames of "[]" from the game server: the first of each second is reported in full, the
// rest counted and told in one line a second; every refusal is accounted for, the running log
// (started just under its cap) moves to running.log.1 once and stays small, and the connection
// serves the next message.
TEST_F(client_faults, aFloodOfRefusedFramesIsCountedAndTheRunningLogStaysUnderItsCap) {
    saveLogin();
    const std::string log = writable + "running.log";
    const std::string old(common::system::core::kRunningLogCap - 100, 'o');
    ASSERT_TRUE(files::writeFile(log, old));
    support::StandInPeers peers(folder + "peers");
    startClient(peers);
    waitConnected(peers);

    constexpr int kFrames = 200'000;
    std::string flood;
    const std::string frame = support::rawFrame(0, "[]");
    for (int i = 0; i < kFrames; ++i) flood += frame;
    const auto started = std::chrono::steady_clock::now();
    peers.game().sendRaw(flood);
    sync(peers);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the last second's line

    const std::string text = printed();
    const std::size_t full = occurrences(text, "ERROR: L_onRPC: message of 2 bytes lacks");
    const std::regex summary(
        "(\\d+) more messages refused in the last second like: L_onRPC: message of 2 bytes lacks");
    std::size_t lines = 0;
    long counted = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), summary);
         it != std::sregex_iterator(); ++it) {
        ++lines;
        counted += std::stol((*it)[1]);
    }
    // The figures, for a reader of the test's report.
    RecordProperty("seconds", std::to_string(seconds));
    RecordProperty("fullReports", std::to_string(full));
    RecordProperty("summaryLines", std::to_string(lines));
    RecordProperty("runningLogBytes", std::to_string(std::filesystem::file_size(log)));
    EXPECT_EQ(static_cast<long>(full) + counted, kFrames);
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, static_cast<std::size_t>(seconds) + 2) << seconds << " s";
    EXPECT_LE(full, lines + 1);
    const std::string rotated = files::readFile(log + ".1").value_or("");
    EXPECT_TRUE(rotated.starts_with(old)) << "moved aside once, with what it held";
    EXPECT_LE(rotated.size(), common::system::core::kRunningLogCap);
    const std::uintmax_t size = std::filesystem::file_size(log);
    EXPECT_LT(size, 64u * 1024) << "two short entries a second";
    EXPECT_TRUE(peers.game().connected());
    EXPECT_EQ(peers.game().connectionCount(), 1);
    EXPECT_EQ(support::terminate(pid), 0);
    pid = -1;
}

// A campaign start the client refuses (a stage that does not exist) leaves the resume file and the
// journal of the battle before it as they were; the sound start that follows replaces both.
TEST_F(client_faults, aRefusedCampaignStartLeavesTheResumeFileAndTheJournal) {
    saveLogin({R"({"type":6,"teamId":1})", R"({"type":3,"teamId":1})"});
    const std::string resume = writable + "pveTmp.obj";
    ASSERT_TRUE(files::writeFile(resume, "the sealed record of the battle before"));
    const std::vector<std::string> journal = journalRows(writable);
    ASSERT_EQ(journal.size(), 2u);
    support::StandInPeers peers(folder + "peers");
    startClient(peers);
    waitConnected(peers);

    Json refused = support::demoStartRecord(2);
    refused["pveId"] = 999999;
    peers.game().send(Json{{"functionName", "onNewPveBattleSucceed"},
                           {"parameters", {refused, false, false, 0}}});
    sync(peers);
    ASSERT_TRUE(waitFor("campaign battle refused: battlePoint 999999: no such stage")) << printed();
    EXPECT_EQ(files::readFile(resume), "the sealed record of the battle before");
    EXPECT_EQ(journalRows(writable), journal);

    peers.game().send(Json{{"functionName", "onNewPveBattleSucceed"},
                           {"parameters", {support::demoStartRecord(2), false, false, 0}}});
    sync(peers);
    ASSERT_TRUE(support::waitUntil([&] {
        return files::readFile(resume).value_or("") != "the sealed record of the battle before";
    })) << printed();
    EXPECT_FALSE(files::readFile(resume).value_or("").empty());
    EXPECT_TRUE(support::waitUntil([&] { return journalRows(writable).empty(); }));
    EXPECT_EQ(support::terminate(pid), 0);
    pid = -1;
}

}  // namespace
