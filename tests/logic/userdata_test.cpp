/*
 * Logs a character in over prepared local tables and checks what initUserData loads, deletes,
 * empties or leaves alone. Most tests write rows through insertClubPm or plain SQL, call
 * initUserData, then compare the shared userdata::data() with the tables. Because that state lasts
 * between logins, a test calls reset() when it wants only what the login read, and leaves it out
 * when it checks what a second login keeps. The last test reads and writes a server record with no
 * database at all.
 */
#include "logic/userdata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/db.h"
#include "platform/engine/console.h"
#include "support/fresh_platform.h"

namespace core = common::system::core;
namespace db = logic::db;
namespace userdata = logic::userdata;
using platform::engine::CapturedLines;

namespace {

constexpr double kNow = 1'766'700'000;  // synced clock of the tests, seconds
// The character that logs in. kOther is a chat partner, and 3003 below is a third player for lines
// that do not concern kMe.
constexpr std::int64_t kMe = 1001;
constexpr std::int64_t kOther = 2002;

// Opens the databases and sets the clock. The clock matters because the age of a stored line is
// measured against the synced time, and the tests date their lines relative to kNow.
class userdata_login : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        ASSERT_TRUE(db::startDatabases());
        core::onSyncTime(kNow * 1000);
    }
    static void run(const std::string& statement, const db::Values& values = {}) {
        ASSERT_TRUE(db::exec(db::fDB(), statement, values)) << statement;
    }
    // Uses EXPECT because the fatal ASSERT macros return without a value and so cannot stand in a
    // function that returns one. After a failed query the test goes on with the rows it got.
    static db::Rows rows(const std::string& statement) {
        const db::QueryResult read = db::query(db::fDB(), statement);
        EXPECT_TRUE(read.ok) << statement;
        return read.rows;
    }
    // Leaves the id unset: it is the row's id and is known once the line has been read back from
    // the table.
    static userdata::ClubPrivateMessage line(std::int64_t room, std::int64_t from, std::int64_t to,
                                             double time, const std::string& text) {
        userdata::ClubPrivateMessage message;
        message.roomId = room;
        message.charId = from;
        message.charName = "from" + std::to_string(from);
        message.targetCharId = to;
        message.targetCharName = "to" + std::to_string(to);
        message.context = text;
        message.time = time;
        message.vipExp = 40;
        return message;
    }
    static std::vector<std::string> contexts(std::int64_t room) {
        std::vector<std::string> texts;
        // operator[] adds an empty room when there is none, so a test that expects clubPmList to
        // be empty must not call this first.
        for (const auto& message : userdata::data().clubPmList[room]) {
            texts.push_back(message.context);
        }
        return texts;
    }
};

