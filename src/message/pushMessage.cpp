#include "message/pushMessage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/system/core.h"
#include "logic/db.h"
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
    std::int64_t whole = 0;
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (error == std::errc() && last == text.data() + text.size()) return Json(whole);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(number)) return std::nullopt;
    return Json(number);
}

bool sameNumber(const Json& value, const Json& number) {
    const std::optional<Json> converted = numberValue(value);
    return converted && *converted == number;
}

std::optional<std::int64_t> loggedInCharacter(const char* operation) {
    const std::optional<std::int64_t> id = userdata::data().UserInfo.numberIf("id");
    if (!id) core::print(std::string(operation) + ": no character is logged in");
    return id;
}

}  // namespace

bool addMessage(Json entry) {
    if (!entry.is_object()) {
        core::print("addMessage: the entry is not a record; not stored");
        return false;
    }
    if (!entry.contains("charId") || entry["charId"].is_null()) entry["charId"] = 0;
    Json numbers = Json::array();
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
    userdata::data().pushMessageCache.push_back(std::move(entry));
    return true;
}

bool readAllMessage(std::optional<std::int64_t> charId) {
    if (!charId) charId = loggedInCharacter("readAllMessage");
    if (!charId) return false;
    const db::QueryResult read = db::query(
        db::fDB(), "SELECT id, body FROM PushMessageCache WHERE bePushCharId = ? ORDER BY id",
        {*charId});
    if (!read.ok) return false;
    std::vector<Json> entries;
    for (const db::Row& row : read.rows) {
        const auto body = row.find("body");
        Json entry = body == row.end() ? Json() : Json::parse(body->second, nullptr, false);
        if (!entry.is_object()) {
            const auto id = row.find("id");
            core::print("PushMessageCache: skipped row", id == row.end() ? "" : id->second,
                        "whose body is not a JSON record");
            continue;
        }
        entries.push_back(std::move(entry));
    }
    userdata::data().pushMessageCache = std::move(entries);
    return true;
}

bool deleteMessageByMessageId(const Json& messageId) {
    const std::optional<std::int64_t> owner = loggedInCharacter("deleteMessageByMessageId");
    if (!owner) return false;
    const std::optional<Json> number = numberValue(messageId);
    if (!number) {
        core::print("deleteMessageByMessageId: the message id is not a number");
        return false;
    }
    if (!db::exec(db::fDB(),
                  "DELETE FROM PushMessageCache WHERE bePushCharId = ? AND messageId = ?",
                  {*owner, *number})) {
        return false;
    }
    std::vector<Json>& list = userdata::data().pushMessageCache;
    std::erase_if(list, [&](const Json& entry) {
        return entry.is_object() && entry.contains("messageId") &&
               sameNumber(entry["messageId"], *number);
    });
    return true;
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
    const std::optional<std::int64_t> owner = loggedInCharacter("deletePrivateMessageByCharId");
    if (!owner) return false;
    const std::optional<Json> number = numberValue(charId);
    if (!number) {
        core::print("deletePrivateMessageByCharId: the character id is not a number");
        return false;
    }
    if (!db::exec(db::fDB(),
                  "DELETE FROM PushMessageCache WHERE bePushCharId = ? AND mType = 2 AND "
                  "charId = ?",
                  {*owner, *number})) {
        return false;
    }
    std::vector<Json>& list = userdata::data().pushMessageCache;
    std::erase_if(list, [&](const Json& entry) {
        return entry.is_object() && entry.contains("mType") && entry.contains("charId") &&
               sameNumber(entry["mType"], Json(2)) && sameNumber(entry["charId"], *number);
    });
    return true;
}

}  // namespace message::pushMessage
