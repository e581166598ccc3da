#include "common/db.h"
#include "platform/resets.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/system/core.h"
#include "platform/engine/errorhook.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"

namespace logic::db {
namespace {

constexpr int slotCount = 20;

struct State {
    Database fileDatabase;
    Database memoryDatabase;
    std::string path;
    int slot = 0;
    int dbHandlerFile = -1;  // the held lock file of the Windows slot
};

State& state() {
    static State instance;
    return instance;
}

void print(const std::string& line) { common::system::core::print(line); }

QueryResult failure(const std::string& statement, const std::string& message) {
    QueryResult result;
    result.error = execErrorText(statement, message);
    platform::engine::reportError(result.error);
    return result;
}

// Binds one value; false when the value has no storage class (a record or a list).
bool bindValue(sqlite3_stmt* prepared, int index, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return sqlite3_bind_null(prepared, index) == SQLITE_OK;
        case Json::value_t::boolean:
            return sqlite3_bind_int(prepared, index, value.get<bool>() ? 1 : 0) == SQLITE_OK;
        case Json::value_t::number_integer:
            return sqlite3_bind_int64(prepared, index, value.get<std::int64_t>()) == SQLITE_OK;
        case Json::value_t::number_unsigned:
            return sqlite3_bind_int64(prepared, index,
                                      static_cast<sqlite3_int64>(value.get<std::uint64_t>())) ==
                   SQLITE_OK;
        case Json::value_t::number_float:
            return sqlite3_bind_double(prepared, index, value.get<double>()) == SQLITE_OK;
        case Json::value_t::string: {
            const std::string& text = value.get_ref<const std::string&>();
            return sqlite3_bind_text(prepared, index, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        }
        default:
            return false;
    }
}

Row readRow(sqlite3_stmt* prepared) {
    Row row;
    const int columns = sqlite3_column_count(prepared);
    for (int column = 0; column < columns; ++column) {
        const int kind = sqlite3_column_type(prepared, column);
        if (kind == SQLITE_NULL) continue;
        const std::string name = sqlite3_column_name(prepared, column);
        if (kind == SQLITE_FLOAT) {
            row[name] = common::system::core::numberText(sqlite3_column_double(prepared, column));
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, column));
            row[name] = std::string(
                text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(prepared, column)));
        }
    }
    return row;
}

bool isBlank(const char* text) {
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\n' && *text != '\t' && *text != '\r') return false;
    }
    return true;
}

// The database file is owner-only, and so is the folder it lies in. Never through a link: the
// mode would be changed on whatever it points at.
bool makeOwnerOnly(const std::string& file) {
    if (!platform::engine::confinedTarget(file)) return false;
    const std::string::size_type slash = file.rfind('/');
    if (slash != std::string::npos) ::chmod(file.substr(0, slash + 1).c_str(), 0700);
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        ::fchmod(descriptor, 0600);
        ::close(descriptor);
    }
    return true;
}

// The side files SQLite keeps beside a database file.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

// Moves aside whatever stands at one of the database's paths and is not a plain file (a link, a
// folder, a pipe), printed, so that SQLite and the slot lock never write through a planted link
// and a folder does not stop the start. A plain file stays: it is the database, its hot journal or
// a slot's lock. False when something stands there and cannot be moved.
bool clearPlace(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
    const char* what = S_ISLNK(info.st_mode)  ? "a symbolic link"
                       : S_ISDIR(info.st_mode) ? "a folder"
                                               : "not a plain file";
    const std::optional<std::string> aside = platform::engine::setAside(path);
    if (!aside) {
        print(path + " is " + what + " and cannot be moved aside");
        return false;
    }
    print(path + " is " + what + "; set aside as " + *aside);
    return true;
}

// Clears the database's place before it is opened: the file and the side files beside it.
bool clearDatabasePlace(const std::string& file) {
    if (!clearPlace(file)) return false;
    for (const char* side : kSideFiles) {
        if (!clearPlace(file + side)) return false;
    }
    return true;
}

