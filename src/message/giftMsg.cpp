/*
 * One list of gift messages is kept beside its table, while the owner is read from and written to
 * the announcement cache. Loading either cache therefore changes the owner under which both save.
 * Saves write the row and then append to the list; deletes change the table and then rebuild the
 * list from it, which also drops entries that were only appended in memory.
 */
#include "message/giftMsg.h"
#include "platform/resets.h"

#include "common/db.h"
#include "message/announceMsg.h"
#include "message/cacheRows.h"

namespace message::giftMsg {
namespace {

namespace db = logic::db;
using cacheRows::columnText;
using cacheRows::listedText;
using cacheRows::storedText;

constexpr const char* giftTable = "GiftMsg";

EntryList& list() {
    static EntryList instance;
    return instance;
}

// Reads the owner at the time of the call; without one, myCharId is "". `id` stays unset because
// no row was read.
GiftEntry makeEntry(const Json& charId, const Json& num, const Json& charName, const Json& giftId,
                    const Json& time) {
    const std::optional<std::int64_t> owner = announceMsg::myCharId();
    GiftEntry entry;
    entry.myCharId = owner ? std::to_string(*owner) : std::string();
    entry.charId = listedText(charId);
    entry.num = listedText(num);
    entry.charName = listedText(charName);
    entry.giftId = listedText(giftId);
    entry.time = listedText(time);
    return entry;
}

}  // namespace

EntryList& UserGiftMsg() { return list(); }

bool initGiftMsg(std::int64_t owner) {
    // Changes the owner for the announcement cache as well, and does so even if the read below
    // fails.
    announceMsg::setMyCharId(owner);
    const std::optional<db::Rows> rows = cacheRows::ownerRows(
        giftTable, "id, myCharId, charId, num, charName, giftId, time", owner);
    if (!rows) return false;
    EntryList entries;
    for (const db::Row& row : *rows) {
        GiftEntry entry;
        entry.id = columnText(row, "id");
        entry.myCharId = columnText(row, "myCharId");
        entry.charId = columnText(row, "charId");
        entry.num = columnText(row, "num");
        entry.charName = columnText(row, "charName");
        entry.giftId = columnText(row, "giftId");
        entry.time = columnText(row, "time");
        entries.push_back(std::move(entry));
    }
    // Reached only after a successful read, so a failure keeps the former entries. An owner
    // without rows gets an empty list.
    list() = std::move(entries);
    return true;
}

bool saveGiftMsg(const Json& charId, const Json& num, const Json& charName, const Json& giftId,
                 const Json& time) {
    if (charId.is_null()) return false;  // a gift without a sender is not kept
    const std::optional<std::int64_t> owner = announceMsg::myCharId();
    // Guards the dereference of `owner` in the insert below.
    if (!cacheRows::ownerLoaded(giftTable, owner)) return false;
    if (!cacheRows::insertRow(giftTable, "myCharId, charId, num, charName, giftId, time",
                              {std::to_string(*owner), storedText(charId), storedText(num),
                               storedText(charName), storedText(giftId), storedText(time)})) {
        return false;
    }
    // Appended only after the insert succeeded, so a refused row does not appear in the list.
    list().push_back(makeEntry(charId, num, charName, giftId, time));
    return true;
}

void setGiftMessage(const Json& charId, const Json& num, const Json& charName, const Json& giftId,
                    const Json& time) {
    // Works without an owner or a sender, and the entry is gone after the next successful load.
    list().push_back(makeEntry(charId, num, charName, giftId, time));
}

bool deleteGiftMsg(std::int64_t owner, const std::optional<Json>& charId) {
    if (!cacheRows::deleteOwnerRows(giftTable, owner, charId)) return false;
    // The reload also makes `owner` the shared one. False here means the rows are already deleted
    // but could not be read back.
    return initGiftMsg(owner);
}

bool deleteGiftByTime(std::int64_t owner, const Json& time) {
    // Several gifts can carry the same time, and all of the owner's rows with it go together.
    if (!cacheRows::deleteOwnerRowsAt(giftTable, owner, time)) return false;
    return initGiftMsg(owner);
}

// The owner is not held here, so it stays set until the announcement cache is reset.
void reset() { list().clear(); }

TAVO_RESET(reset);

}  // namespace message::giftMsg
