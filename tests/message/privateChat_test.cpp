#include "message/privateChat.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "message/privateChatFixture.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"

namespace db = logic::db;
namespace privateChat = message::privateChat;
using platform::engine::CapturedLines;
using support::kMe;
using support::kOther;
using support::privateChat_cache;

namespace {

// Contexts that a JSON round trip could damage: quotes, escapes, line breaks, non-ASCII text,
// numbers with fractions and nested records whose key order matters.
const std::vector<Json>& trickyContexts() {
    static const std::vector<Json> contexts = {
        Json("他说：\"你好\"\n\tC:\\path\\ 😀 end"),
        Json::parse(R"({"text":"约吗？","z":1,"a":[1,2.5,-0.125,null,true],"n":{"k":"v"}})"),
        Json(""),
    };
    return contexts;
}

// The second process of the restart test: reloads the cache from the folder it is given and
// writes what it read for the first process to compare.
TEST_F(privateChat_cache, restartChildProcess) {
    const char* folder = std::getenv("TAVO_PRIVATECHAT_RESTART_FOLDER");
    if (!folder) GTEST_SKIP() << "runs only as the second process of the restart test";
    db::reset();
    platform::engine::setWritablePath(folder);
    ASSERT_TRUE(db::startDatabases());
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    Json reloaded = Json::array();
    for (const auto& entry : privateChat::UserPrivateChat()) {
        reloaded.push_back({{"messageId", entry.messageId},
                            {"myCharId", entry.myCharId},
                            {"charId", entry.charId},
                            {"type", entry.type},
                            {"time", entry.time},
                            {"isMe", entry.isMe},
                            {"context", entry.context}});
    }
    std::ofstream(std::string(folder) + "reloaded.json") << reloaded.dump();
}

TEST_F(privateChat_cache, jsonContextSurvivesARestartByteForByte) {
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    for (const Json& context : trickyContexts()) receive(77, kOther, context);
    db::reset();  // the first process lets go of the database, as at its end

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TAVO_PRIVATECHAT_RESTART_FOLDER", writable.c_str(), 1);
        const char* argv[] = {"/proc/self/exe",
                              "--gtest_filter=privateChat_cache.restartChildProcess", nullptr};
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "second process failed";

    std::ifstream in(writable + "reloaded.json");
    std::stringstream text;
    text << in.rdbuf();
    const Json reloaded = Json::parse(text.str());
    ASSERT_EQ(reloaded.size(), trickyContexts().size());
    for (std::size_t i = 0; i < reloaded.size(); ++i) {
        const Json& live = privateChat::UserPrivateChat()[i].context;
        EXPECT_EQ(reloaded[i]["context"].dump(), live.dump());
        EXPECT_EQ(reloaded[i]["context"].dump(), trickyContexts()[i].dump());
        if (live.is_string()) {
            EXPECT_EQ(reloaded[i]["context"].get<std::string>(), live.get<std::string>());
        }
        // Every other field comes back as the text of what was passed.
        EXPECT_EQ(reloaded[i]["messageId"], "77");
        EXPECT_EQ(reloaded[i]["myCharId"], "1001");
        EXPECT_EQ(reloaded[i]["charId"], "2002");
        EXPECT_EQ(reloaded[i]["type"], "2");
        EXPECT_EQ(reloaded[i]["time"], "1766700000123");
        EXPECT_EQ(reloaded[i]["isMe"], "0");
    }
}

}  // namespace
