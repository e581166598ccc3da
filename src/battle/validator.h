// The checks of the player moves, one per kind: pure functions of the battle and the move that
// change nothing, so a replayed move is checked exactly as it was when first made. Installed in
// the battle's `valiList` by `install`; the move pipeline in battle/core runs them.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/core.h"

namespace battle::validator {

bool swapValidator(core::battleField& bf, int64_t teamId, core::battleAction& action);
bool skillValidator(core::battleField& bf, int64_t teamId, core::battleAction& action);
bool endValidator(core::battleField& bf, int64_t teamId, core::battleAction& action);
bool targetValidator(core::battleField& bf, int64_t teamId, core::battleAction& action);
bool rebornValidator(core::battleField& bf, int64_t teamId, core::battleAction& action);
bool messageValidator(core::battleField& bf, int64_t teamId, core::battleAction& action);
bool actionSwapValidator(core::battleField& bf, int64_t teamId, core::battleAction& action);
bool selectSwapValidator(core::battleField& bf, int64_t teamId, core::battleAction& action);

// Fills the battle's `valiList` with the checks above.
void install(core::battleField& bf);

// The revival's price from the player's purse: row 1 of the price table, in coupons unless
// coupons are priced -1 or too few are held, else in diamonds. Nothing when neither is held.
struct revivalPrice {
    bool coupons = false;
    int64_t amount = 0;
};
std::optional<revivalPrice> revivalPriceOf(const core::battleField& bf);
// Pays the revival through the purse and records it in `bf.pay`; false when it cannot be paid.
bool payRevival(core::battleField& bf);

}  // namespace battle::validator
