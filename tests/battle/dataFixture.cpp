/*
 * Prepares a real journal database for each test and reads its two tables back through a
 * connection of their own. Such a connection sees only what was committed, so a test can tell a
 * batch that is still pending from one that reached the file.
 */
#include "battle/dataFixture.h"

#include "platform/host/host.h"

namespace support {

void JournalFixture::SetUp() {
    RuleFixture::SetUp();
    ASSERT_TRUE(logic::db::startDatabases());
    ASSERT_TRUE(platform::host::setCipherKey(testCipherKey));
    ASSERT_TRUE(battle::data::battleDbInit());
    // The owner is given as functions over the fixture's fields, so a test that changes charId or
    // bundle changes the owner from then on.
    battle::data::setResumeOwner({[this] { return charId; }, [this] { return bundle; }});
}

std::vector<diskRow> JournalFixture::rowsOnDisk() const {
    std::optional<logic::db::Database> other =
        logic::db::createDBObject(logic::db::FILE_DB, logic::db::databasePath());
    EXPECT_TRUE(other.has_value());
    // EXPECT_TRUE does not leave the function, so a missing database needs this return before it
    // is dereferenced.
    if (!other) return {};
    const logic::db::QueryResult read =
        logic::db::query(*other, "SELECT id, type, param FROM BattleActionV2 ORDER BY id;");
    EXPECT_TRUE(read.ok) << read.error;
    std::vector<diskRow> rows;
    for (const logic::db::Row& row : read.rows)
        rows.push_back({std::stoll(row.at("id")), std::stoll(row.at("type")), row.at("param")});
    return rows;
}

std::vector<std::pair<int64_t, std::string>> JournalFixture::statusOnDisk() const {
    std::optional<logic::db::Database> other =
        logic::db::createDBObject(logic::db::FILE_DB, logic::db::databasePath());
    if (!other) return {};
    const logic::db::QueryResult read =
        logic::db::query(*other, "SELECT key, value FROM BattleRunningStatus ORDER BY key;");
    EXPECT_TRUE(read.ok) << read.error;
    std::vector<std::pair<int64_t, std::string>> rows;
    for (const logic::db::Row& row : read.rows)
        rows.emplace_back(std::stoll(row.at("key")), row.at("value"));
    return rows;
}

}  // namespace support
