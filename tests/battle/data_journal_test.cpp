// The battle journal: the pending batch and its flush, the journal rows and the status table, as
// the file on disk holds them.
#include <gtest/gtest.h>

#include "battle/dataFixture.h"
#include "platform/engine/console.h"

namespace data = battle::data;
using support::diskRow;
using support::rowsOnDisk;
using support::statusOnDisk;

namespace {

class data_journal : public support::JournalFixture {};

// The first row starts the second and the next one does not extend it. The rows come at 0 s and
// 0.5 s, the file is still empty at 0.95 s, and both are there at 1.05 s.
TEST_F(data_journal, rowsReachTheFileOneSecondAfterTheFirstInOneFlush) {
    data::addUserAction(1, R"({"type":1,"teamId":1,"list":[]})");
    advance(0.5);
    data::addUserAction(4, R"({"type":4,"teamId":1,"id":-1})");
    advance(0.45);
    EXPECT_TRUE(rowsOnDisk().empty()) << "nothing before 1 s";
    EXPECT_EQ(data::pendingCount(), 2u);
    advance(0.1);
    const std::vector<diskRow> expected = {{1, 1, R"({"type":1,"teamId":1,"list":[]})"},
                                           {2, 4, R"({"type":4,"teamId":1,"id":-1})"}};
    EXPECT_EQ(rowsOnDisk(), expected);
    EXPECT_EQ(data::pendingCount(), 0u);
    // A later row starts a new second of its own.
    data::addUserAction(2, R"({"type":2,"teamId":1,"roleId":3})");
    // The third row was added at 1.05 s, so it is still missing at 1.95 s and has arrived at 2.15
    // s.
    advance(0.9);
    EXPECT_EQ(rowsOnDisk().size(), 2u);
    advance(0.2);
    EXPECT_EQ(rowsOnDisk().size(), 3u);
}

TEST_F(data_journal, execNowFlushesAtOnceAndCancelsTheTimer) {
    data::execNow();  // nothing scheduled: nothing happens
    data::addUserAction(1, "{}");
    data::execNow();
    EXPECT_EQ(rowsOnDisk().size(), 1u);
    data::addUserAction(1, "{}");
    data::execNow();
    // Runs well past the second that the two rows had started. A timer left over from either of
    // them would have fired by now.
    advance(2);
    EXPECT_EQ(rowsOnDisk().size(), 2u) << "the cancelled flush runs nothing twice";
}

// The row "old" is still pending when the table is cleared. Were it left in the batch, a later
// flush would put it into the new table, ahead of the row "new", which has to get id 1.
TEST_F(data_journal, clearUserActionFlushesIntoTheOldTableAndRestartsIds) {
    data::addUserAction(1, "old");
    data::clearUserAction();
    EXPECT_TRUE(rowsOnDisk().empty());
    EXPECT_EQ(data::pendingCount(), 0u);
    data::addUserAction(6, "new");
    data::execNow();
    EXPECT_EQ(rowsOnDisk(), (std::vector<diskRow>{{1, 6, "new"}}));
}

TEST_F(data_journal, readAllUserActionGivesEveryRowInIdOrderEqualRowsIncluded) {
    // The chat text holds a quote and a piece of SQL, so it comes back unchanged only if it is
    // bound as a value and not pasted into the statement.
    const std::string chat =
        R"({"type":6,"teamId":1,"charId":5,"charName":"a","content":"'); DROP TABLE x;--"})";
    // The chat is added twice to show that equal rows are both kept, each with its own id.
    for (const std::string& param : {chat, chat, std::string(R"({"type":3,"teamId":1})")})
        data::addUserAction(param == chat ? 6 : 3, param);
    data::execNow();
    const std::vector<data::userActionRow> rows = data::readAllUserAction();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].id, static_cast<int64_t>(i + 1));
    EXPECT_EQ(rows[0].param, chat);
    EXPECT_EQ(rows[1].param, chat);
    EXPECT_EQ(rows[0].type, 6);
    EXPECT_EQ(rows[2].type, 3);
}

