/*
 * Decodes reward bundles and chooses what each screen shows of them. A bundle goes through
 * shownEntries first, which picks the entries; the caller then passes each one, with the same
 * screen and bundle, to entryName, entryImage and countText. An entry's code decides whether its
 * id is looked up in a template table or the entry is drawn from fixed words and pictures.
 * Decoding exists in a strict form, used by the load check, and a tolerant one, used for display.
 */
#include "common/template/data/reward.h"

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::reward {

namespace {

// The message in checkBundles spells this limit out as "1 to 12", so the two must change together.
constexpr std::size_t kMostEntries = 12;

bool inBlocks(int64_t id) {
    struct block {
        int64_t first;
        int64_t last;
    };
    static const block blocks[] = {{1, 2},       {100, 143},   {1001, 1002}, {2002, 2003},
                                   {2010, 2021}, {5001, 5106}, {7001, 7006}, {7020, 7048},
                                   {8000, 8021}, {9000, 9009}};
    // Both ends of a block belong to it: 143 is accepted and 144 is not. A bundle with an id
    // outside these ranges needs its block added here, or the whole table is reported as faulty.
    for (const block& b : blocks) {
        if (id >= b.first && id <= b.last) return true;
    }
    return false;
}

std::optional<TableFault> checkBundles(const Table& bundles) {
    for (const auto& [id, row] : bundles.data) {
        if (!inBlocks(id))
            return TableFault{id, "id", std::to_string(id) + " is in no bundle block"};
        std::string why;
        // Uses the strict decoder, so one bad entry faults the bundle. An empty `itemList` that
        // decodes to no entries is caught by the count test below.
        const auto entries = decodeItemList(row.text("itemList"), &why);
        if (!entries) return TableFault{id, "itemList", why};
        if (entries->empty() || entries->size() > kMostEntries) {
            return TableFault{id, "itemList",
                              std::to_string(entries->size()) + " entries, 1 to 12 wanted"};
        }
    }
    return std::nullopt;
}

const templateRow* templateOf(const entry& shown) {
    const std::string table = tableOfCode(shown.code);
    // Null has two meanings here: the code has no table, as with currencies, or the table has no
    // row for the id. hasTemplate tells the two apart.
    return table.empty() ? nullptr : gamedata::row(table, shown.id);
}

bool hasTemplate(const entry& shown) {
    // A code without a table needs no row, so currencies pass whatever their id is; without the
    // first test they would be dropped from every screen.
    return tableOfCode(shown.code).empty() || templateOf(shown) != nullptr;
}

std::string currencyName(reader screen, int64_t code) {
    switch (code) {
        case codeGold:
            return "金币";
        case codeCrystals:
            return screen == reader::calendar                                ? "魔晶"
                   : screen == reader::vipPopup || screen == reader::mailbox ? "魔晶石"
                                                                             : "晶石";
        case codeStamina:
            return "活跃";
        case codeCharm:
            return "魅力值";
        case codeExp:
            return "经验";
        case codeDiamonds:
            return "钻石";
        default:
            return "";
    }
}

std::string currencyImage(reader screen, int64_t code) {
    switch (code) {
        case codeGold:
            return screen == reader::vipPopup ? "tvUI/gold.png" : "tvUI/gold_gift.png";
        case codeCrystals:
            return "tvUI/jew_gift2.png";
        case codeStamina:
            return "tvUI/active_gift.png";
        case codeCharm:
            return "tvUI/charm_gift.png";
        case codeExp:
            return "tvUI/exp_gift.png";
        case codeDiamonds:
            return "tvUI/jew_gift.png";
        default:
            return "";
    }
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "reward",
        {{"id", integer}, {"name", text}, {"info", text}, {"itemList", text}, {"icon", text}},
        checkBundles};
    return table;
}

std::optional<std::vector<entry>> decodeItemList(std::string_view text, std::string* why) {
    std::vector<entry> entries;
    const std::vector<std::string> pieces = listtext::split(text, ';');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto values = listtext::entryWholes(pieces[i], i, why);
        // The entries decoded so far are discarded, so a caller gets the full list or nothing,
        // with the reason left in why by the failing step.
        if (!values) return std::nullopt;
        if (values->size() != 3) {
            if (why) *why = listtext::countFault(i, values->size(), "3");
            return std::nullopt;
        }
        entries.push_back({(*values)[0], (*values)[1], (*values)[2]});
    }
    return entries;
}

