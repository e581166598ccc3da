/*
 * Keeps a database table of notification records and the in-memory list in user data in step. A
 * change to the table runs its SQL statement first and touches the list only once that has
 * succeeded, so a failed statement leaves the list as it was. Deletes by a number share one
 * routine, which runs the statement and applies the same condition to the list. Values are
 * compared as numbers, so an id held as text in a listed record still matches its row.
 */
#include "message/pushMessage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/system/core.h"
#include "common/db.h"
#include "logic/userdata.h"

namespace message::pushMessage {
namespace {

namespace core = common::system::core;
namespace db = logic::db;
namespace userdata = logic::userdata;

// A number as the cache stores and matches it: a JSON number, or a text that reads as one (the
// offline delivery decodes records whose ids may arrive as text).
std::optional<Json> numberValue(const Json& value) {
    if (value.is_number()) return value;
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    // Whole numbers are tried first because a double cannot hold every 64-bit id exactly. The text
    // must be used up: "42" gives the integer 42, while "1e3" stops at the "e" and goes on to
    // strtod, which gives 1000.0.
    std::int64_t whole = 0;
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (error == std::errc() && last == text.data() + text.size()) return Json(whole);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The end check refuses trailing characters such as "12a"; the finite check refuses "inf" and
    // "nan", which strtod accepts.
    if (end != text.c_str() + text.size() || !std::isfinite(number)) return std::nullopt;
    return Json(number);
}

// Only the first value is converted, so `number` must already be a JSON number. A value that does
// not read as a number matches nothing.
bool sameNumber(const Json& value, const Json& number) {
    const std::optional<Json> converted = numberValue(value);
    return converted && *converted == number;
}

std::optional<std::int64_t> loggedInCharacter(const char* operation) {
    const std::optional<std::int64_t> id = userdata::data().UserInfo.numberIf("id");
    if (!id) core::print(std::string(operation) + ": no character is logged in");
    return id;
}

// Deletes the logged-in character's rows that the statement picks by one number (bound after the
// owner), then the list's records that `matches` picks by the same number.
bool deleteMatching(const char* operation, const char* what, const Json& value,
                    const char* statement, bool (*matches)(const Json& entry, const Json& number)) {
    const std::optional<std::int64_t> owner = loggedInCharacter(operation);
    if (!owner) return false;
    const std::optional<Json> number = numberValue(value);
    if (!number) {
        core::print(std::string(operation) + ": the " + what + " is not a number");
        return false;
    }
    // The owner is bound first, so each statement passed in must have its owner placeholder before
    // the one for the number.
    if (!db::exec(db::fDB(), statement, {*owner, *number})) return false;
    // `matches` is a plain function pointer and cannot capture, hence the number is handed to it
    // on each call.
    std::erase_if(userdata::data().pushMessageCache, [&](const Json& entry) {
        return entry.is_object() && matches(entry, *number);
    });
    return true;
}

}  // namespace

bool addMessage(Json entry) {
    if (!entry.is_object()) {
        core::print("addMessage: the entry is not a record; not stored");
        return false;
    }
    // Filled before the loop, so that the default passes the check below and is also part of the
    // stored body.
    if (!entry.contains("charId") || entry["charId"].is_null()) entry["charId"] = 0;
    Json numbers = Json::array();
    // The order fixes the indexes used for the INSERT: numbers[0] is `bePushCharId` and numbers[4]
    // is `time`. Change it only together with the column list.
    for (const char* field : {"bePushCharId", "messageId", "charId", "mType", "time"}) {
        const auto found = entry.find(field);
        if (found == entry.end() || found->is_null()) {
            core::print(std::string("addMessage: the entry has no ") + field + "; not stored");
            return false;
        }
        const std::optional<Json> number = numberValue(*found);
        if (!number) {
            core::print(std::string("addMessage: the entry's ") + field +
                        " is not a number; not stored");
            return false;
        }
        numbers.push_back(*number);
    }
    std::string body;
    try {
        body = entry.dump();
    } catch (const Json::exception&) {
        core::print("addMessage: the entry holds text that is not UTF-8; not stored");
        return false;
    }
    if (!db::exec(db::fDB(),
                  "INSERT INTO PushMessageCache (bePushCharId, messageId, charId, mType, time, "
                  "body) VALUES (?, ?, ?, ?, ?, ?)",
                  {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], body})) {
        return false;
    }
    // The list keeps the fields as received, text ids included, which is why deletes convert
    // before comparing. The move comes last because the body is made from the same entry.
    userdata::data().pushMessageCache.push_back(std::move(entry));
    return true;
}

bool readAllMessage(std::optional<std::int64_t> charId) {
    // A character passed in is used as it is, without a login; only the default needs one.
    if (!charId) charId = loggedInCharacter("readAllMessage");
    if (!charId) return false;
    const db::QueryResult read = db::query(
        db::fDB(), "SELECT id, body FROM PushMessageCache WHERE bePushCharId = ? ORDER BY id",
        {*charId});
    if (!read.ok) return false;
    std::vector<Json> entries;
    for (const db::Row& row : read.rows) {
        const auto body = row.find("body");
        // A row without a body becomes a null value and so takes the same skip as a body that is
        // not a record.
        Json entry = body == row.end() ? Json() : platform::readJsonOrDiscarded(body->second);
        if (!entry.is_object()) {
            const auto id = row.find("id");
            core::print("PushMessageCache: skipped row", id == row.end() ? "" : id->second,
                        "whose body is not a JSON record");
            continue;
        }
        entries.push_back(std::move(entry));
    }
    // Replaced only after all rows are read; a failed query returns earlier and leaves the old
    // list in place.
    userdata::data().pushMessageCache = std::move(entries);
    return true;
}

bool deleteMessageByMessageId(const Json& messageId) {
    return deleteMatching("deleteMessageByMessageId", "message id", messageId,
                          "DELETE FROM PushMessageCache WHERE bePushCharId = ? AND messageId = ?",
                          [](const Json& entry, const Json& number) {
                              // Presence is tested first because reading a missing key through a
                              // const Json is undefined.
                              return entry.contains("messageId") &&
                                     sameNumber(entry["messageId"], number);
                          });
}

bool deleteAllMessage() {
    const std::optional<std::int64_t> owner = loggedInCharacter("deleteAllMessage");
    if (!owner) return false;
    if (!db::exec(db::fDB(), "DELETE FROM PushMessageCache WHERE bePushCharId = ?", {*owner})) {
        return false;
    }
    userdata::data().pushMessageCache.clear();
    return true;
}

bool deletePrivateMessageByCharId(const Json& charId) {
    return deleteMatching(
        "deletePrivateMessageByCharId", "character id", charId,
        "DELETE FROM PushMessageCache WHERE bePushCharId = ? AND mType = 2 AND charId = ?",
        [](const Json& entry, const Json& number) {
            // Repeats the statement's condition, kind 2 included; the two must change together or
            // the list and the table would disagree.
            return entry.contains("mType") && entry.contains("charId") &&
                   sameNumber(entry["mType"], Json(2)) && sameNumber(entry["charId"], number);
        });
}

}  // namespace message::pushMessage