// The Windows build keeps one database per running instance: slot i holds the lock file
// "tmp/<i>.dbHandler". A slot is free only when its advisory lock can be taken, so two
// instances never share a file, and a lock left by an instance that ended is free again.
bool chooseWindowsSlot(State& current) {
    const std::string base = platform::engine::writablePath();
    if (!platform::engine::makeDirectories(base + "tmp", 0700)) {
        print("cannot create the folder " + base + "tmp/ for the database");
        return false;
    }
    ::chmod((base + "tmp").c_str(), 0700);
    for (int slot = 1; slot <= slotCount; ++slot) {
        const std::string lockFile = base + "tmp/" + std::to_string(slot) + ".dbHandler";
        // A link or a folder at the lock's name is set aside rather than skipped: skipping would
        // move this start to the next slot, away from the saved login.
        if (!clearPlace(lockFile)) continue;
        const int descriptor =
            ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            print("cannot open the database slot's lock " + lockFile + ": " +
                  std::strerror(errno));
            continue;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(descriptor);
            continue;
        }
        current.dbHandlerFile = descriptor;
        current.slot = slot;
        current.path = base + "tmp/userdata" + (slot == 1 ? "" : std::to_string(slot - 1)) + ".db";
        print("db slot\t" + std::to_string(slot) + "\t" + current.path);
        return true;
    }
    print("all " + std::to_string(slotCount) +
          " database slots are held by running instances; not starting with a shared database");
    return false;
}

void releaseSlot(State& current) {
    if (current.dbHandlerFile >= 0) {
        ::flock(current.dbHandlerFile, LOCK_UN);
        ::close(current.dbHandlerFile);
    }
    current.dbHandlerFile = -1;
    current.slot = 0;
}

}  // namespace

Json rowsAsJson(const Rows& rows) {
    Json list = Json::array();
    for (const Row& row : rows) {
        Json record = Json::object();
        for (const auto& [column, text] : row) record[column] = text;
        list.push_back(record);
    }
    return list;
}

std::string execErrorText(const std::string& statement, const std::string& databaseMessage) {
    return "sqlite exec error\nsql:" + statement + "\nerrMsg: " + databaseMessage;
}

const std::string& schemaText() {
    static const std::string text =
        "CREATE TABLE IF NOT EXISTS Setting(name, val);\n"
        "CREATE TABLE IF NOT EXISTS BadgeGot(tid);\n"
        "CREATE TABLE IF NOT EXISTS BadgeLock(id, charId);\n"
        "CREATE TABLE IF NOT EXISTS SortSetting(id, setting);\n"
        "CREATE TABLE IF NOT EXISTS PrivateChat(id INTEGER PRIMARY KEY AUTOINCREMENT, messageId, "
        "myCharId, charId, title, charName, chatType, type, time, context, isMe);\n"
        "CREATE TABLE IF NOT EXISTS PrivateChatAche(id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "messageId, myCharId, charId, title, charName, chatType, type, time, context, isMe);\n"
        "CREATE TABLE IF NOT EXISTS AnnounceMsg(id INTEGER PRIMARY KEY AUTOINCREMENT, myCharId, "
        "charId, name, type, time, cost, exp, charmExp, context);\n"
        "CREATE TABLE IF NOT EXISTS AnnounceMsgAche(id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "myCharId, charId, name, type, time, cost, exp, charmExp, context);\n"
        "CREATE TABLE IF NOT EXISTS teamInfoTmp(id INTEGER PRIMARY KEY, teamId, role, badge);\n"
        "CREATE TABLE IF NOT EXISTS teamInfo(id INTEGER PRIMARY KEY, team);\n"
        "CREATE TABLE IF NOT EXISTS GiftMsg(id INTEGER PRIMARY KEY AUTOINCREMENT, myCharId, "
        "charId, num, charName, giftId, time);\n"
        "CREATE TABLE IF NOT EXISTS PushMessageCache(id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "bePushCharId, messageId, charId, mType, time, body);\n"
        "CREATE TABLE IF NOT EXISTS ClubPmCache(id INTEGER PRIMARY KEY AUTOINCREMENT, roomId, "
        "charId, charName, targetCharId, targetCharName, context, time, vipExp);\n"
        "CREATE TABLE IF NOT EXISTS AlbumLook(id);\n"
        "CREATE TABLE IF NOT EXISTS PresentPaint(id INTEGER PRIMARY KEY AUTOINCREMENT, paint);\n";
    return text;
}

