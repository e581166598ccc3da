// The two records that travel with the gift messages: `giftPack`, one unclaimed row of the reward
// mailbox (the player state's `giftList` holds them in the order they arrived), and
// `giftMessage`, one gift a player sent to another. Each is read once, where the server's message
// enters, by a checked reader; the handlers, the mailbox and the listeners of the gift events use
// the typed fields after that. Owns no state; handler/gift reads, scene/giftList shows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace logic::giftRecords {

// The pack kinds.
inline constexpr std::int64_t kRewardPack = 1;      // a row of the reward table (`tid`)
inline constexpr std::int64_t kLoginGold = 2;       // gold of a login reward (`num`)
inline constexpr std::int64_t kBadgeCrystals = 10001;  // `num` crystals of the badge `tid`

struct giftPack {
    std::int64_t id = 0;
    std::int64_t type = 0;
    std::int64_t tid = 0;  // 0 when the server left it out (type 2 does not use it)
    std::int64_t num = 0;  // 0 when left out (type 1 does not use it)
    std::int64_t createTime = 0;  // ms
};

// A record with whole-number `id` and `type` (numbers or texts of numbers); `tid`, `num` and
// `createTime` read as 0 when absent, but one that is there and not a whole number refuses the
// pack. Refused: nothing, with one line printed under `what` (the message).
std::optional<giftPack> readGiftPack(const Json& received, std::string_view what);

struct giftMessage {
    std::int64_t charId = 0;  // the sender
    std::string charName;
    std::int64_t giftId = 0;  // the row of the item table
    std::int64_t num = 0;
    std::optional<std::int64_t> targetCharId;
    std::optional<std::string> paint;
    // The record as it came, with the fields the server adds beyond these (a personal gift's
    // `bePushCharId`, `messageId`, `mType` and `time`); `record()` writes the typed fields over it.
    Json received = Json::object();
};

// A record with whole-number `charId`, `giftId` and `num`; `charName` a text ("" when absent, a
// number kept as its text); `targetCharId` and `paint` when present. Refused as readGiftPack.
std::optional<giftMessage> readGiftMessage(const Json& received, std::string_view what);

// The entry as the events and the overlay carry it: what came, with the typed fields written over.
Json record(const giftMessage& message);

}  // namespace logic::giftRecords
