/*
 * Answers the client's room calls from one state in memory: room lists, entering and leaving, chat
 * lines and dungeon tables. serve registers the handlers on the game server; each locks the state
 * for its whole run, as do the methods with which a test lets other players arrive, speak or take
 * a seat. Those methods change the state as well, but return their envelopes instead of sending
 * them. roomAction does most of the work: it finds the room, then tries entry, the tables and the
 * chat in turn, and an empty list means no answer.
 */
#include "support/room_book.h"

#include <algorithm>
#include <map>
#include <ctime>
#include <mutex>
#include <utility>

#include "support/account_book_state.h"

namespace support {

// Handlers hold this by shared pointer, so it lives on while one of them does, even after the book
// is gone. The helpers that take a State or a Room do not lock: the mutex is not recursive, and
// their callers already hold it.
struct RoomBook::State {
    mutable std::mutex mutex;
    std::vector<Room> rooms;
    // Set by each successful join or reJoin, whichever player's handler ran it, and read by
    // reJoin. Leaving a room does not clear it.
    std::optional<std::int64_t> lastEntered;
    std::int64_t clock = 1'000;  // line times (ms), rising with each line
    std::map<std::int64_t, Json> created;  // by room id: the dungeon table the player created
    // 0 turns paging off: the whole list comes back whatever page is asked for.
    std::size_t pageSize = 0;

