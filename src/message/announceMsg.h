// The announcement cache: world-chat lines kept on the device per logged-in character. Owns the
// lists `UserAnnounceMsg` and `UserAnnounceMsgAche`, which mirror the tables `AnnounceMsg` and
// `AnnounceMsgAche` for the owner, and the owner id `myCharId`, which the gift cache shares. The
// login loads it for the character; rows of other characters stay in the tables.
//
// Every field is stored and listed as text; a number passed in is kept as its decimal text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace message::announceMsg {

struct AnnounceEntry {
    std::optional<std::string> id;  // the table row id, only on entries read back
    std::string myCharId;           // the owner
    std::string charId;             // the sender
    std::string name;
    std::string type;
    std::string time;
    std::string cost;
    std::string exp;
    std::string charmExp;
    std::string context;
};

using EntryList = std::vector<AnnounceEntry>;

EntryList& UserAnnounceMsg();
EntryList& UserAnnounceMsgAche();

// The owner of the announcement and gift caches, set by their loads; none before the first.
std::optional<std::int64_t> myCharId();
void setMyCharId(std::int64_t owner);

// Sets the owner and replaces `UserAnnounceMsg` by the owner's rows, oldest first.
bool initAnnounceMsg(std::int64_t owner);
// Without a sender id (null) stores nothing, prints nothing and answers false. Otherwise writes the
// row with the owner, then appends the entry. False, storing nothing, before the first load or when
// the statement fails.
bool saveAnnounceMsg(const Json& charId, const Json& name, const Json& type, const Json& time,
                     const Json& cost, const Json& exp, const Json& charmExp, const Json& context);
// Appends an entry without touching the table.
void setAnnounceMessage(const Json& charId, const Json& name, const Json& type, const Json& time,
                        const Json& cost, const Json& exp, const Json& charmExp,
                        const Json& context);

// The same for `AnnounceMsgAche` and `UserAnnounceMsgAche`.
bool initAnnounceMsgAche(std::int64_t owner);
bool saveAnnounceMsgAche(const Json& charId, const Json& name, const Json& type, const Json& time,
                         const Json& cost, const Json& exp, const Json& charmExp,
                         const Json& context);
void saveMessageAche(const Json& charId, const Json& name, const Json& type, const Json& time,
                     const Json& cost, const Json& exp, const Json& charmExp, const Json& context);
// Deletes the owner's `AnnounceMsgAche` rows (only those from that sender when one is given), then
// reloads `UserAnnounceMsgAche` for that owner.
bool deleteAnnounceMsgAche(std::int64_t owner, const std::optional<Json>& charId = std::nullopt);

// Empties both lists and forgets the owner (tests).
void reset();

}  // namespace message::announceMsg
