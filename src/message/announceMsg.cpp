/*
 * Two in-memory announcement lists are kept beside two database tables, and both pairs run through
 * one `load` and one `save` that take a `Table` descriptor. A load sets the shared owner and swaps
 * in that owner's rows; a save writes the row first and appends to the list only once the write
 * succeeded. The append-only functions skip the table, so their entries last until the next
 * successful load of that list. An owner has to be set before a save, because it is written into
 * the row.
 */
#include "message/announceMsg.h"
#include "platform/resets.h"

#include "common/db.h"
#include "message/cacheRows.h"

namespace message::announceMsg {
namespace {

namespace db = logic::db;
using cacheRows::columnText;
using cacheRows::listedText;
using cacheRows::storedText;

struct State {
    EntryList messages;
    EntryList messagesAche;
    std::optional<std::int64_t> owner;
};

// Built on first use, so a call made while other static objects are still being constructed finds
// it ready.
State& state() {
    static State instance;
    return instance;
}

// Ties a table name to the list that mirrors it. The list is reached through a function, so
// defining the two constants below does not touch the state.
struct Table {
    const char* name;
    EntryList& (*list)();
};

const Table messageTable{"AnnounceMsg", UserAnnounceMsg};
const Table acheTable{"AnnounceMsgAche", UserAnnounceMsgAche};

// Builds the in-memory form of a line that did not come from the table, so `id` stays unset. With
// owner 7, a charId of 42 and a null name give myCharId "7", charId "42" and name "". Without an
// owner, myCharId is "".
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
    // Set before the read, so the new owner holds even when the read fails and the list keeps its
    // former entries.
    state().owner = owner;
    const std::optional<db::Rows> rows = cacheRows::ownerRows(
        table.name, "id, myCharId, charId, name, type, time, cost, exp, charmExp, context", owner);
    if (!rows) return false;
    EntryList entries;
    for (const db::Row& row : *rows) {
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
    // The rows are gathered in a local list and moved in at the end, so a failed read leaves the
    // old list whole. References to single entries do not survive this step.
    table.list() = std::move(entries);
    return true;
}

bool save(const Table& table, const Json& charId, const Json& name, const Json& type,
          const Json& time, const Json& cost, const Json& exp, const Json& charmExp,
          const Json& context) {
    if (charId.is_null()) return false;  // a line without a sender is not kept
    // Has to come before the insert, which dereferences the owner.
    if (!cacheRows::ownerLoaded(table.name, state().owner)) return false;
    const bool written = cacheRows::insertRow(
        table.name, "myCharId, charId, name, type, time, cost, exp, charmExp, context",
        {std::to_string(*state().owner), storedText(charId), storedText(name), storedText(type),
         storedText(time), storedText(cost), storedText(exp), storedText(charmExp),
         storedText(context)});
    if (!written) return false;
    // The entry carries no row id; the next load supplies it.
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
    // Needs no owner and no sender, unlike the save.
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
    // False can also mean that the rows were deleted but the reload failed. The reload makes the
    // owner passed in the current one, for later saves too.
    if (!cacheRows::deleteOwnerRows(acheTable.name, owner, charId)) return false;
    return load(acheTable, owner);
}

// Clears the memory only; the rows stay in the tables.
void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace message::announceMsg
