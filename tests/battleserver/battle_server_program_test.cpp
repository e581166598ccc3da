// The battle-server program as a new user runs it from the README: the packaged settings file
// copied and pointed at the game server, the registration text in its environment variable. It
// registers with the game-server stand-in, and SIGTERM ends it with 0 at once; without a
// registration text it does not start, and says which setting is missing.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"
#include "support/game_server.h"

extern char** environ;

namespace {

const char* const kText = "program-register-20!";
const std::string kProgram = TAVO_BINARY_DIR "/src/battle-server";

std::string readText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class battleServer_program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::access(kProgram.c_str(), X_OK), 0) << "build the battle-server program first";
        folder = support::makeTempFolder("battle_server_program");
    }
    void TearDown() override {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // Starts the program with the arguments and, over a clean environment of its own settings,
    // the given variables; its output goes to a file.
    void spawn(const std::string& arguments, const std::vector<std::string>& variables) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            if (std::string(*entry).rfind("TAVO_BATTLE_", 0) != 0) environment.push_back(*entry);
        environment.insert(environment.end(), variables.begin(), variables.end());
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        output = folder + "battle-server.out";
        const std::string shell =
            "exec '" + kProgram + "' " + arguments + " > '" + output + "' 2>&1";
        const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
        ASSERT_EQ(
            ::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), envp.data()),
            0);
    }
    std::string printed() const { return readText(output); }

    // The exit status once the program ends within the seconds; -1 when it did not end normally
    // or in time.
    int exitWithin(double seconds) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    bool waitFor(const std::string& fragment, double seconds = 30) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (std::chrono::steady_clock::now() < end) {
            if (printed().find(fragment) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string folder;
    std::string output;
    pid_t pid = -1;
};

TEST_F(battleServer_program, registersWithTheGameServerAndEndsWithZeroOnSIGTERM) {
    support::GameServerStandIn server;
    server.answer("registerBattleServer",
                  {{{"functionName", "registerServerSucceed"}, {"parameters", Json::array()}}});
    // The README's way: a copy of the packaged file with the game server's address.
    Json settings = Json::parse(readText(TAVO_SOURCE_DIR "/res/battleServer.json"));
    settings["SERVER_PORT"] = server.port();
    settings["LISTENPORT"] = 0;
    const std::string file = folder + "battleServer.json";
    ASSERT_TRUE(platform::engine::writeFile(file, settings.dump(2)));
    spawn("--config '" + file + "'", {std::string("TAVO_BATTLE_REGISTER_TEXT=") + kText});

    ASSERT_TRUE(waitFor("registerServerSucceed!!!")) << printed();
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].envelope,
              Json({{"functionName", "registerBattleServer"}, {"parameters", {kText, 1}}}));

    ::kill(pid, SIGTERM);
    EXPECT_EQ(exitWithin(1.0), 0) << printed();
    const std::string text = printed();
    EXPECT_NE(text.find("battle server stopped"), std::string::npos) << text;
    EXPECT_EQ(text.find(kText), std::string::npos) << text;
}

TEST_F(battleServer_program, withoutARegistrationTextItStopsNamingTheSetting) {
    spawn("", {});
    EXPECT_EQ(exitWithin(10.0), 1) << printed();
    const std::string text = printed();
    EXPECT_NE(text.find("setting REGISTER_TEXT (environment TAVO_BATTLE_REGISTER_TEXT) is not set"),
              std::string::npos)
        << text;
    // One line, and it shows no value: it connects nowhere and prints none of the file.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.find("127.0.0.1"), std::string::npos) << text;
    EXPECT_EQ(text.find("connecting"), std::string::npos) << text;
}

TEST_F(battleServer_program, dataTablesThatDoNotLoadStopTheStartWithOne) {
    // Resources with the settings file but without the data tables.
    const std::string resources = folder + "res/";
    ASSERT_TRUE(platform::engine::writeFile(resources + "battleServer.json",
                                            readText(TAVO_SOURCE_DIR "/res/battleServer.json")));
    spawn("", {"TAVO_RES=" + resources, std::string("TAVO_BATTLE_REGISTER_TEXT=") + kText,
               "TAVO_BATTLE_LISTENPORT=0", "TAVO_BATTLE_SERVER_PORT=1"});
    EXPECT_EQ(exitWithin(10.0), 1) << printed();
    EXPECT_NE(printed().find("the data tables do not load: data file data/"), std::string::npos)
        << printed();
}

// A second server started on a port another program listens on once ran on deaf, and ended with 0.
TEST_F(battleServer_program, aListeningPortInUseStopsTheStartNamingThePort) {
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = 0;
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));

    spawn("", {std::string("TAVO_BATTLE_REGISTER_TEXT=") + kText, "TAVO_BATTLE_LISTENPORT=" + port,
               "TAVO_BATTLE_SERVER_PORT=1"});
    EXPECT_EQ(exitWithin(10.0), 1) << printed();
    ::close(holder);
    EXPECT_NE(printed().find("cannot listen on port " + port + "; stopping"), std::string::npos)
        << printed();
    EXPECT_EQ(printed().find("battle server started"), std::string::npos) << printed();
}

TEST_F(battleServer_program, helpListsTheOptionAndEverySetting) {
    spawn("--help", {});
    EXPECT_EQ(exitWithin(10.0), 0);
    const std::string text = printed();
    for (const char* name :
         {"--config", "TAVO_BATTLE_CONFIG", "TAVO_BATTLE_LISTENPORT", "TAVO_BATTLE_SERVER_IP",
          "TAVO_BATTLE_SERVER_PORT", "TAVO_BATTLE_REGISTER_TEXT", "TAVO_BATTLE_RETRY_PERIOD",
          "TAVO_BATTLE_TICK_PERIOD"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
}

}  // namespace
