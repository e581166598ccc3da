/*
 * Runs the database layer against real files in a test's own folder and checks both what it
 * returns and what is left on disk. Tests start the databases, then read them back through query
 * and exec; where a file has to exist before the start, a raw sqlite3 handle writes it first.
 * Under the name "MAC" there is one userdata.db, while under "Windows" the start picks one of
 * twenty numbered slots, each guarded by a lock file. The fixture plays the rival instances by
 * holding those locks itself, so a slot has to be locked before startDatabases runs.
 */
#include "common/db.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/engine/console.h"
#include "platform/engine/errorhook.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using namespace logic::db;
using platform::engine::CapturedLines;

// Starts each test under the name "MAC", so the slot rules apply only in tests that switch to
// "Windows" themselves. Locks taken through holdSlot stay held until TearDown.
class db_files : public support::FreshPlatform {
protected:
    void SetUp() override {
        support::FreshPlatform::SetUp();
        platform::host::setPlatformName("MAC");
    }
    void TearDown() override {
        // Closing the descriptor also gives up its flock, so no slot stays locked for the next
        // test in this process.
        for (int descriptor : heldLocks) ::close(descriptor);
        support::FreshPlatform::TearDown();
    }

    // Reads the schema back through the layer under test. Names beginning with "sqlite_" are
    // SQLite's own tables and are left out, so only tables that the layer or a test created are
    // counted.
    std::vector<std::string> tableNames() {
        std::vector<std::string> names;
        for (const Row& row :
             query(fDB(),
                   "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                   "'sqlite_%' ORDER BY name")
                 .rows) {
            // at() throws if the column is missing from the row, so an unexpected result ends the
            // test instead of adding an empty name.
            names.push_back(row.at("name"));
        }
        return names;
    }

    // Holds the lock of a Windows slot as another running instance would.
    void holdSlot(int slot) {
        // The lock files lie in tmp under the writable folder, which must exist already: O_CREAT
        // makes the file but not its directory.
        const std::string lockFile = writable + "tmp/" + std::to_string(slot) + ".dbHandler";
        const int descriptor = ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // carries on.
        ASSERT_GE(descriptor, 0);
        // flock belongs to the open file description, not to the process, so a lock taken here
        // blocks a separate open of the same file even within this one test program. LOCK_NB makes
        // a taken slot fail at once instead of hanging the test.
        ASSERT_EQ(::flock(descriptor, LOCK_EX | LOCK_NB), 0);
        heldLocks.push_back(descriptor);
    }

    // Descriptors of the locked slots, in the order they were taken. Each one must stay open,
    // since closing it frees its slot.
    std::vector<int> heldLocks;
};

// The tables a fresh start must create, no more and no fewer. A table added to the layer has to be
// added here too, as both the names and their number are compared.
const std::vector<std::string> clientTables = {
    "AlbumLook",        "AnnounceMsg", "AnnounceMsgAche", "BadgeGot",    "BadgeLock",
    "ClubPmCache",      "GiftMsg",     "PresentPaint",    "PrivateChat", "PrivateChatAche",
    "PushMessageCache", "Setting",     "SortSetting",     "teamInfo",    "teamInfoTmp"};

// Gives only the permission bits: a regular file's 0100600 becomes 0600. A path that cannot be
// read gives 0, which matches neither 0600 nor 0700, so a missing file fails the comparison.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

TEST_F(db_files, freshFolderGetsEveryTableOwnerOnlyAndASecondStartKeepsTheRows) {
    ASSERT_TRUE(startDatabases());
    EXPECT_EQ(databasePath(), writable + "userdata.db");
    std::vector<std::string> expected = clientTables;
    // SQLite's default order compares bytes, as std::sort does on strings: capitals come before
    // small letters, so "teamInfo" follows "SortSetting" in both lists.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tableNames(), expected);
    EXPECT_EQ(modeOf(databasePath()), 0600u);
    EXPECT_EQ(modeOf(writable), 0700u);
    // The second database starts with an empty schema; the client tables belong to fDB alone.
    EXPECT_TRUE(query(mDB(), "SELECT name FROM sqlite_master").rows.empty());

    ASSERT_TRUE(exec(fDB(), "INSERT INTO BadgeGot(tid) VALUES (?)", {1001}));
    // Without the reset the second call would not stand for a new start of the program. The row
    // must then come from the file, and although 1001 was bound as a number, it is read back as
    // text.
    reset();
    ASSERT_TRUE(startDatabases());
    const QueryResult kept = query(fDB(), "SELECT tid FROM BadgeGot");
    ASSERT_TRUE(kept.ok);
    ASSERT_EQ(kept.rows.size(), 1u);
    EXPECT_EQ(kept.rows[0].at("tid"), "1001");
}

TEST_F(db_files, leftoverTestTableIsDroppedAndNoRowIsPrinted) {
    {
        sqlite3* handle = nullptr;
        // The file is prepared before the layer first opens it, so startDatabases meets a database
        // that already holds the table and a row.
        ASSERT_EQ(sqlite3_open((writable + "userdata.db").c_str(), &handle), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(handle,
                               "CREATE TABLE TEST_TABLE(id, name, str);"
                               "INSERT INTO TEST_TABLE VALUES (7, 'stale', 'row');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the start, so that no second connection is open on the file while the
        // layer changes its tables.
        sqlite3_close(handle);
    }
    // Capturing has to begin before the start, because the lines in question would be printed
    // during it.
    CapturedLines printed;
    ASSERT_TRUE(startDatabases());
    EXPECT_FALSE(printed.contains("xxxx")) << "the check's rows are not printed";
    EXPECT_FALSE(printed.contains("stale"));
    const std::vector<std::string> names = tableNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "TEST_TABLE"), 0);
}

TEST_F(db_files, olderLockTableGainsItsOwnerColumnAndKeepsItsRows) {
    {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open((writable + "userdata.db").c_str(), &handle), SQLITE_OK);
        // BadgeLock has only its id column here, and BadgeGot carries a row that serves as a
        // marker for the file itself.
        ASSERT_EQ(sqlite3_exec(handle,
                               "CREATE TABLE BadgeLock(id);"
                               "INSERT INTO BadgeLock VALUES (41), (42);"
                               "CREATE TABLE BadgeGot(tid);"
                               "INSERT INTO BadgeGot VALUES (7);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(handle);
    }
    ASSERT_TRUE(startDatabases());
    // Naming charId makes the statement fail if the column was not added, so locks.ok already
    // proves the change of the table.
    const QueryResult locks = query(fDB(), "SELECT id, charId FROM BadgeLock ORDER BY rowid");
    ASSERT_TRUE(locks.ok);
    // The old rows have NULL as their owner, and NULL columns are left out of a row, so each one
    // holds just its id.
    EXPECT_EQ(locks.rows, (Rows{{{"id", "41"}}, {{"id", "42"}}})) << "no owner";
    const QueryResult got = query(fDB(), "SELECT tid FROM BadgeGot");
    ASSERT_EQ(got.rows.size(), 1u) << "the file was kept, not set aside";
}

TEST_F(db_files, readsGiveColumnTextsAndLeaveNullColumnsOut) {
    ASSERT_TRUE(startDatabases());
    ASSERT_TRUE(exec(fDB(), "CREATE TABLE t(a, b, c, d, e)"));
    // The columns have no declared type, so SQLite converts nothing on storing. The values cover a
    // whole number, a fraction, a whole double that reads back as "3", a null that vanishes from
    // the row, and a text whose quotes and SQL must stay plain data.
    ASSERT_TRUE(exec(fDB(), "INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                     {3, 0.5, 3.0, nullptr, "it's \"quoted\"; DROP TABLE t;"}));
    // true reads back as "1". Columns c, d and e get no value, so they are NULL and missing from
    // the second row.
    ASSERT_TRUE(exec(fDB(), "INSERT INTO t(a, b) VALUES (?, ?)", {true, -12}));
    const QueryResult read = query(fDB(), "SELECT * FROM t ORDER BY rowid");
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0],
              (Row{{"a", "3"}, {"b", "0.5"}, {"c", "3"}, {"e", "it's \"quoted\"; DROP TABLE t;"}}));
    EXPECT_EQ(read.rows[1], (Row{{"a", "1"}, {"b", "-12"}}));

    // No match is a success with zero rows; callers have to tell it from a failure by ok, not by
    // the empty list.
    const QueryResult none = query(fDB(), "SELECT * FROM t WHERE a = ?", {99});
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.rows.empty());
}

TEST_F(db_files, rejectedStatementGivesTheErrorTextWithoutTheBoundValues) {
    ASSERT_TRUE(startDatabases());
    struct Case {
        std::string statement;
        Values values;
        std::string databaseMessage;
    };
    // The first two texts are refused by SQLite's own messages, the other three for their values:
    // too few, one of a kind that cannot be bound (positions count from 1), and values given to a
    // text with more than one statement.
    const std::vector<Case> cases = {
        {"INSERT INTO Missing(v) VALUES (?)", {"hunter2-secret"}, "no such table: Missing"},
        {"SELEC * FROM Setting WHERE name = ?", {"hunter2-secret"}, "near \"SELEC\": syntax error"},
        {"INSERT INTO Setting(name, val) VALUES (?, ?)",
         {"hunter2-secret"},
         "expected 2 values, got 1"},
        {"INSERT INTO Setting(name, val) VALUES (?, ?)",
         {"hunter2-secret", Json::object()},
         "value 2 cannot be bound"},
        {"CREATE TABLE x(a); INSERT INTO x VALUES (?)",
         {"hunter2-secret"},
         "a text of several statements takes no values"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.statement);
        std::vector<std::string> reported;
        // The hook refers to this round's reported list, so it is taken out again before the list
        // goes out of scope.
        platform::engine::setErrorHook([&](const std::string& text) { reported.push_back(text); });
        CapturedLines printed;
        const QueryResult result = query(fDB(), each.statement, each.values);
        platform::engine::setErrorHook(nullptr);
        EXPECT_FALSE(result.ok);
        // The statement appears with its question marks, so the error can be printed or reported
        // without showing what was bound to them.
        const std::string expected =
            "sqlite exec error\nsql:" + each.statement + "\nerrMsg: " + each.databaseMessage;
        EXPECT_EQ(result.error, expected);
        // Comparing the whole list also checks that a failure is reported once, not twice.
        EXPECT_EQ(reported, std::vector<std::string>{expected});
        EXPECT_FALSE(printed.contains("hunter2-secret"));
    }
    // Nothing of the failed statements was written.
    EXPECT_TRUE(query(fDB(), "SELECT * FROM Setting").rows.empty());
}

TEST_F(db_files, wrapStartsTheFileAnewWithItsTables) {
    ASSERT_TRUE(startDatabases());
    ASSERT_TRUE(exec(fDB(), "INSERT INTO AlbumLook(id) VALUES (?)", {5}));
    ASSERT_TRUE(wrap(fDB()));
    EXPECT_TRUE(query(fDB(), "SELECT * FROM AlbumLook").rows.empty());
    // A failed read would give no rows as well; the table count shows that the new file really has
    // its tables again.
    EXPECT_EQ(tableNames().size(), clientTables.size());
    EXPECT_EQ(modeOf(databasePath()), 0600u);
}

TEST_F(db_files, unknownTypeFailsWithErrorDbType) {
    std::vector<std::string> reported;
    platform::engine::setErrorHook([&](const std::string& text) { reported.push_back(text); });
    // The failure shows in two ways: an empty optional for the caller and one text for the error
    // hook.
    EXPECT_FALSE(createDBObject(3).has_value());
    EXPECT_EQ(reported, std::vector<std::string>{"error db type"});
}

TEST_F(db_files, windowsTakesTheFirstSlotWhoseLockIsFree) {
    platform::host::setPlatformName("Windows");
    ASSERT_TRUE(platform::engine::makeDirectories(writable + "tmp"));
    struct Case {
        int held;  // slots 1..held are locked by other instances
        int slot;
        std::string file;
    };
    // The file number trails the slot by one, and slot 1 has none: with slots 1 to 19 held, the
    // start takes slot 20 and opens userdata19.db.
    const std::vector<Case> cases = {
        {0, 1, "tmp/userdata.db"}, {1, 2, "tmp/userdata1.db"}, {19, 20, "tmp/userdata19.db"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.held);
        // Lets go of the slot the previous round's start took. In the second round slot 1 would
        // otherwise still be locked, and holdSlot(1) would fail.
        reset();
        // Locks carry over from round to round, so only the missing ones are added: none, then
        // slot 1, then slots 2 to 19.
        while (static_cast<int>(heldLocks.size()) < each.held) {
            holdSlot(static_cast<int>(heldLocks.size()) + 1);
        }
        CapturedLines printed;
        ASSERT_TRUE(startDatabases());
        EXPECT_EQ(heldSlot(), each.slot);
        EXPECT_EQ(databasePath(), writable + each.file);
        EXPECT_TRUE(printed.contains("db slot\t" + std::to_string(each.slot)));
        EXPECT_EQ(modeOf(writable + "tmp"), 0700u);
        EXPECT_EQ(modeOf(databasePath()), 0600u);
    }
}

TEST_F(db_files, windowsWithAllTwentySlotsHeldRefusesToStart) {
    platform::host::setPlatformName("Windows");
    ASSERT_TRUE(platform::engine::makeDirectories(writable + "tmp"));
    // Takes slots 1 to 20 inclusive, leaving the start no free lock to find.
    for (int slot = 1; slot <= 20; ++slot) holdSlot(slot);
    CapturedLines printed;
    EXPECT_FALSE(startDatabases());
    EXPECT_TRUE(printed.contains("all 20 database slots are held"));
    // 0 stands for no slot, since the slots count from 1.
    EXPECT_EQ(heldSlot(), 0);
    EXPECT_FALSE(platform::engine::isFileExist(writable + "tmp/userdata"));
}

}  // namespace
