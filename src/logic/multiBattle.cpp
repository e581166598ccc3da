/*
 * Turns the server's JSON for a dungeon table into typed records, writes those records back as
 * JSON, and sends the player's table actions to the current room. A read function fetches its
 * fields through Reader, which supplies fallback values for bad ones, so it must ask ok() before
 * it returns the record. Nested lists are read only after their owner has passed, so a bad entry
 * costs just itself. The senders take the room id from the shared user data and hand over to
 * roomAction.
 */
#include "logic/multiBattle.h"

#include <utility>

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"

namespace logic::multiBattle {
namespace {

namespace core = common::system::core;
using common::template_::wholeNumber;

// Gives a missing key, a JSON null and a record that is no object the same answer, so the readers
// need one test for all three. The result refers into the record or to the static null, so the
// record must outlive it.
const Json& field(const Json& record, const char* key) {
    static const Json none;
    if (!record.is_object()) return none;
    const auto it = record.find(key);
    return it == record.end() ? none : *it;
}

// Reads a record's fields and remembers the first refusal, so a reader prints one line.
struct Reader {
    const Json& record;
    std::string_view what;
    std::string fault;

    // Only the first reason is kept, because reading goes on with fallback values after it. The
    // text holds the key and a fixed reason but not the received value, so a malformed psw is not
    // printed.
    void refuse(const char* key, const std::string& why) {
        if (fault.empty()) fault = std::string(key) + " " + why;
    }
    // A whole number that must be there.
    std::int64_t id(const char* key) {
        const auto value = wholeNumber(field(record, key));
        if (!value) refuse(key, "is not a whole number");
        return value.value_or(0);
    }
    // A whole number that may be missing.
    std::int64_t number(const char* key, std::int64_t fallback) {
        const Json& value = field(record, key);
        // Null or absent takes the fallback silently, while a value of the wrong kind refuses the
        // record even though a fallback exists.
        if (value.is_null()) return fallback;
        const auto whole = wholeNumber(value);
        if (!whole) refuse(key, "is not a whole number");
        return whole.value_or(fallback);
    }
    double time(const char* key, bool required) {
        const Json& value = field(record, key);
        // A JSON number is taken as it is, fraction included; other kinds get a second chance
        // through wholeNumber. When not required, an absent time gives 0, but a wrong kind is
        // still refused.
        if (value.is_number()) return value.get<double>();
        if (const auto whole = wholeNumber(value)) return static_cast<double>(*whole);
        if (required || !value.is_null()) refuse(key, "is not a number");
        return 0;
    }
    bool flag(const char* key) {
        const Json& value = field(record, key);
        if (value.is_boolean()) return value.get<bool>();
        if (value.is_null()) return false;
        if (const auto whole = wholeNumber(value)) return *whole != 0;
        refuse(key, "is not a flag");
        return false;
    }
    std::string text(const char* key) {
        const Json& value = field(record, key);
        if (value.is_string()) return value.get<std::string>();
        if (value.is_number()) return core::numberText(value.get<double>());
        if (!value.is_null()) refuse(key, "is not a text");
        return "";
    }
    // Prints the refusal, if any; true when the record was read whole.
    bool ok(const char* kind) const {
        if (fault.empty()) return true;
        core::print(std::string(what) + ": " + kind + " refused, " + fault);
        return false;
    }
};

// The entries of a list or of a record keyed by position, in order.
std::vector<const Json*> entriesOf(const Json& received) {
    // The pointers refer into the received JSON, which must outlive this list. A value that is
    // neither list nor record gives an empty result without a printed line.
    std::vector<const Json*> out;
    if (received.is_array()) {
        for (const Json& entry : received) {
            if (!entry.is_null()) out.push_back(&entry);
        }
    } else if (received.is_object()) {
        for (const auto& [key, entry] : received.items()) {
            if (!entry.is_null()) out.push_back(&entry);
        }
    }
    return out;
}

std::map<std::int64_t, std::int64_t> countMap(const Json& received, std::string_view what,
                                              const char* key) {
    std::map<std::int64_t, std::int64_t> out;
    if (!received.is_object()) return out;
    for (const auto& [id, count] : received.items()) {
        // JSON object keys are text, so the key is wrapped as a JSON value to pass the same check
        // as the count. A bad pair is dropped alone, and of two keys with the same number the
        // later one wins.
        const auto whole = wholeNumber(Json(id));
        const auto number = wholeNumber(count);
        if (!whole || !number) {
            core::print(std::string(what) + ": " + key + " entry not a pair of numbers, left out");
            continue;
        }
        out[*whole] = *number;
    }
    return out;
}

std::optional<Chest> readChest(const Json& received, std::string_view what) {
    Reader r{received, what, {}};
    // The values go by position, so their order must follow the member order of Chest. Braces
    // evaluate left to right, which makes the reported fault the first bad field in this order.
    Chest chest{r.id("id"), r.number("templateId", 0), r.number("posX", 0), r.number("posY", 0),
                r.flag("isOpen")};
    if (!r.ok("chest")) return std::nullopt;
    return chest;
}

std::optional<Boss> readBoss(const Json& received, std::string_view what) {
    Reader r{received, what, {}};
    Boss boss{r.id("id"), r.number("templateId", 0), r.number("posX", 0), r.number("posY", 0),
              r.flag("isHide"), r.flag("isDead")};
    if (!r.ok("boss")) return std::nullopt;
    return boss;
}

// The current values serve as fallbacks, so a fresh Setting keeps its defaults for absent fields;
// psw differs and becomes empty when absent. The caller must ask ok(), because readRoom goes on
// reading its own fields with the same Reader.
void readSettingInto(Reader& r, Setting& setting) {
    setting.teamType = r.number("teamType", setting.teamType);
    setting.exitType = r.number("exitType", setting.exitType);
    setting.joinType = r.number("joinType", setting.joinType);
    setting.psw = r.text("psw");
    setting.lvLimit = r.number("lvLimit", setting.lvLimit);
}

}  // namespace

std::optional<Buff> readBuff(const Json& received, std::string_view what) {
    Reader r{received, what, {}};
    Buff buff{r.id("templateId"), r.time("endTime", true)};
    if (!r.ok("item")) return std::nullopt;
    return buff;
}

std::optional<Player> readPlayer(const Json& received, std::string_view what) {
    Reader r{received, what, {}};
    Player player;
    player.charId = r.id("charId");
    player.charName = r.text("charName");
    const std::int64_t seat = r.id("seat");
    // The range is tested on the 64-bit value before it is narrowed: 4294967297 cast to a 32-bit
    // int would turn into seat 1. The printed range is fixed text and has to change together with
    // kSeats.
    if (r.fault.empty() && (seat < 1 || seat > kSeats)) r.refuse("seat", "is outside 1-4");
    player.seat = static_cast<int>(seat >= 1 && seat <= kSeats ? seat : 0);
    player.teamId = r.number("teamId", 1);
    player.isReady = r.flag("isReady");
    player.activeExp = r.number("activeExp", 0);
    player.posX = r.number("posX", 0);
    player.posY = r.number("posY", 0);
    player.state = r.number("state", 0);
    if (!r.ok("player")) return std::nullopt;
    for (const Json* entry : entriesOf(field(received, "buffList"))) {
        if (auto buff = readBuff(*entry, what)) player.buffList.push_back(*buff);
    }
    return player;
}

std::optional<Room> readRoom(const Json& received, std::string_view what) {
    if (!received.is_object()) {
        core::print(std::string(what) + ": a room that is not a record, refused");
        return std::nullopt;
    }
    Reader r{received, what, {}};
    Room room;
    room.roomId = r.id("roomId");
    // An absent status stays empty, which differs from a status of 0; one of the wrong kind
    // refuses the whole room.
    if (!field(received, "status").is_null()) room.status = r.id("status");
    room.ownerId = r.number("ownerId", 0);
    room.battleTmpId = r.number("battleTmpId", 0);
    readSettingInto(r, room.setting);
    room.endTime = r.time("endTime", false);
    room.shopExp = r.number("shopExp", 0);
    if (!r.ok("room")) return std::nullopt;

    for (const Json* entry : entriesOf(field(received, "playerList"))) {
        auto player = readPlayer(*entry, what);
        if (!player) continue;
        // The first player to claim a seat keeps it: seats 2, 2, 3 leave the first 2 and the 3.
        if (room.playerList.size() >= kSeats || room.playerList.count(player->seat)) {
            core::print(std::string(what) + ": seat " + std::to_string(player->seat) +
                        " taken or the table full, a player left out");
            continue;
        }
        room.playerList[player->seat] = std::move(*player);
    }
    for (const Json* entry : entriesOf(field(received, "chestList"))) {
        if (auto chest = readChest(*entry, what)) room.chestList.push_back(*chest);
    }
    for (const Json* entry : entriesOf(field(received, "bossList"))) {
        if (auto boss = readBoss(*entry, what)) room.bossList.push_back(*boss);
    }
    room.monsterMap = countMap(field(received, "monsterMap"), what, "monsterMap");
    room.itemMap = countMap(field(received, "itemMap"), what, "itemMap");
    // Messages are copied as raw JSON without a check of their fields, so whoever reads them must
    // allow for missing ones.
    for (const Json* entry : entriesOf(field(received, "messageList"))) {
        room.messageList.push_back(*entry);
    }
    return room;
}

std::optional<Trap> readTrap(const Json& received, std::string_view what) {
    Reader r{received, what, {}};
    Trap trap{r.id("charId"), r.time("endTime", true)};
    if (!r.ok("trap notice")) return std::nullopt;
    return trap;
}

std::optional<Setting> readSetting(const Json& received, std::string_view what) {
    // Without this test a text or list would pass: field() would answer null for each key and the
    // result would be a full set of defaults.
    if (!received.is_object()) {
        core::print(std::string(what) + ": settings that are not a record, refused");
        return std::nullopt;
    }
    Reader r{received, what, {}};
    Setting setting;
    readSettingInto(r, setting);
    if (!r.ok("settings")) return std::nullopt;
    return setting;
}

// The masked form does not survive a round trip: read back through readSetting, the word "set"
// would become the password itself.
Json toJson(const Setting& setting, bool withPassword) {
    return {{"teamType", setting.teamType},
            {"exitType", setting.exitType},
            {"joinType", setting.joinType},
            {"psw", withPassword ? setting.psw : (setting.psw.empty() ? "" : "set")},
            {"lvLimit", setting.lvLimit}};
}

Json toJson(const Player& player) {
    Json buffs = Json::array();
    for (const Buff& buff : player.buffList) {
        buffs.push_back({{"templateId", buff.templateId}, {"endTime", buff.endTime}});
    }
    return {{"charId", player.charId},   {"charName", player.charName}, {"seat", player.seat},
            {"teamId", player.teamId},   {"isReady", player.isReady},
            {"activeExp", player.activeExp}, {"posX", player.posX},     {"posY", player.posY},
            {"state", player.state},     {"buffList", std::move(buffs)}};
}

Json toJson(const Room& room, bool withPassword) {
    // Settings lie flat beside the room's own keys, as readRoom expects them, so a new room key
    // must not share a name with a setting.
    Json out = toJson(room.setting, withPassword);
    out["roomId"] = room.roomId;
    out["status"] = room.status ? Json(*room.status) : Json();
    out["ownerId"] = room.ownerId;
    out["battleTmpId"] = room.battleTmpId;
    Json players = Json::array();
    // The map is sorted by seat, so players come out in seat order. An empty seat leaves no gap;
    // each player's own seat field tells the place.
    for (const auto& [seat, player] : room.playerList) players.push_back(toJson(player));
    out["playerList"] = std::move(players);
    Json chests = Json::array();
    for (const Chest& c : room.chestList) {
        chests.push_back({{"id", c.id}, {"templateId", c.templateId}, {"posX", c.posX},
                          {"posY", c.posY}, {"isOpen", c.isOpen}});
    }
    out["chestList"] = std::move(chests);
    Json bosses = Json::array();
    for (const Boss& b : room.bossList) {
        bosses.push_back({{"id", b.id}, {"templateId", b.templateId}, {"posX", b.posX},
                          {"posY", b.posY}, {"isHide", b.isHide}, {"isDead", b.isDead}});
    }
    out["bossList"] = std::move(bosses);
    Json monsters = Json::object();
    // Ids become text keys, 7 to "7", and countMap turns them back into numbers.
    for (const auto& [id, count] : room.monsterMap) monsters[std::to_string(id)] = count;
    out["monsterMap"] = std::move(monsters);
    Json items = Json::object();
    for (const auto& [id, count] : room.itemMap) items[std::to_string(id)] = count;
    out["itemMap"] = std::move(items);
    out["messageList"] = Json(room.messageList);
    out["endTime"] = room.endTime;
    out["shopExp"] = room.shopExp;
    return out;
}

namespace {

// Looked up anew for each call, so an action goes to the room that is current at that moment. On
// an empty result the senders just return, as the line has been printed here.
std::optional<std::int64_t> currentRoomId(std::string_view what) {
    const auto& room = logic::userdata::data().currentRoom;
    if (!room) {
        core::print(std::string(what) + ": no current room, not sent");
        return std::nullopt;
    }
    return room->id;
}

}  // namespace

void gameAction(const Json& move) {
    if (const auto id = currentRoomId("multiBattle: a table move")) {
        logic::roomAction::gameAction(*id, move);
    }
}

void exitGame() {
    if (const auto id = currentRoomId("multiBattle: leaving the table")) {
        logic::roomAction::send(*id, "exitGame");
    }
}

void enterGame(const Json& tableId, const std::string& psw) {
    if (const auto id = currentRoomId("multiBattle: joining a table")) {
        // The payload is a list holding one object, for example [{"tableId": 7, "psw": ""}];
        // tableId keeps the JSON kind it was given.
        logic::roomAction::send(*id, "enterGame",
                                Json::array({{{"tableId", tableId}, {"psw", psw}}}));
    }
}

}  // namespace logic::multiBattle
