// The prices of the purchases a player can repeat, one row per operation by its fixed id, read
// through the data root as "consume". Here too: the price the spending confirmation shows (magic
// crystals when that price is set and held, else diamonds) and the lottery's prices. The server
// charges; these only choose what to show and ask. The battle reads the revival (row 1) itself.
// Row 9 is no price: its `diamond` is the number of gold exchanges a day the badge workshop's gold
// shortage counts with.
#pragma once
#include <cstdint>
#include <optional>

#include "common/template/loader.h"

namespace common::template_::data::consume {

// The table's fields in position order.
const Schema& schema();

// The operations the readers price.
inline constexpr int64_t revive = 1;
inline constexpr int64_t stamina = 2;
inline constexpr int64_t bagPlaces = 3;
inline constexpr int64_t friendPlaces = 4;
inline constexpr int64_t lottery = 5;
inline constexpr int64_t arenaPoints = 6;
inline constexpr int64_t quickExploration = 10;
inline constexpr int64_t dungeonPoints = 11;
inline constexpr int64_t itemBagPlaces = 12;
inline constexpr int64_t goldExchanges = 9;

// The gold exchanges allowed a day (row 9's `diamond`); 0 (printed) when the table lacks the row.
int64_t dailyGoldExchanges();

// One price: in magic crystals or in diamonds (gold only for the lottery's gold draws).
enum class currency { crystals, diamonds, gold };
struct price {
    currency in = currency::diamonds;
    int64_t amount = 0;
    bool operator==(const price&) const = default;
};

// What the spending confirmation shows for the row: crystals c = `coupons` and diamonds d =
// `diamond`, both times the started hours of remainingSeconds for the quick exploration (row 10)
// and both doubled for friend places (row 4) when `coupons` > 0 and moreUserCnt is 50 or more;
// the crystal price when c > 0 and the player holds at least c crystals, else the diamond price.
price spendingPrice(const templateRow& row, int64_t couponsHeld, int64_t remainingSeconds = 0,
                    int64_t moreUserCnt = 0);
// The same for an operation id; nothing (printed) when the table lacks its row.
std::optional<price> spendingPrice(int64_t operation, int64_t couponsHeld,
                                   int64_t remainingSeconds = 0, int64_t moreUserCnt = 0);

// The lottery's prices from row 5: one draw and ten draws (ten times as much), each in crystals
// when the player holds that many, else in diamonds; the gold draws at `gold` and ten times that.
struct lotteryPrices {
    price one;
    price ten;
    price goldOne;
    price goldTen;
};
lotteryPrices lotteryPricesOf(const templateRow& row, int64_t couponsHeld);

}  // namespace common::template_::data::consume
