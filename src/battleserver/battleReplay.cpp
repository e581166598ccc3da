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
    // The purse of this battle alone: the request's balances, lowered by each revival paid. It is
    // made before the battle, so that it outlives it: the battle is held by this frame only (it
    // is built without a view, so no timer takes it), and the wallet's hooks point at the purse
    // rather than sharing a copy of it, which made a shared record and three hooks on the heap.
    purse held{request.startDiamonds, request.startCoupons};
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
    purse* const wallet = &held;
    bf->wallet.diamonds = [wallet] { return wallet->diamonds; };
    bf->wallet.coupons = [wallet, &note]() -> int64_t {
        if (wallet->coupons) return *wallet->coupons;
        // Without the coupon balance no coupon price can be paid: the revival falls to diamonds.
        if (note) note("no startCoupons: the coupon price counts as unpayable");
        return -1;
    };
    bf->wallet.spend = [wallet](bool coupons, int64_t amount) {
        if (coupons && wallet->coupons)
            *wallet->coupons -= amount;
        else if (!coupons)
            wallet->diamonds -= amount;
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
        return {nullptr, &*entry.action, battleCheck::pathOf(request.pathCells, entry)};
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