    // The pointer leads into the vector, so use it only while the lock is held: a later addRoom
    // may move the rooms. With duplicate ids the first room wins.
    Room* find(std::int64_t id) {
        const auto found =
            std::find_if(rooms.begin(), rooms.end(), [id](const Room& r) { return r.id == id; });
        return found == rooms.end() ? nullptr : &*found;
    }
    Json line(const Member& from, const Json& type, const Json& context, const Json& context2) {
        // The clock is raised before it is stored, so the first line carries 1010 and the second
        // 1020.
        return Json{{"type", type},         {"charId", from.charId}, {"charName", from.charName},
                    {"context", context},   {"context2", context2},  {"time", clock += 10},
                    {"vipExp", 0}};
    }
};

namespace {

using book::envelope;
using book::parametersOf;

// The parameters are positional. The member count in third place includes the entering player,
// because roomAction adds him before calling this.
Json entryOf(const RoomBook::Room& room) {
    // The recent lines travel newest first, each as its JSON text.
    Json lines = Json::array();
    for (auto it = room.lines.rbegin(); it != room.lines.rend(); ++it) lines.push_back(it->dump());
    return envelope("onEnterRoomSucceed",
                    Json::array({room.id, room.name, room.members.size(), room.onlineMax,
                                 room.exp, Json::array(), lines, Json::array(), "", 0,
                                 room.title, 0, nullptr, room.guards}));
}

}  // namespace

RoomBook::RoomBook() : state_(std::make_shared<State>()) {}

void RoomBook::addRoom(Room room) {
    std::lock_guard lock(state_->mutex);
    state_->rooms.push_back(std::move(room));
}

void RoomBook::pageSize(std::size_t n) {
    std::lock_guard lock(state_->mutex);
    state_->pageSize = n;
}

// Returns a copy taken under the lock, so a test can read it while handlers go on changing the
// room.
std::optional<RoomBook::Room> RoomBook::room(std::int64_t id) const {
    std::lock_guard lock(state_->mutex);
    const Room* found = state_->find(id);
    return found ? std::optional<Room>(*found) : std::nullopt;
}

namespace {

// The dungeon table the player creates: the record with him as its owner at seat 1, and its start
// (status 1, every player on the map's first row, thirty minutes to go).
std::optional<std::vector<Json>> createdTableAnswer(RoomBook::State& rooms, RoomBook::Room& room,
                                                    const std::string& sub, const Json& args,
                                                    const RoomBook::Member& player) {
    // The record the client sent is kept as it is apart from the four keys set below. There is one
    // created table per room, so a second createGame replaces the first.
    if (sub == "createGame" && args.is_array() && args.size() == 2 && args[1].is_object()) {
        Json record = args[1];
        record["roomId"] = room.id;
        record["status"] = 0;
        record["ownerId"] = player.charId;
        record["playerList"] = Json::array({{{"charId", player.charId}, {"charName", player.charName},
                                             {"seat", 1}, {"teamId", 1}, {"isReady", false}}});
        rooms.created[room.id] = record;
        return std::vector<Json>{envelope("onCreateMultiBattleSucceed", Json::array({record}))};
    }
    const auto table = rooms.created.find(room.id);
    if (sub != "onGameAction" || table == rooms.created.end() || !args.is_array() || args.empty() ||
        !args[0].is_object() || args[0].value("action", "") != "startGame")
        return std::nullopt;
    // A copy: the stored record stays at status 0, and startGame can be answered again from it.
    // Players added by joinsCreatedTable are already in its list; three of them get posX 1, 2 and
    // 3, all with posY 1.
    Json record = table->second;
    record["status"] = 1;
    record["endTime"] = (static_cast<double>(std::time(nullptr)) + 30 * 60) * 1000;
    std::int64_t x = 1;
    for (Json& seated : record["playerList"]) {
        seated["posX"] = x++;
        seated["posY"] = 1;
    }
    return std::vector<Json>{envelope("onStartMultiBattle", Json::array({record}))};
}

// The room's tables: the game list, and joining a dungeon table (its password checked, the
// player seated at the first free seat of the table's record). Nothing for the other operations.
std::optional<std::vector<Json>> tableAnswer(RoomBook::Room& room, const std::string& sub,
                                             const Json& args, const RoomBook::Member& player) {
    // Lists only the tables the room was given. One made by createGame is kept in created, so it
    // neither shows up here nor can be found by enterGame.
    if (sub == "getGameList") return std::vector<Json>{envelope("onGetGameList", Json::array({room.tables}))};
    if (sub != "enterGame") return std::nullopt;
    // Without a usable argument this is null, no table matches, and the answer is the failure
    // after the loop.
    const Json asked = args.is_array() && !args.empty() ? args[0] : Json();
    for (Json& table : room.tables) {
        if (table.value("gameType", 0) != 2 || !asked.is_object() ||
            table.value("tableId", Json()) != asked.value("tableId", Json()))
            continue;
        // A missing password counts as empty on both sides, so a table without one admits a
        // request that leaves it out.
        if (table.value("psw", std::string()) != asked.value("psw", std::string()))
            return std::vector<Json>{envelope("onEnterMultiBattleRoomFailed", Json::array({"密码错误"}))};
        Json players = Json::array();
        int seat = 1;
        const Json seated = table.value("userMap", Json::object());
        // Seats are numbered afresh from 1 in the order userMap lists its entries; with two
        // seated, the newcomer gets seat 3. The keys must be character ids in decimal, since stoll
        // throws on text that is no number.
        for (const auto& [charId, entry] : seated.items()) {
            players.push_back({{"charId", std::stoll(charId)}, {"seat", seat++}});
        }
        players.push_back({{"charId", player.charId}, {"charName", player.charName}, {"seat", seat}});
        // table refers into the room, so the player stays seated for later calls.
        table["userMap"][std::to_string(player.charId)] = {{"charId", player.charId}};
        // The first in the list is the owner, which at an empty table is the joining player
        // himself.
        Json record = {{"roomId", room.id}, {"status", 0}, {"ownerId", players[0]["charId"]},
                       {"battleTmpId", table.value("battleTmpId", 1)}, {"teamType", 1},
                       {"exitType", 1}, {"joinType", 2}, {"psw", table.value("psw", "")},
                       {"lvLimit", 0}, {"playerList", players}};
        return std::vector<Json>{envelope("onEnterMultiBattleRoomSucceed", Json::array({record}))};
    }
    return std::vector<Json>{envelope("onEnterMultiBattleRoomFailed", Json::array({"桌子不存在"}))};
}

}  // namespace

// player is the character in whose name this server's roomAction calls are carried out. For
// another character, roomAction gives a separate handler over the same rooms.
void RoomBook::serve(GameServerStandIn& game, Member player) {
    const std::shared_ptr<State> rooms = state_;
    game.answerWith("getRoomList", [rooms](const Json& message) -> std::vector<Json> {
        std::lock_guard lock(rooms->mutex);
        const Json params = parametersOf(message);
        const std::int64_t page =
            params.size() > 1 && params[1].is_number_integer() ? params[1].get<std::int64_t>() : 1;
        const std::size_t size = rooms->pageSize;
        // Pages count from 1, and lower numbers read as the first. With a size of 2, page 2 covers
        // the indexes 2 and 3; a page past the end gives an empty list.
        const std::size_t first = size == 0 ? 0 : static_cast<std::size_t>(std::max<std::int64_t>(page - 1, 0)) * size;
        Json rows = Json::array();
        for (std::size_t i = first; i < rooms->rooms.size() && (size == 0 || i < first + size); ++i) {
            const Room& r = rooms->rooms[i];
            rows.push_back(Json{{"id", r.id}, {"name", r.name}, {"onlineCnt", r.members.size()},
                                {"exp", r.exp}, {"roomExp", r.exp}, {"fansCount", 0},
                                {"isOnline", true}, {"title", r.title}});
        }
        return {envelope("onGetRoomList", Json::array({rows, 0}))};
    });
    game.answerWith("getExtraRoomListStatus", [rooms](const Json& message) -> std::vector<Json> {
        std::lock_guard lock(rooms->mutex);
        const Json params = parametersOf(message);
        Json rows = Json::array();
        for (const Json& id : params.size() > 0 && params[0].is_array() ? params[0] : Json::array()) {
            // Ids that are unknown or not integers are skipped, so the reply can hold fewer rows
            // than were asked for.
            const Room* r = id.is_number_integer() ? rooms->find(id.get<std::int64_t>()) : nullptr;
            if (!r) continue;
            rows.push_back(Json{{"id", r->id}, {"name", r->name}, {"roomExp", r->exp}, {"fansCount", 0},
                                {"online", r->members.size()}, {"title", r->title},
                                {"background", ""}});
        }
        return {envelope("onGetExtraRoomList", Json::array({rows}))};
    });
    game.answerWith("roomAction", roomAction(player));
}

GameServerStandIn::Answer RoomBook::roomAction(Member player) const {
    const std::shared_ptr<State> rooms = state_;
    return [rooms, player](const Json& message) -> std::vector<Json> {
        const Json params = parametersOf(message);
        const std::int64_t roomId = params.size() > 0 && params[0].is_number_integer()
                                        ? params[0].get<std::int64_t>()
                                        : -1;
        const std::string sub = params.size() > 1 && params[1].is_string() ? params[1].get<std::string>() : "";
        // The third parameter is itself JSON text. With exceptions off, broken text parses to a
        // discarded value that is no array, so the chat actions below give no answer instead of
        // throwing.
        const Json args = params.size() > 2 && params[2].is_string()
                              ? Json::parse(params[2].get<std::string>(), nullptr, false)
                              : Json();
        std::lock_guard lock(rooms->mutex);
        // reJoin ignores the room id in the message and goes to the room entered last; -1 stands
        // for none.
        const std::int64_t target = sub == "reJoin" ? rooms->lastEntered.value_or(-1) : roomId;
        Room* room = rooms->find(target);
        if (sub == "join" || sub == "reJoin") {
            if (!room) return {envelope("onEnterRoomFailed", Json::array({"房间不存在"}))};
            const auto here = std::find_if(room->members.begin(), room->members.end(),
                                           [&](const Member& m) { return m.charId == player.charId; });
            // Joining again keeps the single entry, so the member count does not grow.
            if (here == room->members.end()) room->members.push_back(player);
            rooms->lastEntered = room->id;
            return {entryOf(*room)};
        }
        // Only entering reports an unknown room; the other actions stay silent.
        if (!room) return {};
        // Both table helpers return nullopt for an action that is not theirs, which lets control
        // pass on to the next.
        if (auto answer = tableAnswer(*room, sub, args, player)) return *answer;
        if (auto answer = createdTableAnswer(*rooms, *room, sub, args, player)) return *answer;
        if (sub == "leave") {
            std::erase_if(room->members, [&](const Member& m) { return m.charId == player.charId; });
            return {envelope("onLeaveRoom", Json::array({player.charId, player.charName}))};
        }
        if (sub == "sendContextToRoom" && args.is_array() && args.size() == 3) {
            const Json line = rooms->line(player, args[0], args[1], args[2]);
            room->lines.push_back(line);
            // The sender gets a confirmation and then the line itself, in the same envelope that
            // says builds for other players.
            return {envelope("onSendContextSucceed", Json::array({args[0], args[1]})),
                    envelope("onSendUserContext", Json::array({1, line}))};
        }
        if (sub == "sendContextToRoomMember" && args.is_array() && args.size() == 2) {
            const auto to = std::find_if(room->members.begin(), room->members.end(), [&](const Member& m) {
                // Compared as Json, so an argument of another type fails to match instead of
                // throwing. The private text is not added to the room's lines.
                return Json(m.charId) == args[0];
            });
            if (to == room->members.end())
                return {envelope("onSendContextToRoomMemberFailed", Json::array({"对方不在空间"}))};
            return {envelope("onSendContextToRoomMemberSucceed",
                             Json::array({to->charId, to->charName, 0, args[1]}))};
        }
        return {};
    };
}

// Adds the member without checking whether he is already there. For an unknown room nothing is
// stored, yet the envelope is still returned.
Json RoomBook::arrives(std::int64_t roomId, const Member& member, std::int64_t vipExp) {
    std::lock_guard lock(state_->mutex);
    if (Room* room = state_->find(roomId)) room->members.push_back(member);
    return envelope("onUserEnterRoom", Json::array({member.charId, member.charName, vipExp, 0}));
}

// Gives an empty list until the player has created a table in this room. The newcomer goes into
// the stored record, so a later startGame places him too.
std::vector<Json> RoomBook::joinsCreatedTable(std::int64_t roomId, const Member& member) {
    std::lock_guard lock(state_->mutex);
    const auto table = state_->created.find(roomId);
    if (table == state_->created.end()) return {};
    Json& players = table->second["playerList"];
    // Built before the push, while the size still counts the others: the owner has seat 1, so the
    // first to join gets 2. He is ready at once.
    const Json seated = {{"charId", member.charId}, {"charName", member.charName},
                         {"seat", players.size() + 1}, {"teamId", 1}, {"isReady", true}};
    players.push_back(seated);
    return {envelope("onUserEnterMultiBattleRoom", Json::array({seated, 0})),
            envelope("onChangeReadyState", Json::array({member.charId, true}))};
}

// The line is kept with the room, so it appears among the recent lines of whoever enters later. An
// unknown room keeps nothing, but the clock still moves on.
Json RoomBook::says(std::int64_t roomId, const Member& member, const std::string& text) {
    std::lock_guard lock(state_->mutex);
    const Json line = state_->line(member, 1, text, "");
    if (Room* room = state_->find(roomId)) room->lines.push_back(line);
    return envelope("onSendUserContext", Json::array({1, line}));
}

}  // namespace support