// The middle one of three statements fails, and the valid inserts around it must vanish too. The
// rejected batch is then given up: after the next flush the file holds two rows, "kept before" and
// "after".
TEST_F(data_journal, aRejectedStatementRollsTheWholeBatchBackWithoutItsValues) {
    data::addUserAction(1, "kept before");
    data::execNow();
    platform::engine::CapturedLines lines;
    data::addUserAction(1, "secret value 1");
    data::exec("INSERT INTO NoSuchTable(a) VALUES (?);", {std::string("secret value 2")});
    data::addUserAction(1, "secret value 3");
    EXPECT_FALSE(data::execAllSql());
    EXPECT_EQ(rowsOnDisk(), (std::vector<diskRow>{{1, 1, "kept before"}}));
    EXPECT_TRUE(lines.contains("NoSuchTable"));
    // The three bound values share this beginning, so one search covers them all. The log may name
    // the failing statement but not what players wrote.
    EXPECT_FALSE(lines.contains("secret value"));
    // The connection is usable again: the next batch lands.
    data::addUserAction(2, "after");
    EXPECT_TRUE(data::execAllSql());
    EXPECT_EQ(rowsOnDisk().size(), 2u);
}

TEST_F(data_journal, statusValuesAreBatchedOnlyWhenTheyChange) {
    data::setRunningInfo("round", "3");
    data::setRunningInfo("playedAction", "12");
    data::setRunningInfo("nosuchkey", "1");  // refused
    data::execNow();
    // The table stores codes in place of names, here 4 for round and 5 for playedAction. The
    // refused key leaves no row.
    EXPECT_EQ(statusOnDisk(), (std::vector<std::pair<int64_t, std::string>>{{4, "3"}, {5, "12"}}));
    data::setRunningInfo("round", "3");
    EXPECT_EQ(data::pendingCount(), 0u) << "an unchanged value writes nothing";
    data::setRunningInfo("round", "4");
    EXPECT_EQ(data::pendingCount(), 1u);
    data::execNow();
    // A fresh read maps the codes back to their names.
    data::reset();
    // The reset above drops the values held in memory, so this call has to fetch them from the
    // file.
    const data::runningInfo& info = data::getRunningInfo();
    EXPECT_EQ(info, (data::runningInfo{{"playedAction", "12"}, {"round", "4"}}));
    data::clearRunningInfo();
    EXPECT_TRUE(statusOnDisk().empty());
    EXPECT_TRUE(data::getRunningInfo().empty());
}

TEST_F(data_journal, withoutTheFileDatabaseNothingIsWrittenAndTheBatchWaits) {
    // Closes the databases that SetUp opened. The tables stay in the file, which is why the flush
    // at the end works without another battleDbInit.
    logic::db::reset();
    platform::engine::CapturedLines lines;
    EXPECT_FALSE(data::battleDbInit());
    data::addUserAction(1, "{}");
    EXPECT_FALSE(data::execAllSql());
    EXPECT_TRUE(data::readAllUserAction().empty());
    EXPECT_TRUE(lines.contains("the file database is not open"));
    EXPECT_EQ(data::pendingCount(), 1u) << "the move is kept for the next flush";
    // Once the database is open again the next flush writes it.
    ASSERT_TRUE(logic::db::startDatabases());
    data::execNow();
    EXPECT_EQ(rowsOnDisk(), (std::vector<diskRow>{{1, 1, "{}"}}));
}

TEST_F(data_journal, aRefusedCommitEndsTheTransactionAndKeepsTheBatchForTheNextFlush) {
    data::addUserAction(1, "first");
    data::execNow();
    // Another connection in a read transaction keeps the file from being committed to.
    std::optional<logic::db::Database> reader =
        logic::db::createDBObject(logic::db::FILE_DB, logic::db::databasePath());
    ASSERT_TRUE(reader);
    ASSERT_TRUE(logic::db::exec(*reader, "begin transaction;"));
    // Beginning a transaction does not yet read anything. This query is what makes the other
    // connection a reader that blocks the commit.
    ASSERT_TRUE(logic::db::query(*reader, "SELECT * FROM BattleActionV2;").ok);
    platform::engine::CapturedLines lines;
    data::addUserAction(2, "second");
    data::addUserAction(3, "third");
    EXPECT_FALSE(data::execAllSql());
    EXPECT_TRUE(lines.contains("the commit failed"));
    // Both rows stay pending, unlike those of a batch with a rejected statement: here the
    // statements were fine and only the file was busy.
    EXPECT_EQ(data::pendingCount(), 2u);
    data::addUserAction(4, "fourth");  // joins behind the kept batch
    ASSERT_TRUE(logic::db::exec(*reader, "rollback transaction;"));
    reader.reset();
    advance(1.1);  // the retry scheduled by the refused commit
    EXPECT_EQ(data::pendingCount(), 0u);
    // The ids run on without a gap or a double, so the refused attempt left nothing behind and the
    // row added later follows the kept ones.
    const std::vector<diskRow> expected = {
        {1, 1, "first"}, {2, 2, "second"}, {3, 3, "third"}, {4, 4, "fourth"}};
    EXPECT_EQ(rowsOnDisk(), expected);
}

}  // namespace
