#include "message/privateChat.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "message/cacheFixture.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"

namespace db = logic::db;
namespace privateChat = message::privateChat;
using platform::engine::CapturedLines;

namespace {

constexpr std::int64_t kMe = 1001;
constexpr std::int64_t kOther = 2002;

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

class privateChat_cache : public support::CacheFixture {
protected:
    static void receive(const Json& messageId, std::int64_t from, const Json& context,
                        std::int64_t time = 1'766'700'000'123) {
        ASSERT_TRUE(privateChat::savePrivate(
            messageId, from, "title", "name" + std::to_string(from), "1", 2, time, context, "0"));
    }
};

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

TEST_F(privateChat_cache, twoCharactersOnOneDeviceSeeOnlyTheirOwnMessages) {
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    receive(1, kOther, "to me");
    ASSERT_TRUE(privateChat::initPrivateAche(kMe));
    ASSERT_TRUE(privateChat::savePrivateAche(1, kOther, "t", "n", "1", 2, 5, "unread to me", "0"));

    ASSERT_TRUE(privateChat::initPrivate(kOther));
    ASSERT_TRUE(privateChat::initPrivateAche(kOther));
    EXPECT_TRUE(privateChat::UserPrivateChat().empty());
    EXPECT_TRUE(privateChat::UserPrivateChatAche().empty());
    receive(2, kMe, "to the other");

    ASSERT_TRUE(privateChat::initPrivate(kMe));
    ASSERT_TRUE(privateChat::initPrivateAche(kMe));
    ASSERT_EQ(privateChat::UserPrivateChat().size(), 1u);
    EXPECT_EQ(privateChat::UserPrivateChat()[0].context, "to me");
    ASSERT_EQ(privateChat::UserPrivateChatAche().size(), 1u);
    EXPECT_EQ(privateChat::UserPrivateChatAche()[0].context, "unread to me");
}

TEST_F(privateChat_cache, theTwoTablesKeepTheContextAsJsonTextAndAsPlainText) {
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    ASSERT_TRUE(privateChat::initPrivateAche(kMe));
    receive(1, kOther, "say \"hi\"");
    ASSERT_TRUE(privateChat::savePrivateAche(1, kOther, "t", "n", "1", 2, 5, "say \"hi\"", "0"));
    EXPECT_EQ(rows("SELECT context FROM PrivateChat").at(0).at("context"), R"("say \"hi\"")");
    EXPECT_EQ(rows("SELECT context FROM PrivateChatAche").at(0).at("context"), R"(say "hi")");

    ASSERT_TRUE(privateChat::initPrivateAche(kMe));
    EXPECT_EQ(privateChat::UserPrivateChatAche().at(0).context, R"(say "hi")");
    EXPECT_EQ(privateChat::UserPrivateChatAche().at(0).id, "1");
}

TEST_F(privateChat_cache, aSaveThatCannotBeStoredLeavesTheListAsItWas) {
    CapturedLines printed;
    // Before the first load there is no owner to stamp the row with.
    EXPECT_FALSE(privateChat::savePrivate(1, kOther, "t", "n", "1", 2, 5, "early", "0"));
    EXPECT_TRUE(rows("SELECT * FROM PrivateChat").empty());
    EXPECT_TRUE(privateChat::UserPrivateChat().empty());

    ASSERT_TRUE(privateChat::initPrivate(kMe));
    EXPECT_FALSE(
        privateChat::savePrivate(1, kOther, "t", "n", "1", 2, 5, std::string("\xff\xfe"), "0"));
    EXPECT_TRUE(rows("SELECT * FROM PrivateChat").empty());

    run("DROP TABLE PrivateChat");
    EXPECT_FALSE(privateChat::savePrivate(1, kOther, "t", "n", "1", 2, 5, "lost", "0"));
    EXPECT_TRUE(privateChat::UserPrivateChat().empty());
    EXPECT_TRUE(printed.contains("sqlite exec error"));
}

TEST_F(privateChat_cache, aStoredContextThatIsNotJsonIsShownAsStored) {
    run("INSERT INTO PrivateChat (messageId, myCharId, charId, context) "
        "VALUES ('1', '1001', '2002', 'not json {')");
    CapturedLines printed;
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    ASSERT_EQ(privateChat::UserPrivateChat().size(), 1u);
    EXPECT_EQ(privateChat::UserPrivateChat()[0].context, "not json {");
    EXPECT_TRUE(printed.contains("not JSON"));
}

TEST_F(privateChat_cache, deletesReachOnlyTheNamedOwnersRows) {
    // Both characters hold unread lines at the same time from the same sender.
    for (const std::int64_t owner : {kMe, kOther}) {
        ASSERT_TRUE(privateChat::initPrivateAche(owner));
        ASSERT_TRUE(privateChat::savePrivateAche(1, 3003, "t", "n", "1", 2, 500, "a", "0"));
        ASSERT_TRUE(privateChat::savePrivateAche(2, 3003, "t", "n", "1", 2, 600, "b", "0"));
        ASSERT_TRUE(privateChat::savePrivateAche(3, 4004, "t", "n", "1", 2, 500, "c", "0"));
    }
    ASSERT_TRUE(privateChat::initPrivateAche(kMe));

    ASSERT_TRUE(privateChat::deletePrivateAcheByID(kMe, 500));
    ASSERT_EQ(privateChat::UserPrivateChatAche().size(), 1u);
    EXPECT_EQ(privateChat::UserPrivateChatAche()[0].context, "b");
    EXPECT_EQ(rows("SELECT * FROM PrivateChatAche WHERE myCharId = '2002'").size(), 3u);

    ASSERT_TRUE(privateChat::deletePrivateAche(kOther, Json(3003)));
    EXPECT_EQ(rows("SELECT * FROM PrivateChatAche WHERE myCharId = '2002'").size(), 1u);
    // The reload follows the cache's owner, not the owner named.
    EXPECT_EQ(privateChat::UserPrivateChatAche().size(), 1u);

    ASSERT_TRUE(privateChat::deletePrivateAche(kMe));
    EXPECT_TRUE(privateChat::UserPrivateChatAche().empty());
    EXPECT_EQ(rows("SELECT * FROM PrivateChatAche").size(), 1u);
}

TEST_F(privateChat_cache, deleteByIdLeavesTheListUntilTheNextLoad) {
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    receive(1, kOther, "first");
    receive(2, kOther, "second");
    ASSERT_TRUE(privateChat::deletePrivateById(1));
    EXPECT_EQ(privateChat::UserPrivateChat().size(), 2u);
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    ASSERT_EQ(privateChat::UserPrivateChat().size(), 1u);
    EXPECT_EQ(privateChat::UserPrivateChat()[0].context, "second");
}

}  // namespace
