/*
 * Checks the item table at load and answers questions about gifts and drinks from its rows. The
 * load check settles that each row offered in the gift shop or as a drink has one price, which
 * priceOf relies on to name the right currency. giftPagesOf and drinksOf hand out pointers to the
 * table's own rows, so they hold only while that table stays in place. The remaining functions
 * read their arguments and keep no state.
 */
#include "common/template/data/item.h"
#include "common/template/checkedProduct.h"

#include <algorithm>
#include <cmath>

namespace common::template_::data::item {

namespace {

// Both ends of each range belong to it, so 67 and 501 pass while 68 and 500 do not.
bool inRanges(int64_t id) {
    return (id >= 1 && id <= 67) || (id >= 501 && id <= 511) || (id >= 1001 && id <= 1003);
}

std::optional<TableFault> checkItems(const Table& items) {
    for (const auto& [id, row] : items.data) {
        if (!inRanges(id)) {
            return TableFault{id, "id",
                              std::to_string(id) + " is outside 1-67, 501-511, 1001-1003"};
        }
        const int64_t use = row.integer("use");
        // Rows offered nowhere, or with another use, may carry both prices or none.
        if (use != useGiftShop && use != useDrink) continue;
        const bool gold = row.integer("gold") > 0;
        const bool diamonds = row.integer("diamonds") > 0;
        // The two flags are equal when both prices are above 0 or neither is. The fault then names
        // diamonds as the price too many, or gold as the one missing; a negative price counts as
        // none.
        if (gold == diamonds) {
            return TableFault{
                id, gold ? "diamonds" : "gold",
                gold ? "an offered item priced twice" : "an offered item without a price"};
        }
    }
    return std::nullopt;
}

// The sort has to be stable: it compares only whether paint_num is above 0, and the id order
// within each half comes from the order the rows were added in. Ids 1, 2, 3 with paint on 3 alone
// become 3, 1, 2.
void paintFirst(std::vector<const templateRow*>& page) {
    std::stable_sort(page.begin(), page.end(), [](const templateRow* a, const templateRow* b) {
        return (a->integer("paint_num") > 0) > (b->integer("paint_num") > 0);
    });
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"item",
                              {{"id", integer},         {"name", text},
                               {"description", text},   {"type", integer},
                               {"stack", integer},      {"icon", text},
                               {"gold", integer},       {"diamonds", integer},
                               {"active", integer},     {"dear", integer},
                               {"charm_exp", integer},  {"use", integer},
                               {"quality", integer},    {"passive_sp", integer},
                               {"rmb_add", integer},    {"exploreType", integer},
                               {"tired_exp", integer},  {"multi_shop_exp", integer},
                               {"sendExpAdd", integer}, {"receiveExpAdd", integer},
                               {"paint_num", integer},  {"vipLv", integer},
                               {"group", integer}},
                              checkItems};
    return table;
}

bool isGift(const templateRow& item) {
    const int64_t type = item.integer("type");
    return type == typeGift || type == typeStockGift;
}

giftPages giftPagesOf(const Table& items) {
    giftPages pages;
    for (const auto& [id, row] : items.data) {
        if (row.integer("use") != useGiftShop) continue;
        (row.integer("vipLv") > 0 ? pages.prestige : pages.first).push_back(&row);
    }
    paintFirst(pages.first);
    paintFirst(pages.prestige);
    return pages;
}

std::vector<const templateRow*> drinksOf(const Table& items) {
    std::vector<const templateRow*> drinks;
    for (const auto& [id, row] : items.data) {
        if (row.integer("use") == useDrink) drinks.push_back(&row);
    }
    return drinks;
}

// Diamonds are tried first, so a row with both prices shows the diamonds; a row with neither gives
// its gold value as it stands.
price priceOf(const templateRow& item) {
    const int64_t diamonds = item.integer("diamonds");
    if (diamonds > 0) return {true, diamonds};
    return {false, item.integer("gold")};
}

std::optional<std::string> prestigeGate(const templateRow& item, int64_t vipLv) {
    const int64_t needed = item.integer("vipLv");
    if (vipLv >= needed) return std::nullopt;
    return "名望等级达到" + std::to_string(needed) + "级才能赠送";
}

int64_t flightSeconds(const templateRow& item) { return item.integer("diamonds") >= 1000 ? 3 : 2; }

// Both products are worked out before either is tested, so one failure discards the whole gain and
// a caller never gets intimacy without charm.
std::optional<gains> receiverGains(const templateRow& item, int64_t count, bool guardianToOwner) {
    const std::optional<int64_t> intimacy = checkedProduct(item, "dear", count);
    const std::optional<int64_t> charm = checkedProduct(item, "charm_exp", count);
    if (!intimacy || !charm) return std::nullopt;
    if (!guardianToOwner) return gains{*intimacy, *charm};
    // 1.2 times, rounded down, in whole numbers: a fifth more (no double to cast back).
    const int64_t fifth = *intimacy / 5 - (*intimacy % 5 < 0 ? 1 : 0);
    // An intimacy of 7 has a fifth of 1 and gives 8, as 8.4 rounds down. The remainder test
    // matters below zero: for -7 the division gives -1, the correction makes it -2, and the result
    // is -9, as -8.4 rounds down. Charm gets no bonus.
    return gains{*intimacy + fifth, *charm};
}

int64_t heldGifts(const Table& items, const std::map<int64_t, int64_t>& itemList) {
    int64_t held = 0;
    for (const auto& [id, count] : itemList) {
        const templateRow* row = items.find(id);
        // Counts of 0 or below are left out, so they can't lower the total.
        if (row && isGift(*row) && count > 0) held += count;
    }
    return held;
}

}  // namespace common::template_::data::item
