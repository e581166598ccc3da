// The team dungeon's shared records and its one sender. The records are the table as the server
// sends it (the room record with its seated players, chests, bosses and bought items), the settings
// of a table and the trap notice; each is read once here, by one checked reader, and the lobby and
// the map scene hold the result. The sender carries every move inside a table as the room's
// "onGameAction" operation of the current room, so no dungeon screen writes the call itself.
//
// Owns no state. The handlers of the dungeon and every dungeon screen use it.
//
// A table's password stands in the records for the screens alone: it is never printed, and the
// writer leaves it out unless asked for it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace logic::multiBattle {

inline constexpr int kSeats = 4;

// The settings of one table, with the creation wizard's defaults.
struct Setting {
    std::int64_t teamType = 1;
    std::int64_t exitType = 1;  // 2: leaving during the run is disabled
    std::int64_t joinType = 2;
    std::string psw;             // "" for none; never printed
    std::int64_t lvLimit = 0;    // 0: no limit
    bool operator==(const Setting&) const = default;
};

// One bought dungeon item; an endTime of -1 marks an item without lasting effect.
struct Buff {
    std::int64_t templateId = 0;
    double endTime = 0;  // server clock, ms
    bool operator==(const Buff&) const = default;
};

struct Player {
    std::int64_t charId = 0;
    std::string charName;
    int seat = 0;  // 1..kSeats
    std::int64_t teamId = 1;
    bool isReady = false;
    std::int64_t activeExp = 0;
    std::int64_t posX = 0;  // 0 or less: not on the map
    std::int64_t posY = 0;
    std::int64_t state = 0;
    std::vector<Buff> buffList;
    bool operator==(const Player&) const = default;
};

struct Chest {
    std::int64_t id = 0;
    std::int64_t templateId = 0;
    std::int64_t posX = 0;
    std::int64_t posY = 0;
    bool isOpen = false;
    bool operator==(const Chest&) const = default;
};

struct Boss {
    std::int64_t id = 0;
    std::int64_t templateId = 0;
    std::int64_t posX = 0;
    std::int64_t posY = 0;
    bool isHide = true;
    bool isDead = false;
    bool operator==(const Boss&) const = default;
};

struct Room {
    std::int64_t roomId = 0;
    std::optional<std::int64_t> status;  // none: a new table its owner still sets up
    std::int64_t ownerId = 0;
    std::int64_t battleTmpId = 0;
    Setting setting;
    std::map<int, Player> playerList;  // by seat; an empty seat has no entry
    std::vector<Chest> chestList;
    std::vector<Boss> bossList;
    std::map<std::int64_t, std::int64_t> monsterMap;
    std::map<std::int64_t, std::int64_t> itemMap;
    std::vector<Json> messageList;  // {charId, charName, content}, oldest first
    double endTime = 0;             // server clock, ms
    std::int64_t shopExp = 0;
    bool operator==(const Room&) const = default;
};

struct Trap {
    std::int64_t charId = 0;
    double endTime = 0;  // server clock, ms
};

// The readers. `what` names the message in the printed line of a refusal. A record whose own id
// is not a whole number, or a player whose seat is outside 1..kSeats, is refused (printed,
// nothing); inside a room a refused player, chest or boss is left out (printed) and the rest kept,
// and more than kSeats players keep the first kSeats.
std::optional<Room> readRoom(const Json& received, std::string_view what);
std::optional<Player> readPlayer(const Json& received, std::string_view what);
std::optional<Buff> readBuff(const Json& received, std::string_view what);
std::optional<Trap> readTrap(const Json& received, std::string_view what);
// Missing fields keep the defaults; a field of the wrong kind is refused.
std::optional<Setting> readSetting(const Json& received, std::string_view what);

// The record in the server's form (for the screens' records and the tests). The password only
// with withPassword; otherwise `psw` says "" or "set".
Json toJson(const Room& room, bool withPassword = false);
Json toJson(const Player& player);
Json toJson(const Setting& setting, bool withPassword = false);

// The sender. A move inside the table: "onGameAction" with the JSON text of [move] for the
// current room; with no current room it is printed and nothing is sent.
void gameAction(const Json& move);
// Leaving the table: "exitGame" with "{}".
void exitGame();
// Joining a table of the current room: "enterGame" with [{tableId, psw}].
void enterGame(const Json& tableId, const std::string& psw);

}  // namespace logic::multiBattle
