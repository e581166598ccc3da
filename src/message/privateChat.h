// The private-chat cache: the private messages of the logged-in character, kept on the device
// because the server does not keep them for the player. Owns two lists that mirror the tables
// `PrivateChat` (`UserPrivateChat`) and `PrivateChatAche` (`UserPrivateChatAche`) for the owner
// `privateCharId`. The login loads it for the character; the room handlers and the private chat
// screen save to it. Rows of other characters stay in the tables and are never loaded.
//
// Every field is stored, and listed, as text; a number passed in is kept as its decimal text. In
// `PrivateChat` the context is stored as its JSON text and decoded again when read back, so a
// reloaded entry carries the same context value as the live one; in `PrivateChatAche` the context
// is a text stored unchanged.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace message::privateChat {

struct PrivateChatEntry {
    std::optional<std::string> id;  // the table row id: on entries read back and saved
    std::string messageId;          // "0" for a message the player sent
    std::string myCharId;           // the owner, the receiving character
    std::string charId;             // the other character of the conversation
    std::string title;
    std::string charName;
    std::string chatType;
    std::string type;
    std::string time;  // milliseconds since 1970
    Json context;
    std::string isMe;  // "1" sent by the player, "0" received
};

using EntryList = std::vector<PrivateChatEntry>;

EntryList& UserPrivateChat();
EntryList& UserPrivateChatAche();
// The owner of both lists, set by the loads; none before the first.
std::optional<std::int64_t> privateCharId();

// Sets the owner and replaces `UserPrivateChat` by the owner's rows, oldest first. False (list
// unchanged) when the table cannot be read.
bool initPrivate(std::int64_t myCharId);
// Writes the row (owner `privateCharId`, context as its JSON text), then appends the entry with
// the context as given and the new row's id. False, storing nothing, before the first load, when the context cannot be
// written as JSON or when the statement fails.
bool savePrivate(const Json& messageId, const Json& charId, const Json& title, const Json& charName,
                 const Json& chatType, const Json& type, const Json& time, const Json& context,
                 const Json& isMe);
// Deletes the row with that row id; the list keeps its entries until the next load.
bool deletePrivateById(std::int64_t id);
// Appends an entry without touching the table.
void setPrivateChat(const Json& messageId, const Json& charId, const Json& title,
                    const Json& charName, const Json& chatType, const Json& type, const Json& time,
                    const Json& context, const Json& isMe);

// The same for `PrivateChatAche`, whose context is stored as the text it is.
bool initPrivateAche(std::int64_t myCharId);
bool savePrivateAche(const Json& messageId, const Json& charId, const Json& title,
                     const Json& charName, const Json& chatType, const Json& type, const Json& time,
                     const Json& context, const Json& isMe);
void setPrivateChatAche(const Json& messageId, const Json& charId, const Json& title,
                        const Json& charName, const Json& chatType, const Json& type,
                        const Json& time, const Json& context, const Json& isMe);
// Deletes the owner's rows (only those with that other character when one is given), then reloads
// `UserPrivateChatAche` for `privateCharId`.
bool deletePrivateAche(std::int64_t myCharId, const std::optional<Json>& charId = std::nullopt);
// Deletes the rows of the owner named first whose `time` is the given one, then reloads for
// `privateCharId`. Rows of other characters on the device are never touched.
bool deletePrivateAcheByID(std::int64_t charId, const Json& time);

// Empties both lists and forgets the owner (tests).
void reset();

}  // namespace message::privateChat
