#include "message/announceMsg.h"

#include "common/system/core.h"
#include "logic/db.h"

namespace message::announceMsg {
namespace {

namespace core = common::system::core;
namespace db = logic::db;

struct State {
    EntryList messages;
    EntryList messagesAche;
    std::optional<std::int64_t> owner;
};

State& state() {
    static State instance;
    return instance;
}

struct Table {
    const char* name;
    EntryList& (*list)();
};

const Table messageTable{"AnnounceMsg", UserAnnounceMsg};
const Table acheTable{"AnnounceMsgAche", UserAnnounceMsgAche};

// The text a value is stored as; null stays null (the column is left empty).
Json storedText(const Json& value) {
    if (value.is_null() || value.is_string()) return value;
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number()) return core::numberText(value.get<double>());
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string listedText(const Json& value) {
    const Json text = storedText(value);
    return text.is_string() ? text.get<std::string>() : std::string();
}

std::string columnText(const db::Row& row, const char* name) {
    const auto found = row.find(name);
    return found == row.end() ? std::string() : found->second;
}

AnnounceEntry makeEntry(const Json& charId, const Json& name, const Json& type, const Json& time,
                        const Json& cost, const Json& exp, const Json& charmExp,
                        const Json& context) {
    AnnounceEntry entry;
    entry.myCharId = state().owner ? std::to_string(*state().owner) : std::string();
    entry.charId = listedText(charId);
    entry.name = listedText(name);
    entry.type = listedText(type);
    entry.time = listedText(time);
    entry.cost = listedText(cost);
    entry.exp = listedText(exp);
    entry.charmExp = listedText(charmExp);
    entry.context = listedText(context);
    return entry;
}

bool load(const Table& table, std::int64_t owner) {
    state().owner = owner;
    const db::QueryResult read =
        db::query(db::fDB(),
                  std::string("SELECT id, myCharId, charId, name, type, time, cost, exp, "
                              "charmExp, context FROM ") +
                      table.name + " WHERE myCharId = ? ORDER BY id",
                  {std::to_string(owner)});
    if (!read.ok) return false;
    EntryList entries;
    for (const db::Row& row : read.rows) {
        AnnounceEntry entry;
        entry.id = columnText(row, "id");
        entry.myCharId = columnText(row, "myCharId");
        entry.charId = columnText(row, "charId");
        entry.name = columnText(row, "name");
        entry.type = columnText(row, "type");
        entry.time = columnText(row, "time");
        entry.cost = columnText(row, "cost");
        entry.exp = columnText(row, "exp");
        entry.charmExp = columnText(row, "charmExp");
        entry.context = columnText(row, "context");
        entries.push_back(std::move(entry));
    }
    table.list() = std::move(entries);
    return true;
}

bool save(const Table& table, const Json& charId, const Json& name, const Json& type,
          const Json& time, const Json& cost, const Json& exp, const Json& charmExp,
          const Json& context) {
    if (charId.is_null()) return false;  // a line without a sender is not kept
    if (!state().owner) {
        core::print(std::string(table.name) + ": nothing saved before the cache is loaded");
        return false;
    }
    const bool written = db::exec(
        db::fDB(),
        std::string("INSERT INTO ") + table.name +
            " (myCharId, charId, name, type, time, cost, exp, charmExp, context) VALUES (?, ?, "
            "?, ?, ?, ?, ?, ?, ?)",
        {std::to_string(*state().owner), storedText(charId), storedText(name), storedText(type),
         storedText(time), storedText(cost), storedText(exp), storedText(charmExp),
         storedText(context)});
    if (!written) return false;
    table.list().push_back(makeEntry(charId, name, type, time, cost, exp, charmExp, context));
    return true;
}

}  // namespace

EntryList& UserAnnounceMsg() { return state().messages; }
EntryList& UserAnnounceMsgAche() { return state().messagesAche; }
std::optional<std::int64_t> myCharId() { return state().owner; }
void setMyCharId(std::int64_t owner) { state().owner = owner; }

bool initAnnounceMsg(std::int64_t owner) { return load(messageTable, owner); }

bool saveAnnounceMsg(const Json& charId, const Json& name, const Json& type, const Json& time,
                     const Json& cost, const Json& exp, const Json& charmExp, const Json& context) {
    return save(messageTable, charId, name, type, time, cost, exp, charmExp, context);
}

void setAnnounceMessage(const Json& charId, const Json& name, const Json& type, const Json& time,
                        const Json& cost, const Json& exp, const Json& charmExp,
                        const Json& context) {
    UserAnnounceMsg().push_back(makeEntry(charId, name, type, time, cost, exp, charmExp, context));
}

bool initAnnounceMsgAche(std::int64_t owner) { return load(acheTable, owner); }

bool saveAnnounceMsgAche(const Json& charId, const Json& name, const Json& type, const Json& time,
                         const Json& cost, const Json& exp, const Json& charmExp,
                         const Json& context) {
    return save(acheTable, charId, name, type, time, cost, exp, charmExp, context);
}

void saveMessageAche(const Json& charId, const Json& name, const Json& type, const Json& time,
                     const Json& cost, const Json& exp, const Json& charmExp, const Json& context) {
    UserAnnounceMsgAche().push_back(
        makeEntry(charId, name, type, time, cost, exp, charmExp, context));
}

bool deleteAnnounceMsgAche(std::int64_t owner, const std::optional<Json>& charId) {
    const bool deleted =
        charId && !charId->is_null()
            ? db::exec(db::fDB(), "DELETE FROM AnnounceMsgAche WHERE myCharId = ? AND charId = ?",
                       {std::to_string(owner), storedText(*charId)})
            : db::exec(db::fDB(), "DELETE FROM AnnounceMsgAche WHERE myCharId = ?",
                       {std::to_string(owner)});
    if (!deleted) return false;
    return load(acheTable, owner);
}

void reset() { state() = State{}; }

}  // namespace message::announceMsg
