// What the device message caches (announcements, gifts, private chats) share: the text a value is
// kept as, reading a column back, and the statements over one owner's rows of a cache table. Owns
// no state; the caches name their own table and columns. Table and column names are the caches'
// own constants, never outside input; every value is bound.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/db.h"
#include "platform/json.h"

namespace message::cacheRows {

// The text a value is stored as; null stays null (the column is left empty).
Json storedText(const Json& value);
// The same text as an entry lists it; null lists as "".
std::string listedText(const Json& value);
// A column of a row read back; "" for a NULL column.
std::string columnText(const logic::db::Row& row, const char* name);

// True when the cache has an owner; otherwise prints that the table saved nothing.
bool ownerLoaded(const char* table, const std::optional<std::int64_t>& owner);

// The owner's rows (the columns given, joined by ", "), oldest first; nothing when the table cannot
// be read.
std::optional<logic::db::Rows> ownerRows(const char* table, const char* columns,
                                         std::int64_t owner);
// Writes one row; the values in the order of the columns.
bool insertRow(const char* table, const char* columns, const logic::db::Values& values);
// Deletes the owner's rows, only those from that sender when one is given and not null.
bool deleteOwnerRows(const char* table, std::int64_t owner, const std::optional<Json>& charId);
// Deletes the owner's rows whose `time` is the given one.
bool deleteOwnerRowsAt(const char* table, std::int64_t owner, const Json& time);

}  // namespace message::cacheRows
