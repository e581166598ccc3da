#include "battleserver/battleReplay.h"

#include <memory>

#include "battle/data.h"
#include "battle/pve.h"
#include "platform/engine/console.h"

namespace battleReplay {

namespace {

namespace pve = battle::pve;
namespace data = battle::data;

// The player's purse during one replay: the balances at the battle's start, lowered by each
// revival paid.
struct purse {
    int64_t diamonds = 0;
    std::optional<int64_t> coupons;
};

}  // namespace

pveOutcome replayPve(const battleCheck::pveRequest& request,
                     const std::function<void(const std::string&)>& note, bool storePresentation) {
    pveOutcome outcome;
    outcome.storePresentation = storePresentation;
    std::shared_ptr<battle::core::battleField> bf;
    std::string refusal;
    if (!request.start) {
        // As the set-up prints its refusal of the start record.
        refusal = "campaign battle refused: " + request.startRefusal;
    } else {
        // The set-up prints why it refuses a stage, and the shared modules' printing is quiet on
        // the server: its lines are kept here so that the reason reaches the log.
        const platform::engine::CapturedLines setUp;
        bf = pve::startPveBattle(*request.start, false, false, false);
        for (const std::string& line : setUp.lines())
            refusal += (refusal.empty() ? "" : "; ") + line;
    }
    if (!bf) {
        outcome.walk = "not built";
        outcome.why = "the campaign battle was not built from the start record" +
                      (refusal.empty() ? std::string() : ": " + refusal);
        return outcome;
    }
    // The purse of this battle alone: the request's balances, lowered by each revival paid.
    auto held = std::make_shared<purse>(purse{request.startDiamonds, request.startCoupons});
    bf->wallet.diamonds = [held] { return held->diamonds; };
    bf->wallet.coupons = [held, note]() -> int64_t {
        if (held->coupons) return *held->coupons;
        // Without the coupon balance no coupon price can be paid: the revival falls to diamonds.
        if (note) note("no startCoupons: the coupon price counts as unpayable");
        return -1;
    };
    bf->wallet.spend = [held](bool coupons, int64_t amount) {
        if (coupons && held->coupons)
            *held->coupons -= amount;
        else if (!coupons)
            held->diamonds -= amount;
    };
    // Nothing of a replay is journalled or sent: the walk's own empty moves (the end of a burst
    // whose links ran out, a board position not given) reach a sender that only accepts them.
    bf->netSender = [](battle::core::battleField&, int64_t, battle::core::battleAction&) {
        return true;
    };
    bf->play.storePresentation = storePresentation;

    std::size_t next = 0;
    data::walkFeed feed;
    feed.recovery = true;
    // The moves are taken in place, as the check read and decoded them.
    feed.nextHeld = [&](battle::core::battleField&,
                        const battle::view::ViewCommand*) -> data::heldMove {
        // Every move that passed the check was decoded; one without (a request made by hand)
        // ends the feed as the end of the list would.
        if (next >= request.actionList.size() || !request.actionList[next].action) return {};
        const battleCheck::replayActionEntry& entry = request.actionList[next++];
        return {nullptr, &*entry.action};
    };
    const data::walkResult walked = data::walkBattle(*bf, feed);
    outcome.walk = std::string(data::outcomeName(walked.outcome));
    outcome.why = walked.why;
    if (walked.outcome == data::walkOutcome::mismatch && walked.refusedMove > 0)
        outcome.refusedMove = walked.why;
    outcome.fed = walked.fed;
    outcome.steps = walked.steps;
    outcome.unstoredCommands = bf->play.unstoredCount;
    if (walked.outcome == data::walkOutcome::error) return outcome;

    Json record = pve::pveBattleReport(*bf);
    // Won only when the walk reached the completed stage; moves that ran out, a move that did
    // not fit and the bound all report what was gathered as a loss.
    const bool won = walked.outcome == data::walkOutcome::ended &&
                     walked.stoppedAt == battle::view::Kind::missionCompleted;
    if (!won) record["result"] = 0;
    outcome.record = std::move(record);
    return outcome;
}

}  // namespace battleReplay