std::vector<entry> entriesOf(const templateRow& bundle) {
    std::vector<entry> entries;
    const std::vector<std::string> pieces = listtext::split(bundle.text("itemList"), ';');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string why;
        const auto values = listtext::entryWholes(pieces[i], i, &why);
        // Unlike decodeItemList, a bad entry costs only itself: if the second of three is
        // malformed, the first and third are still returned in order.
        if (values && values->size() == 3) {
            entries.push_back({(*values)[0], (*values)[1], (*values)[2]});
            continue;
        }
        // When the numbers themselves did not read, why already holds the reason from entryWholes;
        // it is replaced only when they read but their count is wrong.
        if (values) why = listtext::countFault(i, values->size(), "3");
        fieldFault("reward", bundle, "itemList", why + "; entry skipped");
    }
    return entries;
}

std::string tableOfCode(int64_t code) {
    switch (code) {
        case codeItem:
            return "item";
        case codeBadge:
        case codeBadgeCrystals:
            return "badge";
        case codeEquip:
            return "equip";
        case codeStone:
            return "magicStone";
        default:
            return "";
    }
}

std::vector<entry> shownEntries(reader screen, const templateRow& bundle) {
    const bool packsShown = screen == reader::questBoard || screen == reader::mailbox;
    // Decided before `itemList` is read, so a pack is shown even if its entries have no templates.
    // On the other screens the `icon` has no effect on the choice.
    if (packsShown && !bundle.text("icon").empty()) return {entry{codePack, 0, 0}};
    std::vector<entry> shown;
    for (const entry& e : entriesOf(bundle)) {
        if (!hasTemplate(e)) continue;
        shown.push_back(e);
        // Stops after the first entry that can be shown, not the first written. If
        // "6,999,1;1,0,500" names an item without a row, these two screens show the 500 gold.
        if (screen == reader::questBoard || screen == reader::calendar) break;
    }
    return shown;
}

std::vector<entry> shownEntries(reader screen, int64_t bundleId) {
    const templateRow* bundle = gamedata::row("reward", bundleId);
    return bundle ? shownEntries(screen, *bundle) : std::vector<entry>{};
}

bool mailboxFullSize(const std::vector<entry>& shown) {
    // An empty list also gives false, and the size test guards the call to front.
    return shown.size() == 1 && shown.front().code != codePack;
}

std::string entryName(reader screen, const entry& shown, const templateRow& bundle) {
    // Must come before the lookup: a pack has no table, so it would otherwise fall through to
    // currencyName and get an empty name.
    if (shown.code == codePack) return bundle.text("info");
    const templateRow* row = templateOf(shown);
    // After shownEntries a missing row means a currency here. An entry passed in directly whose
    // item has no row gets "", because its code matches no currency.
    if (!row) return currencyName(screen, shown.code);
    if (shown.code == codeBadgeCrystals) {
        return row->text("name") + (screen == reader::vipPopup ? "碎片" : "结晶");
    }
    return row->text("name");
}

std::string entryImage(reader screen, const entry& shown, const templateRow& bundle) {
    if (shown.code == codePack) return "item/gift_" + bundle.text("icon") + ".png";
    const templateRow* row = templateOf(shown);
    if (!row) return currencyImage(screen, shown.code);
    // Badge rows name their picture in `img`, the other template tables in `icon`, so a new code
    // with a table must be sorted into the right branch.
    if (shown.code == codeBadge || shown.code == codeBadgeCrystals) {
        return "Image/icon_circle_" + row->text("img") + ".png";
    }
    return "item/icon_item_" + row->text("icon") + ".png";
}

std::string countText(reader screen, const entry& shown) {
    if (screen == reader::vipPopup) {
        if (shown.code == codeGold && shown.count >= 10000) {
            // The cast comes before the division to keep the fraction; whole-number division would
            // turn 15000 into 1. Gold of 9999 is still written in full, as are large counts of
            // other goods.
            return "×" +
                   common::system::core::numberText(static_cast<double>(shown.count) / 10000) +
                   "万";
        }
        return "×" + std::to_string(shown.count);
    }
    if (screen == reader::calendar && shown.code == codeBadgeCrystals) {
        return "结晶x" + std::to_string(shown.count);
    }
    return "x" + std::to_string(shown.count);
}

}  // namespace common::template_::data::reward
