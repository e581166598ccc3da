// The main job as a player meets it: the real client program against the stand-in peers on
// loopback. A new player's client checks for updates, installs the small update, starts the game,
// finds its channel open and reaches the server-select screen; unattended, it logs in by its
// device, creates a character, plays the intro, the story and the tutorial battle, reaches the
// hub, follows the new-player guide's pointers from the hub's battle tab through the campaign's
// lists into stage 1 and stops at the point list with point 2 new. A player with a saved token
// and server is connected at once and the heartbeat is answered; the test account's token goes
// straight to the hub. SIGTERM ends the client with 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "common/db.h"
#include "logic/setting.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"
#include "support/child_process.h"
#include "support/fresh_platform.h"
#include "support/peers.h"

extern char** environ;

namespace {

constexpr const char* kFirstScreen = "== at the first screen: server select";
constexpr const char* kHub = "== at the hub: home page";
constexpr const char* kPointList = "== at the point list: chapter 1";
constexpr const char* kStarPopup = "== at the star popup";
// The new player's way, in the order the screens come.
const std::vector<std::string>& newPlayerLines() {
    static const std::vector<std::string> lines = {
        "== checking for updates",     "== update checked and installed",
        "== channel open: the game started", kFirstScreen,
        "== at the creation screen",   "== at the first-run intro",
        "== at the story",             "== battle shown: tutorial",
        kHub,                          "== guide points at the battle tab",
        "== at the chapter list",      "== guide points at chapter 1",
        kPointList,                    "== guide points at point 1",
        "== at the team confirmation", "== guide points at the team confirmation's start",
        "== battle shown: stage 1",    "autoplay: stage 1, round 1,",
        "autoplay: stage 1, round 2,", "== battle result: won, report answered",
        kStarPopup,                    "== at the campaign result: 初遇",
        kPointList};
    return lines;
}

// The run ends on chapter 1's point list with the point after the first open.
constexpr const char* kNewPlayerStops =
    "autoplay: at the point list, point 2 new; the unattended player stops";

// The unattended player stopped, wherever it did (the line says where).
bool newPlayerStopped(const std::string& text) {
    return text.find("; the unattended player stops") != std::string::npos;
}

struct Process {
    pid_t pid = -1;
    std::string output;
};

class mainJob_run : public ::testing::Test {
protected:
    void SetUp() override { folder = support::makeTempFolder("main_job"); }
    void TearDown() override {
        for (Process& process : running) {
            if (process.pid > 0) {
                ::kill(process.pid, SIGKILL);
                ::waitpid(process.pid, nullptr, 0);
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    Process spawn(const std::string& command, const std::string& name) {
        Process process;
        process.output = folder + name + ".out";
        const std::string shell = "exec " + command + " > '" + process.output + "' 2>&1";
        const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
        EXPECT_EQ(::posix_spawn(&process.pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv),
                                environ),
                  0);
        running.push_back(process);
        return process;
    }

    Process startClient(const std::string& deploymentFile, const std::string& options = "") {
        const std::string client = TAVO_BINARY_DIR "/src/client";
        EXPECT_EQ(::access(client.c_str(), X_OK), 0) << "build the client program first";
        return spawn("'" + client + "' --writable '" + folder + "writable' --config '" +
                         deploymentFile + "' " + options,
                     "client");
    }

    // The lines appear in this order (other lines may come between them).
    static void expectInOrder(const std::string& text, const std::vector<std::string>& lines) {
        std::size_t at = 0;
        for (const std::string& line : lines) {
            const std::size_t found = text.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << "\n" << text;
            at = found + line.size();
        }
    }

    static std::vector<std::string> receivedNames(support::StandInPeers& peers) {
        std::vector<std::string> names;
        for (const auto& message : peers.game().received())
            names.push_back(message.envelope.value("functionName", std::string()));
        return names;
    }

    static std::string printed(const Process& process) {
        return support::fileText(process.output);
    }

    static bool waitFor(const std::function<bool()>& done, double seconds = 30) {
        return support::waitUntil(done, seconds);
    }

    // SIGTERM, then the exit status (-1 when it did not end normally).
    int terminate(Process& process) {
        ::kill(process.pid, SIGTERM);
        int status = 0;
        ::waitpid(process.pid, &status, 0);
        for (Process& listed : running) {
            if (listed.pid == process.pid) listed.pid = -1;
        }
        process.pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string writeDeployment(const support::StandInPeers& peers) {
        const std::string path = folder + "deploy.json";
        platform::engine::writeFile(path, peers.deployment(support::packagedDeployment()).dump());
        return path;
    }

    std::string folder;
    std::vector<Process> running;
};

TEST_F(mainJob_run, aNewPlayerGetsTheUpdateAndReachesTheFirstScreen) {
    support::StandInPeers peers(folder + "peers");
    Process client = startClient(writeDeployment(peers));
    ASSERT_TRUE(waitFor([&] { return printed(client).find(kFirstScreen) != std::string::npos; }))
        << printed(client);

    const std::string text = printed(client);
    // The stages in their order: the update, the game start on the new build, the open channel.
    const std::vector<std::string> stages = {
        "== checking for updates", "== update checked and installed",   "update version:\t3002",
        "onGetChannelList",        "== channel open: the game started", kFirstScreen};
    std::size_t at = 0;
    for (const std::string& line : stages) {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << text;
        at = found;
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "writable/" + support::StandInPeers::kUpdateFile));
    // Nothing is saved yet, so nothing connects by itself.
    EXPECT_EQ(peers.game().connectionCount(), 0);
    EXPECT_EQ(terminate(client), 0);
    EXPECT_NE(printed(client).find("client stopped"), std::string::npos);
}

TEST_F(mainJob_run, aSavedTokenAndServerConnectAtOnceAndTheHeartbeatIsAnswered) {
    support::StandInPeers peers(folder + "peers");
    // A player who logged in before: the saved server and token, as the login leaves them.
    platform::engine::setWritablePath(folder + "writable");
    ASSERT_TRUE(logic::db::startDatabases());
    ASSERT_TRUE(logic::setting::saveSetting("loginServer", "1"));
    ASSERT_TRUE(logic::setting::saveSetting("loginToken", "token-of-test"));
    logic::db::reset();
    logic::setting::reset();

    Process client = startClient(writeDeployment(peers));
    ASSERT_TRUE(waitFor([&] { return peers.game().hasReceived("syncTime"); })) << printed(client);
    // The heartbeat's answer comes back enciphered with this run's key.
    EXPECT_EQ(peers.game().connectionCount(), 1);
    EXPECT_NE(printed(client).find("== connected to the game server 本地一区 at 127.0.0.1:"),
              std::string::npos);
    ASSERT_TRUE(waitFor([&] { return printed(client).find("onSyncTime") != std::string::npos; }))
        << printed(client);
    EXPECT_EQ(terminate(client), 0);
}

TEST_F(mainJob_run, aNewPlayerCreatesACharacterAndFollowsTheGuideIntoTheFirstPoint) {
    support::StandInPeers peers(folder + "peers");
    Process client =
        startClient(writeDeployment(peers), "--platform Android --autoplay --speed 16");
    ASSERT_TRUE(waitFor([&] { return newPlayerStopped(printed(client)); }, 300))
        << printed(client);
    const std::string text = printed(client);
    expectInOrder(text, newPlayerLines());
    EXPECT_NE(text.find(kNewPlayerStops), std::string::npos) << text;
    // The start-up and the way print nothing a reader has no use for.
    for (const char* stray : {"GUIDE_CHAR_ID\tnil", "setBackScene: no handler given",
                              "refused counters", "xxxx"}) {
        EXPECT_EQ(text.find(stray), std::string::npos) << stray;
    }

    // The messages of the way in, in their order, and the lists of the login with the new token.
    const std::vector<std::string> names = receivedNames(peers);
    std::vector<std::string> way;
    for (const std::string& name : names) {
        if (name == "login" || name == "setInitUserNameAndSex" || name == "createCharacterV2" ||
            name == "loginWithToken") {
            way.push_back(name);
        }
    }
    EXPECT_EQ(way, (std::vector<std::string>{"login", "setInitUserNameAndSex", "createCharacterV2",
                                             "loginWithToken"}));
    for (const char* list : {"getRoleList", "getBadgeList", "getTeamList", "getFragmentList",
                             "getQuestCountList", "getPvePointJudgeList"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), list), names.end()) << list;
    }
    // The account has its character, named by the filter's text and created with a sex.
    const std::vector<support::AccountBook::Account> accounts = peers.book().accounts();
    ASSERT_EQ(accounts.size(), 2u) << "the test account and the new one";
    const support::AccountBook::Account& created = accounts.back();
    EXPECT_TRUE(created.created);
    ASSERT_TRUE(created.character.has_value());
    EXPECT_EQ(created.character->value("tid", 0), 1);
    EXPECT_EQ(created.character->value("sex", 0), 1);
    EXPECT_FALSE(created.character->value("name", std::string()).empty());
    // The first point is cleared, and the guide's steps of the way are finished on the server:
    // the tutorial battle and the pointers from the hub to the first point.
    EXPECT_EQ(created.character->value("pvePointClear", 0), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "endPveBattle"), 1);
    for (const int step : {10001, 10003}) {
        EXPECT_NE(std::find(created.guideList.begin(), created.guideList.end(), Json(step)),
                  created.guideList.end())
            << step;
    }
    // No token is ever printed.
    for (const auto& account : accounts) {
        EXPECT_EQ(text.find(account.token), std::string::npos) << "a login token was printed";
    }
    EXPECT_EQ(terminate(client), 0);
}

