#include "support/dice_table.h"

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
};

DiceTableStandIn::DiceTableStandIn(Json table, Json self) : state_(std::make_shared<State>()) {
    state_->table = std::move(table);
    state_->self = std::move(self);
}

Json DiceTableStandIn::message(const std::string& name, Json parameters) {
    return book::envelope(name, std::move(parameters));
}

void DiceTableStandIn::onMove(const std::string& action, std::vector<Json> replies) {
    std::lock_guard lock(state_->mutex);
    state_->replies[action] = std::move(replies);
}

std::vector<DiceTableStandIn::Move> DiceTableStandIn::moves() const {
    std::lock_guard lock(state_->mutex);
    return state_->moves;
}

void DiceTableStandIn::serve(GameServerStandIn& game) {
    const std::shared_ptr<State> st = state_;
    game.answerWith("roomAction", [st](const Json& envelope) -> std::vector<Json> {
        const Json params = book::parametersOf(envelope);
        Move move;
        move.roomId = params.size() > 0 && params[0].is_number_integer() ? params[0].get<std::int64_t>() : -1;
        move.subAction = params.size() > 1 && params[1].is_string() ? params[1].get<std::string>() : "";
        move.args = params.size() > 2 && params[2].is_string()
                        ? Json::parse(params[2].get<std::string>(), nullptr, false)
                        : Json();
        std::lock_guard lock(st->mutex);
        st->moves.push_back(move);
        if (move.subAction == "enterGame")
            return {book::envelope("onEnterGameRoomSucceed", Json::array({st->table, st->self}))};
        if (move.subAction == "onGameAction" && move.args.is_array() && !move.args.empty() &&
            move.args[0].is_object()) {
            const auto found = st->replies.find(move.args[0].value("action", ""));
            if (found != st->replies.end()) return found->second;
        }
        return {};
    });
}

}  // namespace support
