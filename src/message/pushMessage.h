// The message-center cache: every notification record (`pushMessageEntry`) addressed to a player
// on this device, kept in `PushMessageCache` per receiving character and listed for the logged-in
// one in `userdata.pushMessageCache`. Owns no state of its own. The follow, gift, recruitment,
// room and system handlers add entries; the login and the message center reload the list; the
// message center deletes.
//
// An entry is the server's record as received and is stored whole as its JSON text; the five
// fields the cache matches on (`bePushCharId`, `messageId`, `charId`, `mType`, `time`) are stored
// beside it as numbers. Deletes reach only the logged-in character's rows.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/json.h"

namespace message::pushMessage {

// Fills a missing `charId` with 0, writes the row, then appends the entry to the list. Refused,
// with a printed reason and nothing stored, when the entry is not a record, lacks
// `bePushCharId`, `messageId`, `mType` or `time`, holds one of the five that is not a number, or
// cannot be written as JSON. False when refused or when the statement fails.
bool addMessage(Json entry);

// Replaces the list by the stored entries of the character (the logged-in one by default),
// oldest first. A row whose body is not a JSON record is skipped with a printed line.
bool readAllMessage(std::optional<std::int64_t> charId = std::nullopt);

// Deletes the logged-in character's rows with that message id and the list's entries with it.
bool deleteMessageByMessageId(const Json& messageId);

// Deletes every row of the logged-in character and empties the list.
bool deleteAllMessage();

// Deletes the logged-in character's private-message entries (kind 2) from that character, from the
// table and the list; every other entry stays.
bool deletePrivateMessageByCharId(const Json& charId);

}  // namespace message::pushMessage