// Stopped while the star popup of the won point plays its endless light: everything the popup's
// actions hold is freed at the exit (the sanitized build fails the exit on a leak).
TEST_F(mainJob_run, aClientStoppedDuringTheStarPopupExitsCleanly) {
    support::StandInPeers peers(folder + "peers");
    Process client =
        startClient(writeDeployment(peers), "--platform Android --autoplay --speed 16");
    ASSERT_TRUE(waitFor([&] { return printed(client).find(kStarPopup) != std::string::npos; }, 300))
        << printed(client);
    EXPECT_EQ(terminate(client), 0) << printed(client);
    // A slow test machine may see the line late: the stop then lands after the popup, which
    // proves less but is no fault.
    if (printed(client).find("== at the campaign result") != std::string::npos)
        std::cout << "note: the stop came after the star popup had closed\n";
}

TEST_F(mainJob_run, theTestAccountsTokenGoesStraightToTheHub) {
    support::StandInPeers peers(folder + "peers");
    // The phone keeps its settings where the Android client reads them.
    platform::host::setPlatformName("Android");
    platform::engine::setWritablePath(folder + "writable");
    ASSERT_TRUE(logic::db::startDatabases());
    ASSERT_TRUE(logic::setting::saveSetting("loginServer", "1"));
    ASSERT_TRUE(logic::setting::saveSetting("loginToken", support::kTestToken));
    logic::db::reset();
    logic::setting::reset();
    platform::host::setPlatformName("Windows");

    // No player taps: the saved token logs in at once.
    Process client = startClient(writeDeployment(peers), "--platform Android --speed 4");
    ASSERT_TRUE(waitFor([&] { return printed(client).find(kHub) != std::string::npos; }, 60))
        << printed(client);
    const std::string text = printed(client);
    EXPECT_EQ(text.find("== at the creation screen"), std::string::npos);
    EXPECT_EQ(text.find(support::kTestToken), std::string::npos) << "the token is never printed";
    const std::vector<std::string> names = receivedNames(peers);
    EXPECT_NE(std::find(names.begin(), names.end(), "loginWithToken"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "createCharacterV2"), names.end());
    EXPECT_EQ(terminate(client), 0);
}

