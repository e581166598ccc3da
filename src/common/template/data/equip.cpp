/*
 * Turns the fields of equipment rows into recipes, source labels, bag cells and sale gold.
 * decodeCompose is the one parser of recipes: the load check refuses rows with it, and composeOf
 * runs it again for the composition list and for the check before composing. The bag comes in as
 * counts by id, and an absent id counts as no pieces. Nothing here changes the bag or the gold;
 * the results are for showing and asking.
 */
#include "common/template/data/equip.h"
#include "common/template/checkedProduct.h"

#include <algorithm>

#include "common/system/core.h"
#include "common/template/listtext.h"

namespace common::template_::data::equip {

namespace {

constexpr std::size_t kSourcesShown = 3;

// Materials live in this same table, so recipe ids and `getten` ids are both looked up in equip
// itself.
std::optional<TableFault> checkEquip(const Table& equip) {
    for (const auto& [id, row] : equip.data) {
        std::string why;
        const auto recipe = decodeCompose(row.text("compose"), &why);
        if (!recipe) return TableFault{id, "compose", why};
        for (const ingredient& entry : *recipe) {
            if (auto fault = missingRowFault(equip, row, "compose", entry.id)) return fault;
        }
        // "0" (materials) and "" name nothing.
        const std::string gettenText = row.text("getten");
        // The empty text is turned into 0 before parsing, so that only text which is really no
        // number becomes a fault.
        const std::optional<int64_t> getten =
            gettenText.empty() ? std::optional<int64_t>(0) : listtext::toWhole(gettenText);
        if (!getten) {
            return TableFault{id, "getten",
                              listtext::inQuotes(row.text("getten")) + " is not an id"};
        }
        if (*getten != 0) {
            if (auto fault = missingRowFault(equip, row, "getten", *getten)) return fault;
        }
    }
    return std::nullopt;
}

int64_t held(const bagList& bag, int64_t id) {
    const auto found = bag.find(id);
    return found == bag.end() ? 0 : found->second;
}

// An empty recipe is never short.
bool anyShort(const std::vector<ingredient>& recipe, const bagList& bag) {
    return std::any_of(recipe.begin(), recipe.end(),
                       [&](const ingredient& entry) { return held(bag, entry.id) < entry.count; });
}

// The lists are added after loading, so a missing or non-array field is normal and gives an empty
// list. Elements that are not whole numbers are dropped.
std::vector<int64_t> sortedList(const templateRow& row, std::string_view field) {
    std::vector<int64_t> ids;
    const Json* list = row.get(field);
    if (!list || !list->is_array()) return ids;
    for (const Json& value : *list) {
        if (const std::optional<int64_t> id = wholeNumber(value)) ids.push_back(*id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<source> firstSources(const std::vector<int64_t>& ids, int64_t reached,
                                 const char* open) {
    std::vector<source> shown;
    // The ids arrive sorted, so the lowest three are shown. With 2, 5, 9, 12 and progress 5, the
    // first two get the open label, 9 gets the closed one and 12 is left out.
    for (std::size_t i = 0; i < ids.size() && i < kSourcesShown; ++i) {
        shown.push_back({ids[i], ids[i] <= reached ? open : "未开放"});
    }
    return shown;
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"equip",
                              {{"id", integer},
                               {"group", integer},
                               {"name", text},
                               {"desc", text},
                               {"lv", integer},
                               {"propName", text},
                               {"propNum", integer},
                               {"compose", text},
                               {"icon", text},
                               {"passive", integer},
                               {"gold", integer},
                               {"limit", integer},
                               {"composeGold", integer},
                               {"getten", text},
                               {"stack", integer}},
                              checkEquip};
    return table;
}

// All or nothing: one bad entry discards those already decoded. "101,2;102,1" gives two of 101 and
// one of 102.
std::optional<std::vector<ingredient>> decodeCompose(std::string_view text, std::string* why) {
    std::vector<ingredient> recipe;
    const std::vector<std::string> entries = listtext::split(text, ';');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto values = listtext::entryWholes(entries[i], i, why);
        if (!values) return std::nullopt;
        if (values->size() != 2) {
            if (why) *why = listtext::countFault(i, values->size(), "2");
            return std::nullopt;
        }
        recipe.push_back({(*values)[0], (*values)[1]});
    }
    return recipe;
}

// An empty result means either a recipe without materials or, after the printed fault, a text that
// did not decode.
std::vector<ingredient> composeOf(const templateRow& row) {
    std::string why;
    auto recipe = decodeCompose(row.text("compose"), &why);
    if (!recipe) {
        fieldFault("equip", row, "compose", why);
        return {};
    }
    return std::move(*recipe);
}

int64_t gettenOf(const templateRow& row) {
    // Text that is no number reads as 0 here; the load check has already refused such text in a
    // loaded table.
    return listtext::toWhole(row.text("getten")).value_or(0);
}

// The lines point into equip, so the list must not outlive the table.
std::vector<composable> composeList(const Table& equip, const bagList& bag,
                                    int64_t multiBattleClear) {
    std::vector<composable> list;
    for (const auto& [id, row] : equip.data) {
        const int64_t getten = gettenOf(row);
        // Tests for the key and not the count: an entry with 0 pieces left still lists its recipe.
        if (getten == 0 || !bag.count(getten)) continue;
        if (row.integer("group") == 0) continue;
        const int64_t limit = row.integer("limit");
        // A `limit` of 3 hides the row at progress 2 and shows it from 3 on.
        if (limit != 0 && limit > multiBattleClear) continue;
        list.push_back({&row, anyShort(composeOf(row), bag)});
    }
    return list;
}

composeCheck checkCompose(const Table& equip, const templateRow& row, const bagList& bag,
                          int64_t gold) {
    const std::vector<ingredient> recipe = composeOf(row);
    // Gold is tested first: with both short the player hears only of the gold.
    if (gold < row.integer("composeGold")) return {verdict::goldShort, goldShortText};
    if (anyShort(recipe, bag)) return {verdict::materialShort, materialShortText};
    std::string names;
    for (const ingredient& entry : recipe) {
        // A material without a row appears as its id, so the question still lists the whole
        // recipe.
        const templateRow* material = equip.find(entry.id);
        if (!names.empty()) names += ", ";
        names += (material ? material->text("name") : std::to_string(entry.id)) + "×" +
                 std::to_string(entry.count);
    }
    return {verdict::ok, "确认消耗『" + names + "』制作该装备吗？"};
}

sources whereToGet(const templateRow& row, int64_t pvePointClear, int64_t multiBattleClear) {
    return {firstSources(sortedList(row, "pointList"), pvePointClear, "前往"),
            firstSources(sortedList(row, "multiList"), multiBattleClear, "可攻打")};
}

// 25 pieces with `stack` 10 fill two cells and a third with the rest; 20 fill exactly two. Adding
// the rest after the division avoids the overflow that rounding up by count + stack - 1 could
// cause.
int64_t cellCount(int64_t count, int64_t stack) {
    if (count <= 0) return 0;
    if (stack <= 0) return count;
    return count / stack + (count % stack != 0 ? 1 : 0);
}

int64_t piecesOfCell(int64_t count, int64_t stack, int64_t n) {
    // Also keeps the subtraction below in range: for a valid n the cells before it hold fewer than
    // count pieces. With 25 pieces and `stack` 10, cell 3 holds 25 - 20 = 5.
    if (n < 1 || n > cellCount(count, stack)) return 0;
    if (stack <= 0) return 1;
    return std::min(stack, count - (n - 1) * stack);
}

// The cells point into equip and hold the whole count of an id; cellCount and piecesOfCell split
// it into stacks.
std::vector<bagCell> bagCells(const Table& equip, const bagList& bag) {
    std::vector<bagCell> cells;
    for (const auto& [id, count] : bag) {
        if (count <= 0) continue;
        const templateRow* row = equip.find(id);
        if (!row) {
            common::system::core::print("equip has no row " + std::to_string(id) +
                                        " for a bag entry");
            continue;
        }
        cells.push_back({row, count});
    }
    return cells;
}

int64_t saleGold(const templateRow& row, int64_t count) {
    const int64_t gold = row.integer("gold");
    int64_t product = 0;
    // The overflow test must come first, because a wrapped product could fall inside the bounds by
    // chance.
    if (!__builtin_mul_overflow(gold, count, &product) && product <= kLargestProduct &&
        product >= -kLargestProduct)
        return product;
    // The sign is taken from the factors, since the product may have wrapped. Gold 10^10 times
    // 10^6 pieces is 10^16, above 2^53, and gives the positive bound.
    const int64_t bound = (gold < 0) != (count < 0) ? -kLargestProduct : kLargestProduct;
    common::system::core::print("equip " + std::to_string(row.id()) + ": gold " +
                                std::to_string(gold) + " times " + std::to_string(count) +
                                " passes 2^53; the sale reads " + std::to_string(bound));
    return bound;
}

int64_t addSaleGold(int64_t total, int64_t gold) {
    int64_t sum = 0;
    // A sum overflows only when both parts have the same sign, so the sign of gold tells which
    // bound applies. The clamp then covers sums that fit 64 bits but pass 2^53.
    if (__builtin_add_overflow(total, gold, &sum)) sum = gold < 0 ? -kLargestProduct : kLargestProduct;
    return std::clamp(sum, -kLargestProduct, kLargestProduct);
}

}  // namespace common::template_::data::equip
