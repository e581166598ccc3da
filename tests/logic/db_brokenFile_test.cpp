// A local database file that is not a database, or one whose tables are not the client's: the
// start moves it aside under a name with the time, says so, and goes on with a fresh database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/db.h"
#include "logic/setting.h"
#include "platform/engine/console.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"
#include "support/fresh_platform.h"

namespace {

using namespace logic::db;
using platform::engine::CapturedLines;

class db_brokenFile : public support::FreshPlatform {
protected:
    void SetUp() override {
        support::FreshPlatform::SetUp();
        platform::host::setPlatformName("MAC");
        path = writable + "userdata.db";
    }
    // The files beside the database whose names say they were set aside.
    std::vector<std::string> setAside() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(writable)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("userdata.db.broken-")) found.push_back(entry.path().string());
        }
        return found;
    }
    // A database file written by someone else's statements.
    void writeForeign(const char* statements) const {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &handle), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(handle, statements, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }
    std::string path;
};

TEST_F(db_brokenFile, anUnusableFileIsSetAsideWithItsBytesAndAFreshDatabaseServes) {
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [&] { platform::engine::writeFile(path, std::string(4096, 'x') + "garbage"); }},
        {"a Setting table of other columns",
         [&] { writeForeign("CREATE TABLE Setting(key TEXT, value TEXT, extra);"); }},
        {"a cache table missing a column",
         [&] { writeForeign("CREATE TABLE GiftMsg(id INTEGER PRIMARY KEY, myCharId);"); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
        c.write();
        const std::string before = platform::engine::readFile(path).value_or("");
        CapturedLines printed;
        ASSERT_TRUE(startDatabases()) << c.what;
        const std::vector<std::string> aside = setAside();
        ASSERT_EQ(aside.size(), 1u) << c.what;
        EXPECT_TRUE(printed.contains("set aside as " + aside[0])) << c.what;
        EXPECT_TRUE(platform::engine::readFile(aside[0]).value_or("") == before) << c.what;
        // The fresh database holds the client's tables: a setting is saved and read back.
        ASSERT_TRUE(logic::setting::saveSetting("loginServer", "1")) << c.what;
        EXPECT_EQ(query(fDB(), "SELECT val FROM Setting WHERE name = 'loginServer'").rows.size(),
                  1u)
            << c.what;
        logic::setting::reset();
        reset();
    }
}

TEST_F(db_brokenFile, aDatabaseOfTheClientsTablesIsKeptWithItsRows) {
    ASSERT_TRUE(startDatabases());
    ASSERT_TRUE(exec(fDB(), "INSERT INTO BadgeGot VALUES (7)"));
    reset();
    CapturedLines printed;
    ASSERT_TRUE(startDatabases());
    EXPECT_TRUE(setAside().empty());
    EXPECT_FALSE(printed.contains("set aside"));
    EXPECT_EQ(query(fDB(), "SELECT tid FROM BadgeGot").rows.size(), 1u);
}

// What stands at the database's place and is not a database file of its own: a link at the file
// or at one of SQLite's side files (planted to take the writes elsewhere), a folder at the file.
// Each is set aside, the file a link points at is untouched, and a fresh database serves.
TEST_F(db_brokenFile, aLinkOrAFolderAtTheDatabasesPlaceIsSetAsideAndTheStartGoesOn) {
    const std::string outside = support::makeTempFolder("db-outside") + "victim";
    struct Case {
        const char* what;
        const char* platformName;
        std::string name;  // relative to the writable folder
        bool folder;
    };
    const Case cases[] = {
        {"a link at the file", "MAC", "userdata.db", false},
        {"a link at the journal", "MAC", "userdata.db-journal", false},
        {"a link at the write-ahead log", "MAC", "userdata.db-wal", false},
        {"a folder at the Windows slot's file", "Windows", "tmp/userdata.db", true},
        {"a folder at the journal", "MAC", "userdata.db-journal", true},
        {"a link at the Windows slot's lock", "Windows", "tmp/1.dbHandler", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable + "tmp");
        platform::host::setPlatformName(c.platformName);
        ASSERT_TRUE(platform::engine::writeFile(outside, "outside"));
        ASSERT_EQ(::chmod(outside.c_str(), 0644), 0);
        const std::string planted = writable + c.name;
        if (c.folder) {
            std::filesystem::create_directories(planted + "/inner");
        } else {
            ASSERT_EQ(::symlink(outside.c_str(), planted.c_str()), 0);
        }
        CapturedLines printed;
        ASSERT_TRUE(startDatabases()) << printed.joined();
        if (platform::host::C_platform() == "Windows") {
            EXPECT_EQ(heldSlot(), 1);
        }
        const std::string what = c.folder ? "a folder" : "a symbolic link";
        EXPECT_TRUE(printed.contains(planted + " is " + what + "; set aside as " + planted +
                                     ".broken-"))
            << printed.joined();
        ASSERT_TRUE(logic::setting::saveSetting("loginServer", "1"));
        EXPECT_EQ(platform::engine::readFile(outside), "outside");
        struct stat info {};
        ASSERT_EQ(::stat(outside.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u) << "its mode untouched";
        logic::setting::reset();
        reset();
    }
}

// A link planted at slot 1's lock once moved every start to slot 2's fresh database, away from
// the saved login. It is set aside, and the start keeps slot 1 and the login saved there.
TEST_F(db_brokenFile, aLinkAtTheSlotsLockKeepsSlotOneAndItsSavedLogin) {
    platform::host::setPlatformName("Windows");
    ASSERT_TRUE(startDatabases());
    ASSERT_TRUE(logic::setting::saveSetting("loginToken", "saved-token"));
    logic::setting::reset();
    reset();
    const std::string lock = writable + "tmp/1.dbHandler";
    std::filesystem::remove(lock);
    const std::string outside = support::makeTempFolder("db-lock-outside") + "victim";
    ASSERT_EQ(::symlink(outside.c_str(), lock.c_str()), 0);

    CapturedLines printed;
    ASSERT_TRUE(startDatabases()) << printed.joined();
    EXPECT_TRUE(printed.contains(lock + " is a symbolic link; set aside as " + lock + ".broken-"))
        << printed.joined();
    EXPECT_EQ(heldSlot(), 1);
    EXPECT_EQ(databasePath(), writable + "tmp/userdata.db");
    ASSERT_TRUE(logic::setting::initSetting());
    EXPECT_EQ(logic::setting::value("loginToken"), "saved-token");
    EXPECT_FALSE(std::filesystem::exists(outside)) << "nothing is made through the link";
    logic::setting::reset();
}

}  // namespace
