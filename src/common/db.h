// The local databases: one SQLite file in the writable folder (`fDB`), which keeps what the client
// remembers between runs, and one database in memory (`mDB`). Owns both connections and, when the
// platform is "Windows", the lock of the slot this instance holds. The game start opens them once
// (startDatabases) and every reader and writer of the client's local tables goes through them.
//
// Statements take every value from outside as a bound parameter. A statement the database rejects
// is reported through the engine's error hook with the statement text (never the bound values) and
// answered as a failure, so the caller ends its operation; nothing is thrown.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

struct sqlite3;

namespace logic::db {

enum DBType { FILE_DB = 1, MEM_DB = 2 };

// One row of a read: column name to the column's text; a NULL column is left out.
using Row = std::map<std::string, std::string>;
using Rows = std::vector<Row>;

// Values bound beside a statement: numbers (whole or not), texts, flags (1 or 0) and null.
using Values = std::vector<Json>;

struct Database {
    std::optional<std::string> file;  // the path of a FILE_DB
    int type = 0;
    std::shared_ptr<sqlite3> connection;  // closed when the last copy goes
};

struct QueryResult {
    bool ok = false;
    Rows rows;
    std::string error;  // the "sqlite exec error" text when !ok
};

// Builds the object and opens it; a type other than FILE_DB or MEM_DB fails with "error db type".
std::optional<Database> createDBObject(int type, std::optional<std::string> file = std::nullopt);
bool open(Database& database);

// The one runner behind query and exec. A text of several statements is run in order, and then
// takes no values.
QueryResult DBQuery(Database& database, const std::string& statement, const Values& values = {});
QueryResult query(Database& database, const std::string& statement, const Values& values = {});
bool exec(Database& database, const std::string& statement, const Values& values = {});

// Starts the database anew: closes it, deletes the file of a FILE_DB, opens it again and creates
// the client's tables again (a file database without its tables would fail every reader).
bool wrap(Database& database);

// The tables of the client, created when missing, and the start-up check table.
const std::string& schemaText();
const std::string& testTableText();

// Rows as a JSON list of records of texts, for printing.
Json rowsAsJson(const Rows& rows);

// The error text of a rejected statement.
std::string execErrorText(const std::string& statement, const std::string& databaseMessage);

// Opens fDB and mDB as the game start does: works out the path (printed), opens both, creates the
// missing tables, runs the TEST_TABLE check and drops it. False (with a printed reason) when the
// start must not go on.
bool startDatabases();

Database& fDB();
Database& mDB();

// The Windows slot this instance holds (1 to 20), or 0 when no slot scheme is in use.
int heldSlot();
// The path of the file database chosen by the last startDatabases.
const std::string& databasePath();

// Closes both databases and lets go of the held slot (tests).
void reset();

}  // namespace logic::db
