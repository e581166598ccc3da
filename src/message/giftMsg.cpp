#include "message/giftMsg.h"

#include "common/system/core.h"
#include "logic/db.h"
#include "message/announceMsg.h"

namespace message::giftMsg {
namespace {

namespace core = common::system::core;
namespace db = logic::db;

EntryList& list() {
    static EntryList instance;
    return instance;
}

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
    announceMsg::setMyCharId(owner);
    const db::QueryResult read = db::query(
        db::fDB(),
        "SELECT id, myCharId, charId, num, charName, giftId, time FROM GiftMsg WHERE myCharId = ? "
        "ORDER BY id",
        {std::to_string(owner)});
    if (!read.ok) return false;
    EntryList entries;
    for (const db::Row& row : read.rows) {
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
    list() = std::move(entries);
    return true;
}

bool saveGiftMsg(const Json& charId, const Json& num, const Json& charName, const Json& giftId,
                 const Json& time) {
    if (charId.is_null()) return false;  // a gift without a sender is not kept
    const std::optional<std::int64_t> owner = announceMsg::myCharId();
    if (!owner) {
        core::print("GiftMsg: nothing saved before the cache is loaded");
        return false;
    }
    if (!db::exec(db::fDB(),
                  "INSERT INTO GiftMsg (myCharId, charId, num, charName, giftId, time) VALUES (?, "
                  "?, ?, ?, ?, ?)",
                  {std::to_string(*owner), storedText(charId), storedText(num),
                   storedText(charName), storedText(giftId), storedText(time)})) {
        return false;
    }
    list().push_back(makeEntry(charId, num, charName, giftId, time));
    return true;
}

void setGiftMessage(const Json& charId, const Json& num, const Json& charName, const Json& giftId,
                    const Json& time) {
    list().push_back(makeEntry(charId, num, charName, giftId, time));
}

bool deleteGiftMsg(std::int64_t owner, const std::optional<Json>& charId) {
    const bool deleted =
        charId && !charId->is_null()
            ? db::exec(db::fDB(), "DELETE FROM GiftMsg WHERE myCharId = ? AND charId = ?",
                       {std::to_string(owner), storedText(*charId)})
            : db::exec(db::fDB(), "DELETE FROM GiftMsg WHERE myCharId = ?",
                       {std::to_string(owner)});
    if (!deleted) return false;
    return initGiftMsg(owner);
}

bool deleteGiftByTime(std::int64_t owner, const Json& time) {
    if (!db::exec(db::fDB(), "DELETE FROM GiftMsg WHERE myCharId = ? AND time = ?",
                  {std::to_string(owner), storedText(time)})) {
        return false;
    }
    return initGiftMsg(owner);
}

void reset() { list().clear(); }

}  // namespace message::giftMsg
