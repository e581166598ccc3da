#include "battle/dataFixture.h"

#include "platform/host/host.h"

namespace support {

namespace {

std::optional<logic::db::Database> otherConnection() {
    std::optional<logic::db::Database> other =
        logic::db::createDBObject(logic::db::FILE_DB, logic::db::databasePath());
    EXPECT_TRUE(other.has_value());
    return other;
}

}  // namespace

bool openJournal(std::function<int64_t()> charId, std::function<int64_t()> scriptsVersion) {
    if (!logic::db::startDatabases() || !platform::host::setCipherKey(testCipherKey) ||
        !battle::data::battleDbInit())
        return false;
    battle::data::setResumeOwner({std::move(charId), std::move(scriptsVersion)});
    return true;
}

std::vector<diskRow> rowsOnDisk() {
    std::optional<logic::db::Database> other = otherConnection();
    if (!other) return {};
    const logic::db::QueryResult read =
        logic::db::query(*other, "SELECT id, type, param FROM BattleActionV2 ORDER BY id;");
    EXPECT_TRUE(read.ok) << read.error;
    std::vector<diskRow> rows;
    for (const logic::db::Row& row : read.rows)
        rows.push_back({std::stoll(row.at("id")), std::stoll(row.at("type")), row.at("param")});
    return rows;
}

std::vector<std::pair<int64_t, std::string>> statusOnDisk() {
    std::optional<logic::db::Database> other = otherConnection();
    if (!other) return {};
    const logic::db::QueryResult read =
        logic::db::query(*other, "SELECT key, value FROM BattleRunningStatus ORDER BY key;");
    EXPECT_TRUE(read.ok) << read.error;
    std::vector<std::pair<int64_t, std::string>> rows;
    for (const logic::db::Row& row : read.rows)
        rows.emplace_back(std::stoll(row.at("key")), row.at("value"));
    return rows;
}

bool execOnDisk(const std::string& statement, const std::vector<Json>& values) {
    std::optional<logic::db::Database> other = otherConnection();
    return other && logic::db::exec(*other, statement, values);
}

}  // namespace support
