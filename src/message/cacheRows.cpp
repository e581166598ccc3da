/*
 * JSON values become the text that the message tables hold, and the SELECT, INSERT and DELETE
 * statements are assembled around an owner condition or an owner column given by the caller. The
 * same conversion serves writing and matching, so a value used to delete compares equal to the one
 * stored earlier.
 */
#include "message/cacheRows.h"

#include "common/system/core.h"

namespace message::cacheRows {
namespace {

namespace core = common::system::core;
namespace db = logic::db;

}  // namespace

// The result is either null or a string. For example 7 gives "7", true gives "true" and the array
// [1, 2] gives "[1,2]".
Json storedText(const Json& value) {
    if (value.is_null() || value.is_string()) return value;
    // Ids past the signed range arrive unsigned; read as signed they would wrap negative.
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    // This test is also true for unsigned numbers, so the unsigned case has to stay ahead of it.
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number()) return core::numberText(value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Objects and arrays become compact JSON on one line. Bytes that are not UTF-8 are replaced
    // instead of making `dump` throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string listedText(const Json& value) {
    const Json text = storedText(value);
    return text.is_string() ? text.get<std::string>() : std::string();
}

// A name that is not in the row also gives "", so a column left out of the SELECT shows up as an
// empty field and not as an error.
std::string columnText(const db::Row& row, const char* name) {
    const auto found = row.find(name);
    return found == row.end() ? std::string() : found->second;
}

bool ownerLoaded(const char* table, const std::optional<std::int64_t>& owner) {
    if (owner) return true;
    core::print(std::string(table) + ": nothing saved before the cache is loaded");
    return false;
}

std::optional<db::Rows> ownerRows(const char* table, const char* columns, std::int64_t owner) {
    db::QueryResult read = db::query(db::fDB(),
                                     std::string("SELECT ") + columns + " FROM " + table +
                                         " WHERE myCharId = ? ORDER BY id",
                                     {std::to_string(owner)});
    if (!read.ok) return std::nullopt;
    return std::move(read.rows);
}

bool insertRow(const char* table, const char* columns, const db::Values& values) {
    std::string placeholders;
    // Three values give "?, ?, ?". The count has to match the column list, or the database rejects
    // the statement.
    for (std::size_t i = 0; i < values.size(); ++i) placeholders += i == 0 ? "?" : ", ?";
    return db::exec(db::fDB(),
                    std::string("INSERT INTO ") + table + " (" + columns + ") VALUES (" +
                        placeholders + ")",
                    values);
}

bool deleteOwnerRows(const char* table, std::int64_t owner, const std::optional<Json>& charId) {
    const std::string statement = std::string("DELETE FROM ") + table + " WHERE myCharId = ?";
    // A null sender counts as no sender, so it deletes all rows of the owner.
    if (charId && !charId->is_null()) {
        return db::exec(db::fDB(), statement + " AND charId = ?",
                        {std::to_string(owner), storedText(*charId)});
    }
    return db::exec(db::fDB(), statement, {std::to_string(owner)});
}

// A null time deletes nothing, since an SQL comparison with NULL is never true.
bool deleteOwnerRowsAt(const char* table, std::int64_t owner, const Json& time) {
    return db::exec(db::fDB(),
                    std::string("DELETE FROM ") + table + " WHERE myCharId = ? AND time = ?",
                    {std::to_string(owner), storedText(time)});
}

}  // namespace message::cacheRows