TEST_F(userdata_login, clubPmRowsAreKeptForOneDayAndOnlyForTheCharacterLoggingIn) {
    // loaded tells whether the login puts the line in memory, stored whether its row is still in
    // the table afterwards.
    struct Case {
        std::int64_t from, to;
        double age;
        const char* text;
        bool loaded, stored;
    };
    // The limit is 86,400 seconds and includes its end: a line of exactly that age stays, one
    // second more and it is deleted. Age decides about the row, whoever wrote it; sender and
    // receiver decide about loading. So the recent line between two others stays in the table
    // without being loaded.
    const Case cases[] = {
        {kMe, kOther, 0, "now", true, true},
        {kMe, kOther, 86'399, "a second inside the day", true, true},
        {kOther, kMe, 86'400, "exactly one day old", true, true},
        {kMe, kOther, 86'401, "a second past the day", false, false},
        {kOther, 3003, 10, "between two other players", false, true},
        {3003, kOther, 86'401, "old line of others", false, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(userdata::insertClubPm(line(7, c.from, c.to, kNow - c.age, c.text)));
    }
    // insertClubPm also adds each line to memory, without looking at its age or its players.
    ASSERT_EQ(userdata::data().clubPmList[7].size(), std::size(cases));

    // Drops those lines from memory, so that the ones compared below can only have come from the
    // table.
    userdata::reset();
    ASSERT_TRUE(userdata::initUserData(kMe));

    std::vector<std::string> loaded, stored;
    for (const Case& c : cases) {
        if (c.loaded) loaded.push_back(c.text);
        if (c.stored) stored.push_back(c.text);
    }
    // Both expected lists are built in the order of insertion, so the comparisons check the order
    // as well.
    EXPECT_EQ(contexts(7), loaded);
    std::vector<std::string> inTable;
    for (const db::Row& row : rows("SELECT context FROM ClubPmCache ORDER BY id")) {
        inTable.push_back(row.at("context"));
    }
    EXPECT_EQ(inTable, stored);
}

TEST_F(userdata_login, clubPmRecordsComeBackWithNumbersAndTheirRowIdGroupedByRoom) {
    ASSERT_TRUE(userdata::insertClubPm(line(7, kMe, kOther, kNow - 5, "a")));
    ASSERT_TRUE(userdata::insertClubPm(line(9, kOther, kMe, kNow - 4, "b")));
    ASSERT_TRUE(userdata::insertClubPm(line(7, kOther, kMe, kNow - 3.5, "c")));
    // Every column is stored as text.
    const db::Rows stored = rows("SELECT typeof(roomId) AS t, time FROM ClubPmCache ORDER BY id");
    EXPECT_EQ(stored.at(0).at("t"), "text");
    // The time is written with all its digits and its fraction: 1766700000 - 3.5. A shortened form
    // would move the line's age.
    EXPECT_EQ(stored.at(2).at("time"), "1766699996.5");

    ASSERT_TRUE(userdata::initUserData(kMe));
    EXPECT_EQ(contexts(7), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(contexts(9), (std::vector<std::string>{"b"}));
    // The second line of room 7 is the third one inserted, hence the row id "3" below: ids count
    // through the table, not per room.
    const userdata::ClubPrivateMessage& back = userdata::data().clubPmList[7][1];
    EXPECT_EQ(back.charId, kOther);
    EXPECT_EQ(back.charName, "from2002");
    EXPECT_EQ(back.targetCharId, kMe);
    EXPECT_EQ(back.targetCharName, "to1001");
    EXPECT_DOUBLE_EQ(back.time, kNow - 3.5);
    EXPECT_EQ(back.vipExp, 40);
    EXPECT_EQ(back.id, "3");
}

TEST_F(userdata_login, clubPmRowThatIsNotReadableIsSkippedWithALineAndTheOthersLoad) {
    ASSERT_TRUE(userdata::insertClubPm(line(7, kMe, kOther, kNow, "good")));
    // Written with SQL because insertClubPm takes the time as a number and could not store this
    // text.
    run("INSERT INTO ClubPmCache (roomId, charId, targetCharId, context, time) VALUES "
        "('7', '1001', '2002', 'bad time', 'yesterday')");
    CapturedLines printed;
    // A row that cannot be read is passed over and does not make the login fail.
    EXPECT_TRUE(userdata::initUserData(kMe));
    EXPECT_EQ(contexts(7), (std::vector<std::string>{"good"}));
    EXPECT_TRUE(printed.contains("ClubPmCache: skipped row"));
}

TEST_F(userdata_login, sortSettingComesFromRowOneOrKeepsItsValue) {
    struct Case {
        const char* rows;  // values of INSERT INTO SortSetting, or "" for none
        std::vector<std::int64_t> expected;
    };
    // The value 2, 3, 1 is the one reset() gives. It stays when no row has id 1 and also when the
    // setting of that row does not read, so a half-read list is never taken over.
    const Case cases[] = {
        {"", {2, 3, 1}},
        {"(1, '1,0,0')", {1, 0, 0}},
        {"(2, '3,3,3')", {2, 3, 1}},
        {"(2, '3,3,3'), (1, '3,1,2'), (1, '1,1,1')", {3, 1, 2}},  // the first row of id 1
        {"('1', '0,2,0')", {0, 2, 0}},                            // the id read as a number
        {"(1, '1,x,0')", {2, 3, 1}},                              // not a list of numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        run("DELETE FROM SortSetting");
        if (*c.rows) run(std::string("INSERT INTO SortSetting (id, setting) VALUES ") + c.rows);
        // Without the reset the setting of the case before would remain and be mistaken for the
        // starting value.
        userdata::reset();
        EXPECT_TRUE(userdata::initUserData(kMe));
        EXPECT_EQ(userdata::data().sortSetting, c.expected);
    }
}

TEST_F(userdata_login, secondLoginAddsBadgeLocksButReplacesAlbumLooksAndRoomLines) {
    run("INSERT INTO BadgeLock (id) VALUES (5), (6)");
    run("INSERT INTO AlbumLook (id) VALUES (50), (51)");
    ASSERT_TRUE(userdata::insertClubPm(line(7, kMe, kOther, kNow, "first run")));
    ASSERT_TRUE(userdata::initUserData(kMe));

    // With the first login's rows gone, anything of them seen after the second login must have
    // stayed in memory. There is no reset() in between for the same reason.
    run("DELETE FROM BadgeLock");
    run("DELETE FROM AlbumLook");
    run("DELETE FROM ClubPmCache");
    run("INSERT INTO BadgeLock (id) VALUES (7)");
    run("INSERT INTO AlbumLook (id) VALUES (52)");
    ASSERT_TRUE(userdata::initUserData(kMe));

    // 5 and 6 are left from the first login and 7 is added. The album set below holds 52 alone, as
    // it is replaced.
    EXPECT_EQ(userdata::data().badgeLockHash, (userdata::IdSet{5, 6, 7}));
    EXPECT_EQ(userdata::data().albumLook, (userdata::IdSet{52}));
    // The list itself is empty: room 7 is gone too, not merely left without lines.
    EXPECT_TRUE(userdata::data().clubPmList.empty());
}

TEST_F(userdata_login, loginEmptiesTheMessageListsAndKeepsTheCollections) {
    // The reference stays good over the login because initUserData works on this same object. No
    // reset() is called, so what is found empty below was emptied by the login.
    userdata::UserData& user = userdata::data();
    user.privateMessageList[4].messageList.push_back(Json{{"text", "hi"}});
    user.privateMessageListAche[4].messageList.push_back(Json{{"text", "hi"}});
    user.announceList.push_back(Json::object());
    user.announceListAche.push_back(Json::object());
    user.offlineMessage = userdata::OfflineSender{4, "four"};
    user.allMessageList.push_back(Json::object());
    user.allMessageListAche.push_back(Json::object());
    userdata::RoomGuest guest;
    guest.charId = 4;
    user.guestList.push_back(guest);
    user.messageId = "push-1";
    user.myClubInfo = Json{{"roomId", 4}};
    // These two stand for the collections, which have to come through the login unchanged.
    user.itemList[3] = 9;
    user.QuestData[12] = 2;

    ASSERT_TRUE(userdata::initUserData(kMe));

    EXPECT_TRUE(user.privateMessageList.empty());
    EXPECT_TRUE(user.privateMessageListAche.empty());
    EXPECT_TRUE(user.announceList.empty());
    EXPECT_TRUE(user.announceListAche.empty());
    EXPECT_FALSE(user.offlineMessage);
    EXPECT_TRUE(user.allMessageList.empty());
    EXPECT_TRUE(user.allMessageListAche.empty());
    EXPECT_TRUE(user.guestList.empty());
    EXPECT_FALSE(user.messageId);
    EXPECT_FALSE(user.myClubInfo);
    EXPECT_EQ(user.itemList.at(3), 9);
    EXPECT_EQ(user.QuestData.at(12), 2);
}

TEST_F(userdata_login, aFailingLoadIsReportedAndTheOtherLoadsStillRun) {
    run("INSERT INTO SortSetting (id, setting) VALUES (1, '1,2,3')");
    run("INSERT INTO AlbumLook (id) VALUES (50)");
    // Makes the chat load fail while the tables of the other loads are in order.
    run("DROP TABLE ClubPmCache");
    CapturedLines printed;
    // The result tells that something failed. The two checks on the sort setting and the album
    // looks show that the other loads still ran.
    EXPECT_FALSE(userdata::initUserData(kMe));
    EXPECT_TRUE(printed.contains("sqlite exec error"));
    EXPECT_EQ(userdata::data().sortSetting, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(userdata::data().albumLook, (userdata::IdSet{50}));

    // A line that cannot be written is still shown for this run.
    EXPECT_FALSE(userdata::insertClubPm(line(7, kMe, kOther, kNow, "unsaved")));
    EXPECT_EQ(contexts(7), (std::vector<std::string>{"unsaved"}));
}

// A plain test without the fixture, since the record needs neither a database nor a clock.
TEST(userdata_userInfo, readsTheServerRecordAsTypedValues) {
    userdata::UserInfoRecord info;
    info.record = Json::parse(R"({
        "id": 1001, "gold": 2500.75, "diamonds": "30", "active": "lots", "name": "阿明",
        "rmb": 12.5, "recruitOpen": 1, "isCreateChar": false,
        "equipList": {"301": 2, "302": "4", "junk": 1},
        "inviteList": {"2": 3},
        "explore": {"roleList": [1, 2]}, "extra": "kept"
    })");
    EXPECT_EQ(info.id(), 1001);
    EXPECT_EQ(info.gold(), 2500);    // rounded down
    EXPECT_EQ(info.diamonds(), 30);  // a number sent as text
    EXPECT_EQ(info.active(), 0);     // not a number
    // active() turns the unreadable text into 0, and numberIf gives no value for it. A caller that
    // must tell a real 0 from a bad field has to use the latter.
    EXPECT_FALSE(info.numberIf("active"));
    EXPECT_EQ(info.coupons(), 0);  // absent
    EXPECT_FALSE(info.has("coupons"));
    EXPECT_EQ(info.name(), "阿明");
    EXPECT_DOUBLE_EQ(info.rmb(), 12.5);
    EXPECT_TRUE(info.recruitOpen());
    EXPECT_FALSE(info.isCreateChar());
    // The key "junk" is no id and is dropped, and the count "4" sent as text becomes a number.
    EXPECT_EQ(info.equipList(), (userdata::IdCountMap{{301, 2}, {302, 4}}));
    EXPECT_EQ(info.idCount("equipList", 302), 4);
    EXPECT_EQ(info.idCount("equipList", 303), 0);
    // Unlike equipList, this map keeps its keys as text.
    EXPECT_EQ(info.inviteList(), (std::map<std::string, std::int64_t>{{"2", 3}}));
    EXPECT_EQ(info.field("explore")["roleList"].size(), 2u);

    info.setGold(4000);
    // The id is written as a text key, as JSON objects need, so the new entry is found under "303"
    // below.
    info.setIdCount("equipList", 303, 1);
    info.setSign("新签名");
    // The setters write into the record itself, so there is no second copy to keep in step.
    EXPECT_EQ(info.record["gold"], 4000);
    EXPECT_EQ(info.record["equipList"]["303"], 1);
    EXPECT_EQ(info.sign(), "新签名");
    EXPECT_EQ(info.record["extra"], "kept");  // fields the client does not read travel along
}

}  // namespace
