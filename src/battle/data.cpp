// The journal, the status table and the resume file; see data.h. The walk is in data_walk.cpp.
#include "battle/data.h"
#include "platform/resets.h"

#include <iterator>
#include <utility>

#include "common/system/core.h"
#include "common/db.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"

namespace battle::data {

namespace {

namespace system = common::system::core;
namespace db = logic::db;

// Values are held apart from the SQL text and fill its ? marks in order when the batch is flushed,
// so a queued entry needs nothing from its caller later.
struct pendingStatement {
    std::string statement;
    std::vector<Json> values;
};

// One instance is shared by the whole file. The cache runs ahead of the table: setRunningInfo()
// changes it at once, while the matching REPLACE waits in pending.
struct State {
    std::vector<pendingStatement> pending;
    std::optional<system::TimerHandle> sqlHandler;  // the scheduled flush; empty when none
    runningInfo cache;
    resumeOwner owner;
};

State& state() {
    static State instance;
    return instance;
}

// The names of the status keys, in code order.
const std::vector<std::pair<std::string, int64_t>>& keyNames() {
    static const std::vector<std::pair<std::string, int64_t>> names = {
        {"hasBattle", runningInfoKey::hasBattle},
        {"battleEnd", runningInfoKey::battleEnd},
        {"battleId", runningInfoKey::battleId},
        {"round", runningInfoKey::round},
        {"playedAction", runningInfoKey::playedAction},
    };
    return names;
}

constexpr const char* createActions =
    "CREATE TABLE IF NOT EXISTS BattleActionV2(id INTEGER PRIMARY KEY AUTOINCREMENT, type, "
    "param);";
// The key is the primary key, which lets REPLACE overwrite the single row of a code instead of
// adding another.
constexpr const char* createStatus =
    "CREATE TABLE IF NOT EXISTS BattleRunningStatus(key INTEGER PRIMARY KEY, value);";

bool databaseOpen() {
    if (db::fDB().connection) return true;
    system::print("battle journal: the file database is not open");
    return false;
}

// Accepts text only if std::stoll consumes all of it: "12" gives 12, while "12x" stops after 2 of
// 3 characters and gives nothing. A number out of range throws and ends up as nothing too.
std::optional<int64_t> wholeOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t used = 0;
    try {
        const long long value = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return static_cast<int64_t>(value);
    } catch (...) {
        return std::nullopt;
    }
}

// A missing field, a string such as "3" and a fraction such as 3.0 all give an empty result, which
// compares unequal to every number.
std::optional<int64_t> wholeField(const Json& record, const char* name) {
    const auto it = record.find(name);
    if (it == record.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

// With no reader installed the value is 0 both on writing and on reading, so a resume file written
// without an owner still matches without one.
int64_t ownerValue(const std::function<int64_t()>& read) { return read ? read() : 0; }

}  // namespace

// ---- The pending batch ------------------------------------------------------------------------

void exec(const std::string& statement, std::vector<Json> values) {
    state().pending.push_back({statement, std::move(values)});
    startDelay();
}

// The first statement starts the timer and later ones join it without extending the delay, so a
// steady stream of calls cannot put the flush off.
void startDelay() {
    State& s = state();
    if (s.sqlHandler) return;
    s.sqlHandler = system::performWithDelay([] { execAllSql(); }, 1.0);
}

// Writes the whole batch in one transaction. True means nothing is left to write, including when
// nothing was pending; false means the batch was kept or rolled back.
bool execAllSql() {
    State& s = state();
    // Cleared before any early return, since startDelay() does nothing while a handle is set and
    // the next exec() must be able to schedule again.
    s.sqlHandler.reset();
    if (s.pending.empty()) return true;
    // Until the database takes the batch it stays pending, so that a later flush writes it: a
    // closed database or a busy file loses no move.
    if (!databaseOpen()) return false;
    db::Database& file = db::fDB();
    if (!db::exec(file, "begin transaction;")) return false;
    // Taken out only once the transaction has begun; the returns above leave pending untouched.
    std::vector<pendingStatement> batch = std::move(s.pending);
    s.pending.clear();
    for (const pendingStatement& entry : batch) {
        if (!db::exec(file, entry.statement, entry.values)) {
            // The database reported the statement (never its values); nothing of the batch stays.
            db::exec(file, "rollback transaction;");
            system::print("battle journal: a batch of " + std::to_string(batch.size()) +
                          " statements was rolled back");
            return false;
        }
    }
    if (db::exec(file, "commit transaction;")) return true;
    // A commit the file refuses (another connection reading it) leaves the transaction open:
    // it is ended, and the batch goes back in front of what came since, for the next flush.
    db::exec(file, "rollback transaction;");
    batch.insert(batch.end(), std::make_move_iterator(s.pending.begin()),
                 std::make_move_iterator(s.pending.end()));
    s.pending = std::move(batch);
    system::print("battle journal: the commit failed; " + std::to_string(s.pending.size()) +
                  " statements stay pending");
    startDelay();
    return false;
}

// Flushes at once instead of waiting for the timer. The timer is cancelled here because
// execAllSql() merely drops the handle.
void execNow() {
    State& s = state();
    if (s.sqlHandler) system::unSchedule(*s.sqlHandler);
    s.sqlHandler.reset();
    if (!s.pending.empty()) execAllSql();
}

size_t pendingCount() { return state().pending.size(); }

// ---- The journal and the status table --------------------------------------------------------

bool battleDbInit() {
    if (!databaseOpen()) return false;
    if (!db::exec(db::fDB(), std::string(createActions) + "\n" + createStatus)) return false;
    // Fills the cache from the table, so that setRunningInfo() compares against what an earlier
    // run stored.
    getRunningInfo();
    return true;
}

void addUserAction(int64_t type, const std::string& param) {
    system::print("addUserAction", type);
    exec("INSERT INTO BattleActionV2(type, param) VALUES (?, ?);", {type, param});
}

void clearUserAction() {
    // Queued inserts go out before the table is dropped; left waiting, they would be written into
    // the new, empty table. Dropping it also restarts the ids at 1.
    execNow();
    if (!databaseOpen()) return;
    db::exec(db::fDB(), std::string("DROP TABLE IF EXISTS BattleActionV2;\n") + createActions);
}

// Reads the table alone, so an action still pending is not among the rows. A closed database or
// failed query gives an empty list, the same as an empty journal.
std::vector<userActionRow> readAllUserAction() {
    std::vector<userActionRow> rows;
    if (!databaseOpen()) return rows;
    const db::QueryResult result =
        db::query(db::fDB(), "SELECT * FROM BattleActionV2 ORDER BY id ASC;");
    if (!result.ok) return rows;
    for (const db::Row& row : result.rows) {
        userActionRow entry;
        const auto text = [&](const char* column) {
            const auto it = row.find(column);
            return it == row.end() ? std::string() : it->second;
        };
        // An id or type that is not a whole number becomes 0, and the row is still returned.
        entry.id = wholeOf(text("id")).value_or(0);
        entry.type = wholeOf(text("type")).value_or(0);
        entry.param = text("param");
        rows.push_back(std::move(entry));
    }
    return rows;
}

std::optional<int64_t> runningInfoCode(const std::string& name) {
    for (const auto& [known, code] : keyNames())
        if (known == name) return code;
    return std::nullopt;
}

void setRunningInfo(const std::string& name, const std::string& value) {
    const std::optional<int64_t> code = runningInfoCode(name);
    if (!code) {
        system::print("setRunningInfo: no status key " + name);
        return;
    }
    State& s = state();
    const auto cached = s.cache.find(name);
    // An unchanged value queues nothing: setting "round" to "3" twice in a row writes one REPLACE.
    if (cached != s.cache.end() && cached->second == value) return;
    s.cache[name] = value;
    exec("REPLACE INTO BattleRunningStatus(key, value) VALUES (?, ?);", {*code, value});
}

// Replaces the cache with the table's content and returns a reference to it, so later changes show
// through. If the table cannot be read, the cache stays as it was.
const runningInfo& getRunningInfo() {
    State& s = state();
    if (!databaseOpen()) return s.cache;
    const db::QueryResult result = db::query(db::fDB(), "SELECT * FROM BattleRunningStatus;");
    if (!result.ok) return s.cache;
    // Rows carry codes and the cache carries names, so rows are gathered by code first; a code
    // without a name in keyNames() is left out.
    std::map<int64_t, std::string> byCode;
    for (const db::Row& row : result.rows) {
        const auto key = row.find("key");
        const auto value = row.find("value");
        if (key == row.end() || value == row.end()) continue;
        if (const std::optional<int64_t> code = wholeOf(key->second)) byCode[*code] = value->second;
    }
    runningInfo record;
    for (const auto& [name, code] : keyNames())
        if (const auto found = byCode.find(code); found != byCode.end())
            record[name] = found->second;
    s.cache = std::move(record);
    return s.cache;
}

void clearRunningInfo() {
    execNow();
    // Without this, setting a key to its old value after the clear would look unchanged and never
    // reach the new table.
    state().cache.clear();
    if (!databaseOpen()) return;
    db::exec(db::fDB(), std::string("DROP TABLE IF EXISTS BattleRunningStatus;\n") + createStatus);
}

// ---- The resume file --------------------------------------------------------------------------

void setResumeOwner(resumeOwner owner) { state().owner = std::move(owner); }
const resumeOwner& installedResumeOwner() { return state().owner; }

std::string jsonFileName() { return platform::engine::writablePath() + "pveTmp.obj"; }

// The two owner values are stored with the battle so that readBattleJson() can tell whether it
// still applies. If enciphering fails, the previous file is left as it was.
bool writeBattleJson(const Json& info, const Json& startAnim, const Json& endAnim,
                     const Json& gold) {
    const resumeOwner& owner = state().owner;
    const Json record{{"scriptsVersion", ownerValue(owner.scriptsVersion)},
                      {"charId", ownerValue(owner.charId)},
                      {"info", info},
                      {"startAnim", startAnim},
                      {"endAnim", endAnim},
                      {"gold", gold}};
    const std::optional<std::string> sealed = platform::host::C_encryptString(record.dump());
    if (!sealed) {
        system::print("writeBattleJson: the resume file cannot be enciphered; not written");
        return false;
    }
    if (!platform::engine::writeFile(jsonFileName(), *sealed)) {
        system::print("writeBattleJson: cannot write " + jsonFileName());
        return false;
    }
    return true;
}

// Returns a record only if it deciphers, parses to an object and matches the current owner. An
// empty file means there is no battle to resume.
std::optional<Json> readBattleJson() {
    const std::string path = jsonFileName();
    const std::optional<std::string> content = platform::engine::readFile(path);
    if (!content) {
        platform::engine::writeFile(path, "");
        return std::nullopt;
    }
    std::string text;
    // Line breaks are not part of the enciphered text and are dropped before deciphering; a file
    // of nothing else counts as empty.
    for (const char c : *content)
        if (c != '\n' && c != '\r') text.push_back(c);
    if (text.empty()) return std::nullopt;
    // Has to come before the deciphering, whose failure empties the file.
    if (platform::host::cipherKey() == nullptr) {
        // A settings fault, not a broken file: the battle may still be resumed once it is mended.
        system::print("readBattleJson: no cipher key is set; the resume file is kept and not read");
        return std::nullopt;
    }
    // For content that will not become usable by trying again: it reports the reason and empties
    // the file, so the next read finds no battle.
    const auto discard = [&](const std::string& why) -> std::optional<Json> {
        system::print("readBattleJson: " + why + "; the resume file is emptied");
        clearBattleJson();
        return std::nullopt;
    };
    const std::optional<std::string> plain = platform::host::C_unEncryptString(text);
    if (!plain) return discard("the resume file does not decipher");
    std::string error;
    const std::optional<Json> record = platform::readJson(*plain, error);
    if (!record || !record->is_object())
        return discard("the resume file does not decode" + (error.empty() ? "" : " (" + error + ")"));
    const resumeOwner& owner = state().owner;
    if (wholeField(*record, "charId") != ownerValue(owner.charId))
        return discard("the resume file is another character's");
    if (wholeField(*record, "scriptsVersion") != ownerValue(owner.scriptsVersion))
        return discard("the resume file is of another bundle build");
    return record;
}

// The file is emptied, not removed; readBattleJson() takes both as no battle.
void clearBattleJson() {
    if (!platform::engine::writeFile(jsonFileName(), ""))
        system::print("clearBattleJson: cannot empty " + jsonFileName());
}

// Pending statements are dropped unwritten, and the installed owner goes too. The timer is
// cancelled first, because its handle is lost with the old state.
void reset() {
    State& s = state();
    if (s.sqlHandler) system::unSchedule(*s.sqlHandler);
    s = State{};
}

TAVO_RESET(reset);

}  // namespace battle::data
