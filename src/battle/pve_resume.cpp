// The campaign battle's journal and resume: the recorder that journals every own move, the
// clears of the battle's two stores, the flushes that keep the journal's last second from being
// lost, and the resume check at login, which rebuilds a battle from its resume file and journal.
#include <utility>

#include "battle/data.h"
#include "battle/pve.h"
#include "common/system/core.h"

namespace battle::pve {

namespace {

namespace system = common::system::core;

// The journal's moves in id order, each checked as the walk will decode it; nothing (printed)
// when a row is refused: a row that does not decode, or whose kind column is not its move's.
std::optional<std::vector<Json>> journalMoves() {
    std::vector<Json> moves;
    for (const data::userActionRow& row : data::readAllUserAction()) {
        std::string error;
        const std::optional<Json> move = platform::readJson(row.param, error);
        std::string why;
        const std::optional<core::battleAction> action =
            move ? core::decodeAction(*move, &why) : std::nullopt;
        if (!action || action->type != row.type) {
            system::print("checkHasRemuseBattle: journal row " + std::to_string(row.id) +
                          " is refused (" +
                          (!move ? "not JSON: " + error
                                 : !action ? why : "its kind column says otherwise") +
                          "); no battle to resume");
            return std::nullopt;
        }
        moves.push_back(*move);
    }
    return moves;
}

bool flag(const Json& record, const char* name) {
    const auto it = record.find(name);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

bool actionRecorder(core::battleField&, int64_t teamId, core::battleAction& action) {
    action.teamId = teamId;
    data::addUserAction(action.type, core::actionToJson(action).dump());
    return true;
}

void startBattleStores(const Json& info, bool startAnim, bool endAnim, const Json& gold) {
    data::writeBattleJson(info, startAnim, endAnim, gold);
    data::clearUserAction();
    setBattleUnderway(true);
}

void clearBattleStores() {
    data::clearUserAction();
    data::clearBattleJson();
    setBattleUnderway(false);
}

void onEnterBackground() { data::execNow(); }

remuseResult checkHasRemuseBattle() {
    remuseResult result;
    // Rows still waiting for their flush belong to the journal read below (a check run again
    // within a second must not journal a second empty link).
    data::execNow();
    const std::optional<Json> stored = data::readBattleJson();
    if (!stored) return result;
    std::optional<std::vector<Json>> moves = journalMoves();
    if (!moves) return result;
    const auto field = [&](const char* name) {
        const auto it = stored->find(name);
        return it == stored->end() ? Json() : *it;
    };
    std::shared_ptr<core::battleField> bf = startPveBattle(
        field("info"), flag(*stored, "startAnim"), flag(*stored, "endAnim"), field("gold"), false);
    if (!bf) {
        system::print("checkHasRemuseBattle: the stored start record is refused; no battle");
        return result;
    }
    size_t next = 0;
    data::walkFeed feed;
    feed.recovery = true;
    feed.next = [&](core::battleField&, const view::ViewCommand*) -> std::optional<Json> {
        if (next >= moves->size()) return std::nullopt;
        return (*moves)[next++];
    };
    // The journal's battle is under way again, to its end here or to its report's answer.
    setBattleUnderway(true);
    result.walk = data::walkBattle(*bf, feed);
    switch (result.walk.outcome) {
        case data::walkOutcome::ended:
            result.kind = remuseKind::ended;
            result.bf = bf;
            result.sendReport = [bf] { core::onLeaveScene(*bf); };
            break;
        case data::walkOutcome::waiting:
        case data::walkOutcome::listEnd:
            result.kind = remuseKind::waiting;
            result.bf = bf;
            break;
        default:
            setBattleUnderway(false);
            system::print("checkHasRemuseBattle: the battle does not replay (" +
                          std::string(data::outcomeName(result.walk.outcome)) +
                          "); no battle to resume");
            break;
    }
    return result;
}

}  // namespace battle::pve
