/*
 * Private messages live in two lists, each beside its own table, with one `load` and one `save`
 * steered by a `Table` descriptor. The descriptor decides whether the context goes through JSON
 * text or is kept as plain text. Both lists share one owner, which either load sets and which a
 * save requires. Saved entries get their new row id, so a caller can delete a row right after
 * writing it. Deletes in the second table reload its list for the current owner, while a delete by
 * row id leaves the first list alone.
 */
#include "message/privateChat.h"
#include "platform/resets.h"

#include "common/system/core.h"
#include "common/db.h"
#include "message/cacheRows.h"

namespace message::privateChat {
namespace {

namespace core = common::system::core;
namespace db = logic::db;
using cacheRows::columnText;
using cacheRows::listedText;
using cacheRows::storedText;

// The owner is separate from the one the announcement and gift caches use, so loading those does
// not set it.
struct State {
    EntryList chat;
    EntryList chatAche;
    std::optional<std::int64_t> owner;
};

// Created at the first call, so it does not depend on the order in which static objects of other
// units are built.
State& state() {
    static State instance;
    return instance;
}

// The two tables share their columns; they differ in how the context is kept.
struct Table {
    const char* name;
    // True: the context is written as JSON text and parsed on load, which keeps its type. False:
    // it is written as bare text and stays a string on load.
    bool contextAsJson;
    EntryList& (*list)();
};

const Table chatTable{"PrivateChat", true, UserPrivateChat};
const Table acheTable{"PrivateChatAche", false, UserPrivateChatAche};

// The JSON text of a context; nothing when it holds bytes that are not UTF-8.
std::optional<std::string> contextJson(const Json& context) {
    try {
        // With its default settings `dump` throws on invalid UTF-8. The catch turns that into an
        // empty result, so the save can refuse the message instead of storing altered text.
        return context.dump();
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// Flattens the fields to text except the context, which keeps its JSON value. `id` stays unset;
// `save` fills it in afterwards, and entries appended without a row never get one.
PrivateChatEntry makeEntry(const Json& messageId, const Json& charId, const Json& title,
                           const Json& charName, const Json& chatType, const Json& type,
                           const Json& time, const Json& context, const Json& isMe) {
    PrivateChatEntry entry;
    entry.messageId = listedText(messageId);
    entry.myCharId = state().owner ? std::to_string(*state().owner) : std::string();
    entry.charId = listedText(charId);
    entry.title = listedText(title);
    entry.charName = listedText(charName);
    entry.chatType = listedText(chatType);
    entry.type = listedText(type);
    entry.time = listedText(time);
    entry.context = context;
    entry.isMe = listedText(isMe);
    return entry;
}

bool load(const Table& table, std::int64_t owner) {
    // Takes effect for both lists and before the read, so the owner has changed even when the load
    // returns false.
    state().owner = owner;
    const std::optional<db::Rows> rows = cacheRows::ownerRows(
        table.name,
        "id, messageId, myCharId, charId, title, charName, chatType, type, time, context, isMe",
        owner);
    if (!rows) return false;
    EntryList entries;
    for (const db::Row& row : *rows) {
        PrivateChatEntry entry;
        entry.id = columnText(row, "id");
        entry.messageId = columnText(row, "messageId");
        entry.myCharId = columnText(row, "myCharId");
        entry.charId = columnText(row, "charId");
        entry.title = columnText(row, "title");
        entry.charName = columnText(row, "charName");
        entry.chatType = columnText(row, "chatType");
        entry.type = columnText(row, "type");
        entry.time = columnText(row, "time");
        entry.isMe = columnText(row, "isMe");
        const std::string context = columnText(row, "context");
        if (table.contextAsJson) {
            // A stored text of "hi" with its quotes becomes the string hi, and {"a":1} becomes an
            // object again. Text that does not parse yields a discarded value, which is tested
            // next and must not stay in the entry.
            entry.context = platform::readJsonOrDiscarded(context);
            if (entry.context.is_discarded()) {
                // Keep the message readable rather than lose it.
                core::print(std::string(table.name) + ": row", *entry.id,
                            "holds a context that is not JSON; it is shown as stored");
                entry.context = context;
            }
        } else {
            entry.context = context;
        }
        entries.push_back(std::move(entry));
    }
    // Replaces the list in one step after the rows are converted. Entries that were only appended
    // in memory are lost here.
    table.list() = std::move(entries);
    return true;
}

// A null sender is accepted here, unlike in the announcement and gift caches. The checks and the
// context conversion come before the insert, so a refusal leaves both table and list untouched.
bool save(const Table& table, const Json& messageId, const Json& charId, const Json& title,
          const Json& charName, const Json& chatType, const Json& type, const Json& time,
          const Json& context, const Json& isMe) {
    if (!cacheRows::ownerLoaded(table.name, state().owner)) return false;
    Json storedContext;
    if (table.contextAsJson) {
        const std::optional<std::string> text = contextJson(context);
        if (!text) {
            core::print(std::string(table.name) + ": the context is not valid UTF-8; not saved");
            return false;
        }
        // The JSON text is itself held as a string value. The string hi is stored with its quotes,
        // and a null context as the four letters null, so both parse back to what they were.
        storedContext = *text;
    } else {
        // The string hi is stored as hi, without quotes, since the load of this table does not
        // parse it. A null context leaves the column empty.
        storedContext = storedText(context);
    }
    const bool written = cacheRows::insertRow(
        table.name,
        "messageId, myCharId, charId, title, charName, chatType, type, time, context, isMe",
        {storedText(messageId), std::to_string(*state().owner), storedText(charId),
         storedText(title), storedText(charName), storedText(chatType), storedText(type),
         storedText(time), storedContext, storedText(isMe)});
    // Has to return before the id lookup, which would otherwise report the row of an earlier
    // insert.
    if (!written) return false;
    PrivateChatEntry entry =
        makeEntry(messageId, charId, title, charName, chatType, type, time, context, isMe);
    // The row's id, so that the writer can delete the row again (a line the server refused).
    const db::QueryResult last = db::query(db::fDB(), "SELECT last_insert_rowid() AS id");
    // The id is that of the latest insert on this connection, so no other insert may come between
    // the write and this query. If the lookup fails, the entry is still listed without an id and
    // the save still counts as done.
    if (last.ok && !last.rows.empty()) entry.id = columnText(last.rows.front(), "id");
    table.list().push_back(std::move(entry));
    return true;
}

// After a delete the second list mirrors the table again for the current owner.
bool reloadAche() {
    // Without an owner there is nothing to mirror, so an empty list is the right state and counts
    // as success.
    if (!state().owner) {
        UserPrivateChatAche().clear();
        return true;
    }
    // Uses the current owner, not the one whose rows were deleted. With owner 7 loaded, deleting
    // rows of 9 leaves 7 as owner and lists 7's rows again.
    return load(acheTable, *state().owner);
}

}  // namespace

EntryList& UserPrivateChat() { return state().chat; }
EntryList& UserPrivateChatAche() { return state().chatAche; }
std::optional<std::int64_t> privateCharId() { return state().owner; }

bool initPrivate(std::int64_t myCharId) { return load(chatTable, myCharId); }

bool savePrivate(const Json& messageId, const Json& charId, const Json& title, const Json& charName,
                 const Json& chatType, const Json& type, const Json& time, const Json& context,
                 const Json& isMe) {
    return save(chatTable, messageId, charId, title, charName, chatType, type, time, context, isMe);
}

bool deletePrivateById(std::int64_t id) {
    // Matches on the row id alone, without the owner, so the id has to come from an entry of this
    // table and not of `PrivateChatAche`.
    return db::exec(db::fDB(), "DELETE FROM PrivateChat WHERE id = ?", {id});
}

void setPrivateChat(const Json& messageId, const Json& charId, const Json& title,
                    const Json& charName, const Json& chatType, const Json& type, const Json& time,
                    const Json& context, const Json& isMe) {
    // Needs no owner. The entry has no row id, so it cannot be passed on to `deletePrivateById`.
    UserPrivateChat().push_back(
        makeEntry(messageId, charId, title, charName, chatType, type, time, context, isMe));
}

bool initPrivateAche(std::int64_t myCharId) { return load(acheTable, myCharId); }

bool savePrivateAche(const Json& messageId, const Json& charId, const Json& title,
                     const Json& charName, const Json& chatType, const Json& type, const Json& time,
                     const Json& context, const Json& isMe) {
    return save(acheTable, messageId, charId, title, charName, chatType, type, time, context, isMe);
}

void setPrivateChatAche(const Json& messageId, const Json& charId, const Json& title,
                        const Json& charName, const Json& chatType, const Json& type,
                        const Json& time, const Json& context, const Json& isMe) {
    UserPrivateChatAche().push_back(
        makeEntry(messageId, charId, title, charName, chatType, type, time, context, isMe));
}

bool deletePrivateAche(std::int64_t myCharId, const std::optional<Json>& charId) {
    // A missing or null `charId` removes all rows of `myCharId`; otherwise only the conversation
    // with that character goes. A failed delete skips the reload and keeps the list.
    if (!cacheRows::deleteOwnerRows(acheTable.name, myCharId, charId)) return false;
    return reloadAche();
}

bool deletePrivateAcheByID(std::int64_t charId, const Json& time) {
    // The first parameter is matched against the owner column, despite its name. Only the time
    // narrows it further, so messages from different characters at the same time go together.
    if (!cacheRows::deleteOwnerRowsAt(acheTable.name, charId, time)) return false;
    return reloadAche();
}

// Assigning a fresh state drops both lists and the owner together, so saves are refused until the
// next load.
void reset() { state() = State{}; }

TAVO_RESET(reset);

}  // namespace message::privateChat
