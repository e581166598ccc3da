// What the real client does with hostile input from the game server over loopback: values nested
// far too deep, whole numbers beyond 2^53, broken text carrying a token, and envelopes that name
// the host's own events. Each is refused with a printed line that quotes none of it; the connection
// stays up and the next sound message is served.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/db.h"
#include "logic/setting.h"
#include "platform/engine/fileutils.h"
#include "support/child_process.h"
#include "support/fresh_platform.h"
#include "support/game_server.h"
#include "support/peers.h"

namespace {

class client_outsideInput : public ::testing::Test {
protected:
    void SetUp() override { folder = support::makeTempFolder("outside_input"); }
    void TearDown() override {
        support::kill(pid);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The client of a player who logged in before, so that it connects at once.
    void startConnectedClient(const support::StandInPeers& peers) {
        platform::engine::setWritablePath(folder + "writable");
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::saveSetting("loginServer", "1"));
        ASSERT_TRUE(logic::setting::saveSetting("loginToken", "token-of-test"));
        logic::db::reset();
        logic::setting::reset();
        const std::string deployment = folder + "deploy.json";
        platform::engine::writeFile(deployment,
                                    peers.deployment(support::packagedDeployment()).dump());
        output = folder + "client.out";
        pid = support::spawnShell("exec '" TAVO_BINARY_DIR "/src/client' --writable '" + folder +
                                      "writable' --config '" + deployment + "'",
                                  output);
    }

    std::string printed() const { return support::fileText(output); }
    std::size_t occurrences(const std::string& fragment) const {
        const std::string text = printed();
        std::size_t count = 0;
        for (std::size_t at = text.find(fragment); at != std::string::npos;
             at = text.find(fragment, at + 1))
            ++count;
        return count;
    }


    std::string folder;
    std::string output;
    pid_t pid = -1;
};

TEST_F(client_outsideInput, refusedEnvelopesLeaveTheConnectionServingTheNextMessage) {
    support::StandInPeers peers(folder + "peers");
    startConnectedClient(peers);
    ASSERT_TRUE(support::waitUntil([&] { return peers.game().hasReceived("syncTime"); })) << printed();
    ASSERT_TRUE(support::waitUntil([&] { return occurrences("Server : onSyncTime") > 0; }));

    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    struct Case {
        std::string fault;
        std::string envelope;
        std::string line;  // printed for it
    };
    const Case cases[] = {
        {"deep parameter", R"({"functionName":"onSyncTime","parameters":[)" + deep + "]}",
         "bytes refused: nested deeper than 64 levels"},
        {"deep extra key", R"({"x":)" + deep + R"(,"functionName":"onSyncTime","parameters":[1]})",
         "bytes refused: nested deeper than 64 levels"},
        {"huge whole number", R"({"functionName":"onSyncTime","parameters":[18446744073709551615]})",
         "bytes refused: a whole number beyond 2^53"},
        {"broken text with a token", R"({"functionName":"onLogin","parameters":["TOKEN-77a1)",
         "bytes refused: not JSON (syntax error at byte"},
        {"faked close", R"({"functionName":"onClose","parameters":[]})",
         "L_onRPC: refused onClose from the server: only the host sends it"},
        {"faked connect", R"({"functionName":"onConnect","parameters":[-1,"x"]})",
         "L_onRPC: refused onConnect from the server: only the host sends it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::size_t before = occurrences("Server : onSyncTime");
        const std::size_t refusedBefore = occurrences(c.line);
        peers.game().sendRaw(support::rawFrame(0, c.envelope));
        peers.game().send(Json{{"functionName", "onSyncTime"}, {"parameters", {1700000000}}});
        // The refusal, then the sound message after it (a late heartbeat answer may come first).
        ASSERT_TRUE(support::waitUntil([&] {
            return occurrences(c.line) > refusedBefore &&
                   occurrences("Server : onSyncTime") > before;
        })) << printed().substr(0, 4000);
        EXPECT_TRUE(peers.game().connected());
    }
    EXPECT_EQ(peers.game().connectionCount(), 1) << "nothing closed or reconnected";
    EXPECT_EQ(printed().find("TOKEN-77a1"), std::string::npos);
    EXPECT_EQ(printed().find("Server : onClose"), std::string::npos);
    EXPECT_EQ(occurrences("Server : onConnect"), 1u) << "only the host's own connect event";

    EXPECT_EQ(support::terminate(pid), 0);
    pid = -1;
}

}  // namespace