const std::string& testTableText() {
    static const std::string text =
        "CREATE TABLE IF NOT EXISTS TEST_TABLE(id, name, str);\n"
        "INSERT INTO TEST_TABLE VALUES (1, 'xxxx', 'xxxxxxxx');\n"
        "INSERT INTO TEST_TABLE VALUES (2, 'xxxx', 'xxxxxxxx');\n";
    return text;
}

std::optional<Database> createDBObject(int type, std::optional<std::string> file) {
    Database database;
    database.file = std::move(file);
    database.type = type;
    if (!open(database)) return std::nullopt;
    return database;
}

bool open(Database& database) {
    database.connection.reset();
    std::string target;
    if (database.type == FILE_DB && database.file) {
        target = *database.file;
        if (!clearDatabasePlace(target) || !makeOwnerOnly(target)) {
            platform::engine::reportError("cannot open the database " + target);
            return false;
        }
    } else if (database.type == MEM_DB) {
        target = ":memory:";
    } else {
        platform::engine::reportError("error db type");
        return false;
    }
    sqlite3* handle = nullptr;
    // A link put at the database's name after the check above is refused by SQLite itself.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(target.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        const std::string message = handle ? sqlite3_errmsg(handle) : "out of memory";
        sqlite3_close(handle);
        platform::engine::reportError("cannot open the database " + target + ": " + message);
        return false;
    }
    database.connection.reset(handle, [](sqlite3* connection) { sqlite3_close(connection); });
    return true;
}

QueryResult DBQuery(Database& database, const std::string& statement, const Values& values) {
    sqlite3* connection = database.connection.get();
    if (!connection) return failure(statement, "the database is not open");
    QueryResult result;
    const char* next = statement.c_str();
    bool first = true;
    while (*next && !isBlank(next)) {
        sqlite3_stmt* prepared = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(connection, next, -1, &prepared, &tail) != SQLITE_OK) {
            return failure(statement, sqlite3_errmsg(connection));
        }
        next = tail;
        if (!prepared) continue;  // a comment or a lone ";"
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(prepared, sqlite3_finalize);
        if (!values.empty()) {
            if (!first || !isBlank(next)) {
                return failure(statement, "a text of several statements takes no values");
            }
            if (static_cast<int>(values.size()) != sqlite3_bind_parameter_count(prepared)) {
                return failure(statement,
                               "expected " +
                                   std::to_string(sqlite3_bind_parameter_count(prepared)) +
                                   " values, got " + std::to_string(values.size()));
            }
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (!bindValue(prepared, static_cast<int>(i) + 1, values[i])) {
                    return failure(statement,
                                   "value " + std::to_string(i + 1) + " cannot be bound");
                }
            }
        }
        first = false;
        for (;;) {
            const int step = sqlite3_step(prepared);
            if (step == SQLITE_ROW) {
                result.rows.push_back(readRow(prepared));
            } else if (step == SQLITE_DONE) {
                break;
            } else {
                return failure(statement, sqlite3_errmsg(connection));
            }
        }
    }
    result.ok = true;
    return result;
}

QueryResult query(Database& database, const std::string& statement, const Values& values) {
    return DBQuery(database, statement, values);
}

bool exec(Database& database, const std::string& statement, const Values& values) {
    return DBQuery(database, statement, values).ok;
}

bool wrap(Database& database) {
    database.connection.reset();
    if (database.type == FILE_DB && database.file) {
        platform::engine::removeFile(*database.file);
        platform::engine::removeFile(*database.file + "-journal");
    }
    if (!open(database)) return false;
    return database.type != FILE_DB || exec(database, schemaText());
}

namespace {

// The column names of every client table, in order, as the schema makes them.
std::map<std::string, std::vector<std::string>> columnsOf(Database& database,
                                                          const std::vector<std::string>& tables) {
    std::map<std::string, std::vector<std::string>> columns;
    for (const std::string& table : tables) {
        const QueryResult info = query(database, "PRAGMA table_info(" + table + ")");
        for (const Row& row : info.rows) {
            const auto name = row.find("name");
            if (name != row.end()) columns[table].push_back(name->second);
        }
    }
    return columns;
}

// The tables the schema creates, by name.
std::vector<std::string> schemaTables() {
    std::vector<std::string> tables;
    const std::string& text = schemaText();
    const std::string marker = "CREATE TABLE IF NOT EXISTS ";
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        tables.push_back(text.substr(start, text.find('(', start) - start));
    }
    return tables;
}

