/*
 * Reckons prices from the rows of the table and picks the currency by the coupons held; none of
 * these functions takes the payment. The spending and lottery prices, save those in gold, end in
 * cheaper. The functions that are not given a row look it up through gamedata and print when it is
 * missing.
 */
#include "common/template/data/consume.h"

#include "common/system/core.h"
#include "common/template/gamedata.h"

namespace common::template_::data::consume {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"consume",
                              {{"id", integer},
                               {"desc", text},
                               {"diamond", integer},
                               {"coupons", integer},
                               {"gold", integer},
                               {"limit", integer}}};
    return table;
}

namespace {

price cheaper(int64_t crystals, int64_t diamonds, int64_t couponsHeld) {
    // The two amounts are not compared: crystals are chosen whenever they have a price and the
    // coupons cover all of it. At 30 crystals or 50 diamonds, 30 coupons give 30 crystals and 29
    // give 50 diamonds.
    if (crystals > 0 && couponsHeld >= crystals) return {currency::crystals, crystals};
    return {currency::diamonds, diamonds};
}

}  // namespace

price spendingPrice(const templateRow& row, int64_t couponsHeld, int64_t remainingSeconds,
                    int64_t moreUserCnt) {
    int64_t crystals = row.integer("coupons");
    int64_t diamonds = row.integer("diamond");
    if (row.id() == quickExploration) {
        // Every started hour of what is left counts whole (written so that no sum can overflow).
        const int64_t hours =
            remainingSeconds > 0 ? remainingSeconds / 3600 + (remainingSeconds % 3600 != 0) : 0;
        // 3600 seconds count as 1 hour and 3601 as 2. With no time left both prices become 0, and
        // cheaper answers 0 diamonds.
        crystals *= hours;
        diamonds *= hours;
    }
    // Doubles once, from 50 on: 49 keeps the price, while 50 and 500 give the same doubled one.
    if (row.id() == friendPlaces && crystals > 0 && moreUserCnt >= 50) {
        crystals *= 2;
        diamonds *= 2;
    }
    return cheaper(crystals, diamonds, couponsHeld);
}

std::optional<price> spendingPrice(int64_t operation, int64_t couponsHeld, int64_t remainingSeconds,
                                   int64_t moreUserCnt) {
    const templateRow* row = gamedata::row("consume", operation);
    if (!row) {
        common::system::core::print("consume has no row " + std::to_string(operation));
        // Empty and not a price of 0, so the caller can tell a missing row from a free operation.
        return std::nullopt;
    }
    return spendingPrice(*row, couponsHeld, remainingSeconds, moreUserCnt);
}

int64_t dailyGoldExchanges() {
    const templateRow* row = gamedata::row("consume", goldExchanges);
    if (!row) {
        common::system::core::print("consume has no row " + std::to_string(goldExchanges));
        return 0;
    }
    // In this row the diamond column holds a count, not a price.
    return row->integer("diamond");
}

lotteryPrices lotteryPricesOf(const templateRow& row, int64_t couponsHeld) {
    const int64_t crystals = row.integer("coupons");
    const int64_t diamonds = row.integer("diamond");
    const int64_t gold = row.integer("gold");
    // Single and tenfold pick their currency separately: at 30 crystals each, 100 coupons cover
    // the single price but not the 300 for ten, which is then asked in diamonds.
    return {cheaper(crystals, diamonds, couponsHeld),
            cheaper(10 * crystals, 10 * diamonds, couponsHeld),
            {currency::gold, gold},
            {currency::gold, 10 * gold}};
}

}  // namespace common::template_::data::consume