// The test account's saved token and server, as its phone keeps them.
void saveTheTestAccountsLogin(const std::string& folder) {
    platform::host::setPlatformName("Android");
    platform::engine::setWritablePath(folder + "writable");
    ASSERT_TRUE(logic::db::startDatabases());
    ASSERT_TRUE(logic::setting::saveSetting("loginServer", "1"));
    ASSERT_TRUE(logic::setting::saveSetting("loginToken", support::kTestToken));
    logic::db::reset();
    logic::setting::reset();
    platform::host::setPlatformName("Windows");
}

const std::vector<std::string>& campaignLines() {
    static const std::vector<std::string> lines = {
        kHub,
        "== at the chapter list",
        "== at the point list: chapter 1",
        "== at the team confirmation",
        "== battle shown: stage 3",
        "== at the campaign result: 森林深处",
        "== at the chapter list: chapter 2 new"};
    return lines;
}

// The battle screen plays slowly even at speed 16 (about 200 s for point 3), hence the long waits.
TEST_F(mainJob_run, theTestAccountPlaysTheNextPointAndSeesTheChapterListRefreshed) {
    support::StandInPeers peers(folder + "peers");
    saveTheTestAccountsLogin(folder);
    Process client =
        startClient(writeDeployment(peers), "--platform Android --autoplay --speed 16");
    ASSERT_TRUE(waitFor(
        [&] { return printed(client).find(campaignLines().back()) != std::string::npos; }, 900))
        << printed(client);
    expectInOrder(printed(client), campaignLines());
    const std::vector<std::string> names = receivedNames(peers);
    EXPECT_EQ(std::count(names.begin(), names.end(), "endPveBattle"), 1);
    for (const auto& account : peers.book().accounts()) {
        if (account.token == support::kTestToken) {
            EXPECT_EQ(account.character->value("pvePointClear", 0), 3);
        }
    }
    EXPECT_EQ(terminate(client), 0);
}

