// The private-message cache: owners, stored forms, failed saves and deletes.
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

TEST_F(privateChat_cache, twoCharactersOnOneDeviceSeeOnlyTheirOwnMessages) {
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    receive(1, kOther, "to me");
    // The two tables are loaded separately, each by its own init call, so switching character
    // takes both calls.
    ASSERT_TRUE(privateChat::initPrivateAche(kMe));
    ASSERT_TRUE(privateChat::savePrivateAche(1, kOther, "t", "n", "1", 2, 5, "unread to me", "0"));

    ASSERT_TRUE(privateChat::initPrivate(kOther));
    ASSERT_TRUE(privateChat::initPrivateAche(kOther));
    EXPECT_TRUE(privateChat::UserPrivateChat().empty());
    EXPECT_TRUE(privateChat::UserPrivateChatAche().empty());
    receive(2, kMe, "to the other");

    // Both lists were replaced by the other character's, so what is found now comes from the
    // database.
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
    // PrivateChat holds the context as JSON text, with outer quotes and escapes, while
    // PrivateChatAche holds the bare characters. Code that reads one table as if it were the other
    // would show stray quotes or fail to parse.
    EXPECT_EQ(rows("SELECT context FROM PrivateChat").at(0).at("context"), R"("say \"hi\"")");
    EXPECT_EQ(rows("SELECT context FROM PrivateChatAche").at(0).at("context"), R"(say "hi")");

    // Loads from the table again, so the context checked next has gone through storage and is not
    // the value kept from the save.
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
    // The bytes ff fe are not valid UTF-8, so this context cannot be written as JSON text; the
    // save reports failure and no row appears.
    EXPECT_FALSE(
        privateChat::savePrivate(1, kOther, "t", "n", "1", 2, 5, std::string("\xff\xfe"), "0"));
    EXPECT_TRUE(rows("SELECT * FROM PrivateChat").empty());

    // Without the table the insert itself fails. The list must stay empty too, or it would show a
    // message that is gone after the next load.
    run("DROP TABLE PrivateChat");
    EXPECT_FALSE(privateChat::savePrivate(1, kOther, "t", "n", "1", 2, 5, "lost", "0"));
    EXPECT_TRUE(privateChat::UserPrivateChat().empty());
    EXPECT_TRUE(printed.contains("sqlite exec error"));
}

TEST_F(privateChat_cache, aStoredContextThatIsNotJsonIsShownAsStored) {
    // The row is written directly through SQL, because savePrivate would turn the text into valid
    // JSON first.
    run("INSERT INTO PrivateChat (messageId, myCharId, charId, context) "
        "VALUES ('1', '1001', '2002', 'not json {')");
    CapturedLines printed;
    // One unreadable context does not fail the load or drop the row; the raw text is shown and a
    // line is printed.
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    ASSERT_EQ(privateChat::UserPrivateChat().size(), 1u);
    EXPECT_EQ(privateChat::UserPrivateChat()[0].context, "not json {");
    EXPECT_TRUE(printed.contains("not JSON"));
}

TEST_F(privateChat_cache, deletesReachOnlyTheNamedOwnersRows) {
    // Both characters hold unread lines at the same time from the same sender.
    for (const std::int64_t owner : {kMe, kOther}) {
        // Each save below belongs to the owner loaded here, so both characters end up with the
        // same three lines.
        ASSERT_TRUE(privateChat::initPrivateAche(owner));
        ASSERT_TRUE(privateChat::savePrivateAche(1, 3003, "t", "n", "1", 2, 500, "a", "0"));
        ASSERT_TRUE(privateChat::savePrivateAche(2, 3003, "t", "n", "1", 2, 600, "b", "0"));
        ASSERT_TRUE(privateChat::savePrivateAche(3, 4004, "t", "n", "1", 2, 500, "c", "0"));
    }
    // The loop ends with kOther's list in memory, so kMe's has to be loaded again before the
    // deletes are checked.
    ASSERT_TRUE(privateChat::initPrivateAche(kMe));

    // The second argument is matched against the time, not the message id: 500 removes "a" and
    // "c", from two senders, and leaves "b" at 600.
    ASSERT_TRUE(privateChat::deletePrivateAcheByID(kMe, 500));
    ASSERT_EQ(privateChat::UserPrivateChatAche().size(), 1u);
    EXPECT_EQ(privateChat::UserPrivateChatAche()[0].context, "b");
    EXPECT_EQ(rows("SELECT * FROM PrivateChatAche WHERE myCharId = '2002'").size(), 3u);

    // Removes kOther's "a" and "b" and leaves "c". Unlike deleteAnnounceMsgAche, this delete does
    // not switch the cache to the owner named, so the list still shows kMe's "b".
    ASSERT_TRUE(privateChat::deletePrivateAche(kOther, Json(3003)));
    EXPECT_EQ(rows("SELECT * FROM PrivateChatAche WHERE myCharId = '2002'").size(), 1u);
    // The reload follows the cache's owner, not the owner named.
    EXPECT_EQ(privateChat::UserPrivateChatAche().size(), 1u);

    // Without a sender every line of the owner is removed; the one row left in the table is
    // kOther's "c".
    ASSERT_TRUE(privateChat::deletePrivateAche(kMe));
    EXPECT_TRUE(privateChat::UserPrivateChatAche().empty());
    EXPECT_EQ(rows("SELECT * FROM PrivateChatAche").size(), 1u);
}

TEST_F(privateChat_cache, deleteByIdLeavesTheListUntilTheNextLoad) {
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    receive(1, kOther, "first");
    receive(2, kOther, "second");
    // Only the table changes here. The list keeps both messages until initPrivate reads the rows
    // again, so a caller that needs the list up to date must reload it.
    ASSERT_TRUE(privateChat::deletePrivateById(1));
    EXPECT_EQ(privateChat::UserPrivateChat().size(), 2u);
    ASSERT_TRUE(privateChat::initPrivate(kMe));
    ASSERT_EQ(privateChat::UserPrivateChat().size(), 1u);
    EXPECT_EQ(privateChat::UserPrivateChat()[0].context, "second");
}

}  // namespace
