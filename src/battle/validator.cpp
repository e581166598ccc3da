// The checks of the player moves; see validator.h.
#include "battle/validator.h"

#include <sstream>
#include <string>

#include "battle/battle.h"
#include "common/system/core.h"
#include "common/template/data/consume.h"
#include "common/template/gamedata.h"

namespace battle::validator {

namespace {

using conf::UserAction;
namespace tables = common::template_::data;

// The side's standing fighter of that id, or nullptr.
const core::battleRole* livingMember(const core::team& side, int64_t id) {
    // Slots count from 1 up to and including `role::slotCount`, and an empty slot answers null and
    // is passed over. A dead fighter with the wanted id does not count as found, so null means
    // either an unknown id or a fallen fighter; `skillValidator` gives both the same reason.
    for (int i = 1; i <= role::slotCount; ++i)
        if (const core::battleRole* member = role::slot(side, i))
            if (member->id == id && member->status != conf::ROLE_STATUS::DEAD) return member;
    return nullptr;
}

// Only 2 maps to team1; any other id answers team2. For example, a move of side 1 is checked
// against team2.
const core::team& otherSide(const core::battleField& bf, int64_t teamId) {
    return teamId == 2 ? bf.team1 : bf.team2;
}

std::string sideText(int64_t teamId) { return "side " + std::to_string(teamId); }

// The refusal of a move whose kind the side may not make at this point of the battle.
Refusal closed(int64_t teamId, UserAction kind) {
    return sideText(teamId) + " may not make a " + conf::userActionName(kind) + " move now";
}

// Why `checkCanSkill` refused, by its answer.
std::string skillRefusalText(int64_t result) {
    switch (result) {
        case -4:
            return "the fighter is dead";
        case -2:
            return "a buff stops the fighter";
        case -3:
            return "the fighter's skills are sealed";
        case 0:
            return "the skill has no id";
        default:
            return "no such skill, or too little SP";
    }
}

}  // namespace

Refusal swapValidator(const core::battleField& bf, int64_t teamId,
                      const core::battleAction& action) {
    // The path is judged before the turn, so a bad path is the reason reported even when the side
    // may not swap at all just now.
    if (Refusal refused = swapLogic::linkPathRefusal(bf.swapData, action.list)) return refused;
    if (!core::isTeamCanOp(bf, teamId, UserAction::swap)) return closed(teamId, UserAction::swap);
    return std::nullopt;
}

Refusal skillValidator(const core::battleField& bf, int64_t teamId,
                       const core::battleAction& action) {
    // The player-skill buttons send `main` and no fighter: they name no skill of this battle.
    if (!action.roleId) return "the move names no fighter";
    // `livingMember` reads the optional id, so the check for a missing id has to come first.
    const core::battleRole* fighter = livingMember(core::teamOf(bf, teamId), *action.roleId);
    if (fighter == nullptr)
        return sideText(teamId) + " has no standing fighter " + std::to_string(*action.roleId);
    // `front()` below is undefined on an empty list, hence this check before it.
    if (fighter->skillList.empty())
        return "fighter " + std::to_string(fighter->id) + " has no skill";
    // The move carries only a fighter, so the skill checked is the first of the fighter's list.
    const int64_t skillId = fighter->skillList.front().id;
    const int64_t result = battle::checkCanSkill(bf, *fighter, skillId).result;
    // Only a positive answer passes. Zero and the negative codes are refusals, which
    // `skillRefusalText` turns into words.
    if (result <= 0)
        return "fighter " + std::to_string(fighter->id) + " cannot release skill " +
               std::to_string(skillId) + ": " + skillRefusalText(result);
    if (!core::isTeamCanOp(bf, teamId, UserAction::skill))
        return closed(teamId, UserAction::skill);
    return std::nullopt;
}

// An end move passes without even asking `isTeamCanOp`.
Refusal endValidator(const core::battleField&, int64_t, const core::battleAction&) {
    return std::nullopt;
}

Refusal targetValidator(const core::battleField& bf, int64_t teamId,
                        const core::battleAction& action) {
    // Here the right to move is asked first, so a closed side gets that reason before its target
    // is looked at.
    if (!core::isTeamCanOp(bf, teamId, UserAction::target))
        return closed(teamId, UserAction::target);
    if (!action.id) return "the move names no fighter";
    const core::team& other = otherSide(bf, teamId);
    // Only the id is compared, not the status: a fallen fighter that still holds a slot of the
    // other side is found too.
    for (int i = 1; i <= role::slotCount; ++i)
        if (const core::battleRole* member = role::slot(other, i))
            if (member->id == *action.id) return std::nullopt;
    return "the other side has no fighter " + std::to_string(*action.id);
}

Refusal rebornValidator(const core::battleField& bf, int64_t teamId, const core::battleAction&) {
    const core::team& side = core::teamOf(bf, teamId);
    // One standing fighter is enough to refuse. Empty slots do not count as standing.
    for (int i = 1; i <= role::slotCount; ++i)
        if (const core::battleRole* member = role::slot(side, i))
            if (member->status != conf::ROLE_STATUS::DEAD)
                return "fighter " + std::to_string(member->id) + " of " + sideText(teamId) +
                       " still stands";
    // This only asks whether the price can be met; nothing is spent until `payRevival`.
    if (!revivalPriceOf(bf)) return "the player cannot pay the revival";
    return std::nullopt;
}

Refusal messageValidator(const core::battleField&, int64_t, const core::battleAction&) {
    return std::nullopt;
}

Refusal actionSwapValidator(const core::battleField& bf, int64_t teamId,
                            const core::battleAction&) {
    if (!bf.superChainOpen) return "this battle has no burst";
    if (bf.superChain) return "a burst is running";
    // Kept as the rules have it: a burst may start at a gauge of 5, though it then lasts 0 s.
    const double gauge = core::teamOf(bf, teamId).superChain;
    // Written as a negated comparison so that a gauge that is not a number is refused as well. A
    // stream prints 4.5 as "4.5", where `std::to_string` would give "4.500000".
    if (!(gauge >= 5)) {
        std::ostringstream held;
        held << gauge;
        return sideText(teamId) + "'s burst gauge holds " + held.str() +
               ", below the 5 a burst needs";
    }
    if (!core::isTeamCanOp(bf, teamId, UserAction::actionSwap))
        return closed(teamId, UserAction::actionSwap);
    return std::nullopt;
}

Refusal selectSwapValidator(const core::battleField& bf, int64_t teamId,
                            const core::battleAction&) {
    if (!core::teamOf(bf, teamId).selectSwapPos) return "no skill waits for a board position";
    if (!core::isTeamCanOp(bf, teamId, UserAction::selectSwap))
        return closed(teamId, UserAction::selectSwap);
    return std::nullopt;
}

std::optional<revivalPrice> revivalPriceOf(const core::battleField& bf) {
    const common::template_::templateRow* row =
        common::template_::gamedata::row("consume", tables::consume::revive);
    if (row == nullptr) {
        common::system::core::print("the price table has no revival row: no revival");
        return std::nullopt;
    }
    // A purse without a reader for coupons or diamonds counts as holding 0 of them.
    const int64_t coupons = bf.wallet.coupons ? bf.wallet.coupons() : 0;
    const int64_t diamonds = bf.wallet.diamonds ? bf.wallet.diamonds() : 0;
    const int64_t couponPrice = row->integer("coupons");
    // Coupons are tried first, and the whole price comes from one currency. With prices of 3
    // coupons or 50 diamonds, a purse of 2 coupons and 60 diamonds gives {false, 50}: the 2
    // coupons are not used towards it.
    if (couponPrice != -1 && coupons >= couponPrice) return revivalPrice{true, couponPrice};
    if (diamonds >= row->integer("diamond")) return revivalPrice{false, row->integer("diamond")};
    return std::nullopt;
}

bool payRevival(core::battleField& bf) {
    // The price is worked out afresh from the purse as it is now. When there is none, neither the
    // purse nor `bf.pay` changes.
    const std::optional<revivalPrice> price = revivalPriceOf(bf);
    if (!price) return false;
    // Without a `spend` function nothing leaves the purse, yet the price is still added to
    // `bf.pay`.
    if (bf.wallet.spend) bf.wallet.spend(price->coupons, price->amount);
    (price->coupons ? bf.pay.coupons : bf.pay.diamonds) += price->amount;
    return true;
}

}  // namespace battle::validator