// Every client table the file database holds has the client's columns (a file written by
// another program or an older layout would fail every reader later).
bool schemaMatches(Database& file) {
    std::optional<Database> reference = createDBObject(MEM_DB);
    if (!reference || !exec(*reference, schemaText())) return false;
    const std::vector<std::string> tables = schemaTables();
    const auto present = columnsOf(file, tables);
    const auto wanted = columnsOf(*reference, tables);
    for (const auto& [table, columns] : present) {
        const auto expected = wanted.find(table);
        if (expected == wanted.end() || expected->second != columns) return false;
    }
    return true;
}

// Brings tables of an older layout up to the client's. Locks were once kept per device, in a
// "BadgeLock" without the owner's column; its rows stay, owned by nobody.
bool upgradeOlderTables(Database& file) {
    const auto present = columnsOf(file, {"BadgeLock"});
    const auto lock = present.find("BadgeLock");
    if (lock == present.end() || lock->second != std::vector<std::string>{"id"}) return true;
    return exec(file, "ALTER TABLE BadgeLock ADD COLUMN charId");
}

// Creates the missing tables and runs the start-up check on the file database.
bool prepareFile(Database& file) {
    // Read first: a file that is not a database fails here, before anything is written to it.
    if (!query(file, "SELECT count(*) FROM sqlite_master").ok) return false;
    if (!upgradeOlderTables(file)) return false;
    if (!schemaMatches(file)) {
        print("the local database's tables are not the client's");
        return false;
    }
    if (!exec(file, testTableText() + schemaText())) return false;
    // The rows written must read back; they are not printed, since a start-up prints only what a
    // reader of its output needs.
    const QueryResult check = query(file, "SELECT * FROM TEST_TABLE");
    if (!check.ok) return false;
    return exec(file, "DROP TABLE TEST_TABLE");
}

// Moves a broken database file aside under a name with the time, so nothing of it is lost; the
// new name, or nothing when it cannot be moved.
std::optional<std::string> setAside(const std::string& path) {
    const std::optional<std::string> aside = platform::engine::setAside(path);
    if (!aside) return std::nullopt;
    std::rename((path + "-journal").c_str(), (*aside + "-journal").c_str());
    return aside;
}

}  // namespace

bool startDatabases() {
    State& current = state();
    reset();
    if (platform::host::C_platform() == "Windows") {
        if (!chooseWindowsSlot(current)) return false;
    } else {
        current.path = platform::engine::writablePath() + "userdata.db";
    }
    print("db path\t" + current.path);

    std::optional<Database> file = createDBObject(FILE_DB, current.path);
    std::optional<Database> memory = createDBObject(MEM_DB);
    if (!file || !memory) {
        print("the local databases could not be opened");
        return false;
    }
    if (!prepareFile(*file)) {
        // A malformed file or one of another layout: set aside and started afresh. The caches and
        // settings it held are rebuilt or asked again (the player logs in again).
        file->connection.reset();
        const std::optional<std::string> aside = setAside(current.path);
        if (!aside) {
            print("the local database " + current.path + " is unusable and cannot be moved aside");
            return false;
        }
        print("the local database " + current.path + " is unusable; set aside as " + *aside +
              "; starting a fresh one");
        file = createDBObject(FILE_DB, current.path);
        if (!file || !prepareFile(*file)) return false;
    }
    current.fileDatabase = *file;
    current.memoryDatabase = *memory;
    return true;
}

Database& fDB() { return state().fileDatabase; }
Database& mDB() { return state().memoryDatabase; }
int heldSlot() { return state().slot; }
const std::string& databasePath() { return state().path; }

void reset() {
    State& current = state();
    current.fileDatabase = Database{};
    current.memoryDatabase = Database{};
    current.path.clear();
    releaseSlot(current);
}

TAVO_RESET(reset);

}  // namespace logic::db
