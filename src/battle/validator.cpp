// The checks of the player moves; see validator.h.
#include "battle/validator.h"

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
    for (int i = 1; i <= role::slotCount; ++i)
        if (const core::battleRole* member = role::slot(side, i))
            if (member->id == id && member->status != conf::ROLE_STATUS::DEAD) return member;
    return nullptr;
}

const core::team& otherSide(core::battleField& bf, int64_t teamId) {
    return teamId == 2 ? bf.team1 : bf.team2;
}

}  // namespace

bool swapValidator(core::battleField& bf, int64_t teamId, core::battleAction& action) {
    return swapLogic::connectListJuege(bf.swapData, action.list) &&
           core::isTeamCanOp(bf, teamId, UserAction::swap);
}

bool skillValidator(core::battleField& bf, int64_t teamId, core::battleAction& action) {
    // The player-skill buttons send `main` and no fighter: they name no skill of this battle.
    if (!action.roleId) return false;
    const core::battleRole* fighter = livingMember(core::teamOf(bf, teamId), *action.roleId);
    if (fighter == nullptr || fighter->skillList.empty()) return false;
    return battle::checkCanSkill(bf, *fighter, fighter->skillList.front().id).result > 0 &&
           core::isTeamCanOp(bf, teamId, UserAction::skill);
}

bool endValidator(core::battleField&, int64_t, core::battleAction&) { return true; }

bool targetValidator(core::battleField& bf, int64_t teamId, core::battleAction& action) {
    if (!core::isTeamCanOp(bf, teamId, UserAction::target) || !action.id) return false;
    const core::team& other = otherSide(bf, teamId);
    for (int i = 1; i <= role::slotCount; ++i)
        if (const core::battleRole* member = role::slot(other, i))
            if (member->id == *action.id) return true;
    return false;
}

bool rebornValidator(core::battleField& bf, int64_t teamId, core::battleAction&) {
    const core::team& side = core::teamOf(bf, teamId);
    for (int i = 1; i <= role::slotCount; ++i)
        if (const core::battleRole* member = role::slot(side, i))
            if (member->status != conf::ROLE_STATUS::DEAD) return false;
    return revivalPriceOf(bf).has_value();
}

bool messageValidator(core::battleField&, int64_t, core::battleAction&) { return true; }

bool actionSwapValidator(core::battleField& bf, int64_t teamId, core::battleAction&) {
    // Kept as the rules have it: a burst may start at a gauge of 5, though it then lasts 0 s.
    return bf.superChainOpen && !bf.superChain && core::teamOf(bf, teamId).superChain >= 5 &&
           core::isTeamCanOp(bf, teamId, UserAction::actionSwap);
}

bool selectSwapValidator(core::battleField& bf, int64_t teamId, core::battleAction&) {
    return core::teamOf(bf, teamId).selectSwapPos.has_value() &&
           core::isTeamCanOp(bf, teamId, UserAction::selectSwap);
}

void install(core::battleField& bf) {
    const auto at = [&](UserAction kind) -> core::Validator& {
        return bf.valiList[static_cast<size_t>(conf::code(kind))];
    };
    at(UserAction::swap) = swapValidator;
    at(UserAction::skill) = skillValidator;
    at(UserAction::endBattle) = endValidator;
    at(UserAction::target) = targetValidator;
    at(UserAction::reborn) = rebornValidator;
    at(UserAction::message) = messageValidator;
    at(UserAction::actionSwap) = actionSwapValidator;
    at(UserAction::selectSwap) = selectSwapValidator;
}

std::optional<revivalPrice> revivalPriceOf(const core::battleField& bf) {
    const common::template_::templateRow* row =
        common::template_::gamedata::row("consume", tables::consume::revive);
    if (row == nullptr) {
        common::system::core::print("the price table has no revival row: no revival");
        return std::nullopt;
    }
    const int64_t coupons = bf.wallet.coupons ? bf.wallet.coupons() : 0;
    const int64_t diamonds = bf.wallet.diamonds ? bf.wallet.diamonds() : 0;
    const int64_t couponPrice = row->integer("coupons");
    if (couponPrice != -1 && coupons >= couponPrice) return revivalPrice{true, couponPrice};
    if (diamonds >= row->integer("diamond")) return revivalPrice{false, row->integer("diamond")};
    return std::nullopt;
}

bool payRevival(core::battleField& bf) {
    const std::optional<revivalPrice> price = revivalPriceOf(bf);
    if (!price) return false;
    if (bf.wallet.spend) bf.wallet.spend(price->coupons, price->amount);
    (price->coupons ? bf.pay.coupons : bf.pay.diamonds) += price->amount;
    return true;
}

}  // namespace battle::validator
