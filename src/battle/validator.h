// The checks of the player moves, one per kind: pure functions of the battle and the move that
// change nothing, so a replayed move is checked exactly as it was when first made. Each answers
// why the move is refused, or nothing when it passes; the reason reaches the log line of the
// refusal (and the battle server's line about the request). They are the check column of the move
// table (`core::standardMoves`), which the move pipeline in battle/core runs.
#pragma once
#include <cstdint>
#include <optional>

#include "battle/core.h"

namespace battle::validator {

using core::Refusal;

Refusal swapValidator(const core::battleField& bf, int64_t teamId,
                      const core::battleAction& action);
Refusal skillValidator(const core::battleField& bf, int64_t teamId,
                       const core::battleAction& action);
Refusal endValidator(const core::battleField& bf, int64_t teamId,
                     const core::battleAction& action);
Refusal targetValidator(const core::battleField& bf, int64_t teamId,
                        const core::battleAction& action);
Refusal rebornValidator(const core::battleField& bf, int64_t teamId,
                        const core::battleAction& action);
Refusal messageValidator(const core::battleField& bf, int64_t teamId,
                         const core::battleAction& action);
Refusal actionSwapValidator(const core::battleField& bf, int64_t teamId,
                            const core::battleAction& action);
Refusal selectSwapValidator(const core::battleField& bf, int64_t teamId,
                            const core::battleAction& action);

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
