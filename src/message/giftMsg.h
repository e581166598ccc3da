// The gift cache: gift messages kept on the device per logged-in character. Owns the list
// `UserGiftMsg`, which mirrors the table `GiftMsg` for the owner; the owner id is the one the
// announcement cache holds (`announceMsg::myCharId`), so that both follow the same login. A
// complete store that no other unit calls yet; rows of other characters are never loaded or
// deleted.
//
// Every field is stored and listed as text; a number passed in is kept as its decimal text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace message::giftMsg {

struct GiftEntry {
    std::optional<std::string> id;  // the table row id, only on entries read back
    std::string myCharId;           // the owner
    std::string charId;             // the sender
    std::string num;
    std::string charName;
    std::string giftId;
    std::string time;
};

using EntryList = std::vector<GiftEntry>;

EntryList& UserGiftMsg();

// Sets the shared owner and replaces `UserGiftMsg` by the owner's rows, oldest first.
bool initGiftMsg(std::int64_t owner);
// Without a sender id (null) stores nothing, prints nothing and answers false. Otherwise writes the
// row with the owner, then appends the entry. False, storing nothing, before the first load or when
// the statement fails.
bool saveGiftMsg(const Json& charId, const Json& num, const Json& charName, const Json& giftId,
                 const Json& time);
// Appends an entry without touching the table.
void setGiftMessage(const Json& charId, const Json& num, const Json& charName, const Json& giftId,
                    const Json& time);
// Deletes the owner's rows (only those from that sender when one is given), then reloads for the
// owner.
bool deleteGiftMsg(std::int64_t owner, const std::optional<Json>& charId = std::nullopt);
// Deletes the owner's rows whose `time` is the given one, then reloads for the owner.
bool deleteGiftByTime(std::int64_t owner, const Json& time);

// Empties the list (tests; the owner is reset with the announcement cache).
void reset();

}  // namespace message::giftMsg
