// The item templates: gifts, the dice table's drinks, tickets and consumables, read through the
// data root as "item". Here too: the kind and offer codes, the gift panel's pages and the drink
// list, the price shown, the prestige gate's alert, the gift's flight time and what a gift gives
// its receiver. An id without a row gives nothing, and the readers skip it. The load check
// refuses an id outside the table's ranges and an offered row without exactly one price.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/template/loader.h"

namespace common::template_::data::item {

// The table's fields in position order.
const Schema& schema();

// Kinds (`type`): 1 and 2 are both gifts.
inline constexpr int64_t typeGift = 1;
inline constexpr int64_t typeStockGift = 2;
inline constexpr int64_t typeDrink = 3;
inline constexpr int64_t typeTicket = 4;
bool isGift(const templateRow& item);

// Where an item is offered (`use`).
inline constexpr int64_t useNowhere = 0;
inline constexpr int64_t useGiftShop = 1;
inline constexpr int64_t useDrink = 2;
inline constexpr int64_t useSpent = 3;

// The gift panel's shop pages: the first (`vipLv` 0) and the prestige page (`vipLv` above 0).
// Each page puts its paint gifts (`paint_num` > 0) first, then goes by id.
struct giftPages {
    std::vector<const templateRow*> first;
    std::vector<const templateRow*> prestige;
};
giftPages giftPagesOf(const Table& items);
// The dice table's drinks (`use` 2), by id.
std::vector<const templateRow*> drinksOf(const Table& items);

// The price shown: `diamonds` when above 0, else `gold`.
struct price {
    bool diamonds = false;
    int64_t amount = 0;
    bool operator==(const price&) const = default;
};
price priceOf(const templateRow& item);

// The alert of a prestige gift the giver's VIP level does not reach: "名望等级达到" + `vipLv` +
// "级才能赠送"; nothing when the level reaches it.
std::optional<std::string> prestigeGate(const templateRow& item, int64_t vipLv);

// Seconds a sent gift flies over the room: 3 from 1000 diamonds on, else 2.
int64_t flightSeconds(const templateRow& item);

// What count units give their receiver: intimacy count * `dear` and charm count * `charm_exp`. A
// guardian's gift to the room's owner gives 1.2 times the intimacy, the fraction dropped. None
// (printed) when a product passes 2^53 either way: a table's value times a count can pass 64 bits.
struct gains {
    int64_t intimacy = 0;
    int64_t charm = 0;
    bool operator==(const gains&) const = default;
};
std::optional<gains> receiverGains(const templateRow& item, int64_t count,
                                   bool guardianToOwner = false);

// The gifts held (kinds 1 and 2) among itemList's counts; ids without a row are skipped.
int64_t heldGifts(const Table& items, const std::map<int64_t, int64_t>& itemList);

}  // namespace common::template_::data::item