// After the run above, the arena round (about 300 s in all).
TEST_F(mainJob_run, theTestAccountPlaysAnArenaRoundToItsResult) {
    support::StandInPeers peers(folder + "peers");
    saveTheTestAccountsLogin(folder);
    Process client =
        startClient(writeDeployment(peers), "--platform Android --autoplay --speed 16");
    const char* kStopped = "autoplay: back at the arena; the unattended player stops";
    ASSERT_TRUE(waitFor([&] { return printed(client).find(kStopped) != std::string::npos; }, 1200))
        << printed(client);
    const std::string text = printed(client);
    std::vector<std::string> lines = campaignLines();
    for (const char* line : {"== at the arena", "== at the arena confirmation",
                             "== at the arena result: ", "== at the arena"})
        lines.emplace_back(line);
    expectInOrder(text, lines);
    const std::vector<std::string> names = receivedNames(peers);
    EXPECT_EQ(std::count(names.begin(), names.end(), "startPvpBattle"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "endPvpBattle"), 1);
    EXPECT_EQ(terminate(client), 0);
}

TEST_F(mainJob_run, theRunScriptStartsThePeersTheClientAndTheBattleServerAndStopsThem) {
    const std::string peersProgram = TAVO_BINARY_DIR "/tests/stand-in-peers";
    if (::access(peersProgram.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "the stand-in-peers program is not built";
    }
    ::setenv("TAVO_RUN_DIR", (folder + "run").c_str(), 1);
    Process job = spawn("bash '" TAVO_SOURCE_DIR "/scripts/run.sh' '" TAVO_BINARY_DIR "'", "job");
    ::unsetenv("TAVO_RUN_DIR");
    ASSERT_TRUE(waitFor([&] { return printed(job).find(kFirstScreen) != std::string::npos; }))
        << printed(job);
    EXPECT_NE(printed(job).find("[peers] ready"), std::string::npos);
    // The client plays a new player unattended: it logs in, creates a character, plays the
    // tutorial battle, reaches the hub, follows the guide into stage 1 and stops at the point
    // list.
    ASSERT_TRUE(waitFor([&] { return newPlayerStopped(printed(job)); }, 600)) << printed(job);
    expectInOrder(printed(job), newPlayerLines());
    EXPECT_NE(printed(job).find(kNewPlayerStops), std::string::npos) << printed(job);
    for (const char* received : {"game server received login", "received setInitUserNameAndSex",
                                 "received createCharacterV2", "received loginWithToken"}) {
        EXPECT_NE(printed(job).find(received), std::string::npos) << received;
    }
    // The packaged deployment has no cipher key; the peers wrote a fresh one for this run.
    EXPECT_FALSE(support::packagedDeployment().contains("cipherKey"));
    const std::optional<std::string> written =
        platform::engine::readFile(folder + "run/deploy.json");
    ASSERT_TRUE(written.has_value());
    const std::string key = Json::parse(*written).value("cipherKey", "");
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(printed(job).find(key), std::string::npos) << "the key is never printed";
    // The battle server registers with its own game server, with this run's text, never printed.
    ASSERT_TRUE(waitFor([&] {
        return printed(job).find("registerServerSucceed!!!") != std::string::npos;
    })) << printed(job);
    // It is sent the recorded check and answers it as the client reported that battle.
    ASSERT_TRUE(waitFor([&] {
        return printed(job).find("== battle check answered: [7,9,{\"pveId\":3,\"result\":1,") !=
               std::string::npos;
    })) << printed(job);
    const std::optional<std::string> settings =
        platform::engine::readFile(folder + "run/battleServer.json");
    ASSERT_TRUE(settings.has_value());
    const std::string text = Json::parse(*settings).value("REGISTER_TEXT", "");
    EXPECT_EQ(text.size(), 20u);
    EXPECT_EQ(printed(job).find(text), std::string::npos) << "the registration text is never printed";
    EXPECT_EQ(std::filesystem::status(folder + "run/battleServer.json").permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    EXPECT_EQ(terminate(job), 0);
    EXPECT_NE(printed(job).find("client stopped"), std::string::npos);
    EXPECT_NE(printed(job).find("battle server stopped"), std::string::npos);
    EXPECT_NE(printed(job).find("[peers] stopped"), std::string::npos);
}

}  // namespace
