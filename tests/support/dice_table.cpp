/*
 * Answers a client's room messages for a dice table, either from replies scripted per action or by
 * playing a whole game. serve() installs one roomAction handler that unpacks a move, decides
 * whether it concerns dice, records it and returns the answering envelopes; other moves go to the
 * fallback answer it was given. The handler and the object share one State behind a mutex, so
 * tables can be listed, replies scripted and moves read while the handler is installed. A played
 * game runs ready, call, open.
 */
#include "support/dice_table.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "support/account_book_state.h"

namespace support {

struct DiceTableStandIn::State {
    mutable std::mutex mutex;
    Json table, self;
    std::map<std::string, std::vector<Json>> replies;
    std::vector<Move> moves;
    Json listed = Json::array();
    std::int64_t nextTableId = 100;
    // The whole game, when one is played.
    bool game = false;
    Json ownDice, ownerDice;
    std::int64_t gold = 0, stake = 0;
    std::int64_t caller = 0, cnt = 0, point = 0;
    bool oneCalled = false;
    std::int64_t clock = 1'000'000;  // the game's time in milliseconds, a second a message
};

namespace {

std::int64_t idOf(const Json& record) { return record.value("charId", std::int64_t{0}); }
std::string nameOf(const Json& record) { return record.value("name", std::string()); }

// The other seat's record: the owner, whom the table's record seats beside the player.
Json ownerOf(const DiceTableStandIn::State& st) {
    // A named copy, because items() refers to the object and value() returns a temporary. With no
    // second seat the result is an empty record, which reads as id 0 and an empty name.
    const Json players = st.table.value("playerInfo", Json::object());
    for (const auto& [key, seat] : players.items())
        if (idOf(seat) != idOf(st.self)) return seat;
    return Json::object();
}

int counted(const Json& dice, std::int64_t face, bool oneCalled) {
    int n = 0;
    // Ones count as any face until ones have been called: for face 3 the dice 1, 3, 3, 5, 6 give 3
    // before that and 2 after it.
    for (const Json& f : dice) n += f == face || (!oneCalled && f == 1);
    return n;
}

// The game's answer to the player's move.
std::vector<Json> playMove(DiceTableStandIn::State& st, const Json& move) {
    // The caller must hold the state's mutex, since the game's fields are changed here.
    const std::string action = move.value("action", "");
    const Json owner = ownerOf(st);
    const std::int64_t self = idOf(st.self), other = idOf(owner);
    const auto now = [&st] { return st.clock += 1000; };
    if (action == "ready") {
        st.caller = 0;
        st.oneCalled = false;
        // The list is evaluated in order: from a clock of 1,000,000 the timeout reads 1,003,000
        // before now() moves the clock to 1,001,000 for the start message.
        return {book::envelope("onUserGameReady", Json::array({self})),
                book::envelope("onStartGameTimeout", Json::array({st.clock + 3000})),
                book::envelope("onStartGame", Json::array({now(), st.ownDice, 1, 2}))};
    }
    if (action == "call") {
        const std::int64_t cnt = move.value("cnt", std::int64_t{0}), point = move.value("point", std::int64_t{0});
        st.oneCalled = st.oneCalled || point == 1;
        // The owner answers a call by raising the count by one on the same face, so three fours
        // become four fours. That makes the owner the last caller, which open requires.
        st.caller = other;
        st.cnt = cnt + 1;
        st.point = point;
        return {book::envelope("onUserCall", Json::array({now(), self, cnt, point, 2})),
                book::envelope("onUserCall", Json::array({now(), other, cnt + 1, point, 1}))};
    }
    if (action == "open" && st.caller == other) {
        const int own = counted(st.ownDice, st.point, st.oneCalled), theirs = counted(st.ownerDice, st.point, st.oneCalled);
        // The owner made the last call, so the owner wins if enough dice show: a call of 4 with 1
        // + 2 counted fails, and the player gains the stake.
        const bool holds = own + theirs >= st.cnt;
        const std::int64_t win = holds ? other : self, lose = holds ? self : other;
        st.gold += win == self ? st.stake : -st.stake;
        const Json rows = Json::array({{{"charId", self}, {"count", own}, {"list", st.ownDice}},
                                       {{"charId", other}, {"count", theirs}, {"list", st.ownerDice}}});
        return {book::envelope("onGameEnd", Json::array({now(), win, lose, rows, nameOf(st.self), nameOf(owner),
                                                          st.cnt, st.point, own + theirs, 1, 5, false, false})),
                book::envelope("onChangeGold", Json::array({st.gold}))};
    }
    return {};
}

}  // namespace

DiceTableStandIn::DiceTableStandIn(Json table, Json self) : state_(std::make_shared<State>()) {
    state_->table = std::move(table);
    state_->self = std::move(self);
}

Json DiceTableStandIn::message(const std::string& name, Json parameters) {
    return book::envelope(name, std::move(parameters));
}

void DiceTableStandIn::onMove(const std::string& action, std::vector<Json> replies) {
    std::lock_guard lock(state_->mutex);
    // A second script for the same action replaces the first.
    state_->replies[action] = std::move(replies);
}

std::vector<DiceTableStandIn::Move> DiceTableStandIn::moves() const {
    std::lock_guard lock(state_->mutex);
    return state_->moves;
}

void DiceTableStandIn::list(Json row) {
    std::lock_guard lock(state_->mutex);
    state_->listed.push_back(std::move(row));
}

void DiceTableStandIn::playGame(Json ownDice, Json ownerDice, std::int64_t gold, std::int64_t stake) {
    std::lock_guard lock(state_->mutex);
    state_->game = true;
    state_->ownDice = std::move(ownDice);
    state_->ownerDice = std::move(ownerDice);
    state_->gold = gold;
    state_->stake = stake;
}

void DiceTableStandIn::serve(GameServerStandIn& game, GameServerStandIn::Answer others) {
    // The handler keeps its own share of the state, so it still works after this object is gone.
    const std::shared_ptr<State> st = state_;
    game.answerWith("roomAction", [st, others](const Json& envelope) -> std::vector<Json> {
        const Json params = book::parametersOf(envelope);
        Move move;
        // Parameters that are absent or of the wrong type become -1, an empty name or a null value
        // instead of throwing.
        move.roomId = params.size() > 0 && params[0].is_number_integer() ? params[0].get<std::int64_t>() : -1;
        move.subAction = params.size() > 1 && params[1].is_string() ? params[1].get<std::string>() : "";
        // The arguments arrive as JSON text inside a string. Text that does not parse gives a
        // discarded value, for which is_array() is false, so the move is kept but its arguments
        // are ignored.
        move.args = params.size() > 2 && params[2].is_string()
                        ? Json::parse(params[2].get<std::string>(), nullptr, false)
                        : Json();
        static const std::vector<std::string> dice = {"getGameList", "enterGame", "createGame", "onGameAction",
                                                      "exitGame"};
        const Json first = move.args.is_array() && !move.args.empty() ? move.args[0] : Json();
        // A join of a table the book lists that is not a dice table is the book's.
        const bool listedHere = [&] {
            // Released when the lambda returns; the later lock in this handler would otherwise
            // block on the same non-recursive mutex.
            std::lock_guard lock(st->mutex);
            for (const Json& row : st->listed)
                if (first.is_object() && row.value("tableId", Json()) == first.value("tableId", Json())) return true;
            return first.is_object() && st->table.value("tableId", Json()) == first.value("tableId", Json());
        }();
        const bool ours = std::find(dice.begin(), dice.end(), move.subAction) != dice.end() &&
                          (move.subAction != "enterGame" || listedHere);
        // Passed on before the move is recorded, so moves() holds just the dice moves.
        if (!ours) return others ? others(envelope) : std::vector<Json>{};
        std::lock_guard lock(st->mutex);
        st->moves.push_back(move);
        if (move.subAction == "getGameList") {
            // The room's other tables, where another stand-in keeps them, come first.
            Json rows = Json::array();
            if (others)
                for (const Json& reply : others(envelope))
                    if (reply.value("functionName", "") == "onGetGameList") {
                        const Json theirs = book::parametersOf(reply);
                        if (!theirs.empty() && theirs[0].is_array()) rows = theirs[0];
                    }
            for (const Json& row : st->listed) rows.push_back(row);
            return {book::envelope("onGetGameList", Json::array({rows}))};
        }
        if (move.subAction == "enterGame")
            return {book::envelope("onEnterGameRoomSucceed", Json::array({st->table, st->self}))};
        if (move.subAction == "createGame" && move.args.is_array() && move.args.size() == 2) {
            // New tables are numbered from 100 upwards. The row joins the list, so a later
            // getGameList shows the table and an enterGame for it is taken as a dice move.
            const std::int64_t tableId = st->nextTableId++;
            const Json itemId = move.args[1].value("itemId", Json());
            Json seated = st->self;
            seated["seat"] = 1;
            Json players = Json::object();
            players[std::to_string(idOf(st->self))] = seated;
            const Json record = {{"ownerId", idOf(st->self)}, {"tableId", tableId}, {"itemId", itemId},
                                 {"userLimit", move.args[1].value("limit", 5)}, {"playerInfo", players}};
            const Json row = {{"gameType", 1}, {"tableId", tableId}, {"itemId", itemId},
                              {"userMap", {{std::to_string(idOf(st->self)), st->self}}}};
            st->listed.push_back(row);
            return {book::envelope("onUserCreateGameSucceed", Json::array({row})),
                    book::envelope("onCreateGameSucess", Json::array({record})),
                    book::envelope("onEnterGameRoomSucceed", Json::array({record, seated}))};
        }
        if (move.subAction == "onGameAction" && first.is_object()) {
            // A played game takes precedence: scripted replies are looked up only while playGame
            // has not been called.
            if (st->game) return playMove(*st, first);
            const auto found = st->replies.find(first.value("action", ""));
            if (found != st->replies.end()) return found->second;
        }
        // Reached by exitGame, by an action without a script and by a createGame without its two
        // arguments; no message is sent in answer.
        return {};
    });
}

}  // namespace support
