/*
 * Checks gift data once on entry and turns it into typed structs, and writes a gift message back
 * to JSON. Both readers first make sure the value is an object, then fetch the required fields,
 * then the optional ones, and stop at the first bad field, so a refusal prints a single line.
 * record() goes the other way, starting from the JSON that the message reader kept.
 */
#include "logic/giftRecords.h"

#include "common/system/core.h"
#include "common/template/templateRow.h"

namespace logic::giftRecords {
namespace {

namespace core = common::system::core;
using common::template_::wholeNumber;

// A whole field that must be there.
std::optional<std::int64_t> needed(const Json& record, const char* key, std::string_view what) {
    const auto found = record.find(key);
    const std::optional<std::int64_t> value =
        found == record.end() ? std::nullopt : wholeNumber(*found);
    if (!value) core::print(std::string(what) + ":", "dropped, its", key, "is not a whole number");
    return value;
}

// A whole field that may be missing (0 then); false when it is there and not whole.
bool optionalWhole(const Json& record, const char* key, std::int64_t& into,
                   std::string_view what) {
    // Missing and null both leave `into` untouched, so the caller's initial value stands; the
    // packs count on this for their zeros.
    const auto found = record.find(key);
    if (found == record.end() || found->is_null()) return true;
    const std::optional<std::int64_t> value = wholeNumber(*found);
    if (!value) {
        core::print(std::string(what) + ":", "dropped, its", key, "is not a whole number");
        return false;
    }
    into = *value;
    return true;
}

bool isRecord(const Json& received, std::string_view what) {
    if (received.is_object()) return true;
    core::print(std::string(what) + ":", "dropped, not a record:", received.type_name());
    return false;
}

}  // namespace

std::optional<giftPack> readGiftPack(const Json& received, std::string_view what) {
    if (!isRecord(received, what)) return std::nullopt;
    const auto id = needed(received, "id", what);
    if (!id) return std::nullopt;
    const auto type = needed(received, "type", what);
    if (!type) return std::nullopt;
    giftPack pack;
    pack.id = *id;
    pack.type = *type;
    // The || stops at the first field that fails. A record with only id 5, type 2 and num 100
    // passes, with tid and createTime left at 0.
    if (!optionalWhole(received, "tid", pack.tid, what) ||
        !optionalWhole(received, "num", pack.num, what) ||
        !optionalWhole(received, "createTime", pack.createTime, what))
        return std::nullopt;
    return pack;
}

std::optional<giftMessage> readGiftMessage(const Json& received, std::string_view what) {
    if (!isRecord(received, what)) return std::nullopt;
    const auto charId = needed(received, "charId", what);
    if (!charId) return std::nullopt;
    const auto giftId = needed(received, "giftId", what);
    if (!giftId) return std::nullopt;
    const auto num = needed(received, "num", what);
    if (!num) return std::nullopt;
    giftMessage message;
    message.charId = *charId;
    message.giftId = *giftId;
    message.num = *num;
    message.received = received;
    const Json name = received.value("charName", Json(""));
    // A name that is neither text nor null is kept as its JSON text, so the number 12 becomes "12"
    // and the message is not refused.
    message.charName = name.is_string() ? name.get<std::string>() : name.is_null() ? "" : name.dump();
    std::int64_t target = 0;
    // Tested here although optionalWhole accepts a missing field too: it would return true with
    // target still 0, and the message would then claim a target of 0 where none was sent.
    if (received.contains("targetCharId") && !received["targetCharId"].is_null()) {
        if (!optionalWhole(received, "targetCharId", target, what)) return std::nullopt;
        message.targetCharId = target;
    }
    const auto paint = received.find("paint");
    // A paint that is not text is passed over without refusing the message.
    if (paint != received.end() && paint->is_string()) message.paint = paint->get<std::string>();
    return message;
}

Json record(const giftMessage& message) {
    // Fields without a typed counterpart pass through unchanged, while a num that came as the text
    // "3" goes out as the number 3. A message whose received is not an object starts from an empty
    // one.
    Json out = message.received.is_object() ? message.received : Json::object();
    out["charId"] = message.charId;
    out["charName"] = message.charName;
    out["giftId"] = message.giftId;
    out["num"] = message.num;
    // Written only when set, so an unset field keeps whatever the received record held under that
    // key, or stays absent.
    if (message.targetCharId) out["targetCharId"] = *message.targetCharId;
    if (message.paint) out["paint"] = *message.paint;
    return out;
}

}  // namespace logic::giftRecords
