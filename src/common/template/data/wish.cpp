/*
 * Decodes the list fields of a wish row on demand and picks the entry that belongs to a level. All
 * three list decoders rest on one whole-number decoder, and the two plain lists also share one
 * lookup. The decoders pass the reason for a failure back to their caller, while the lookups
 * report it with the row and field and return an empty result, or 0 for the highest level. That
 * highest level comes from the passive table and also limits the upgrade cost.
 */
#include "common/template/data/wish.h"

#include <algorithm>

#include "common/template/gamedata.h"
#include "common/template/listtext.h"

namespace common::template_::data::wish {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"wish",
                              {{"id", integer},
                               {"passiveList", text},
                               {"spNeed", text},
                               {"name", text},
                               {"desc", text},
                               {"open", integer},
                               {"weight", integer},
                               {"res", text},
                               {"battleCnt", text},
                               {"roleTid", integer}}};
    return table;
}

namespace {

std::optional<std::vector<int64_t>> decodeWholes(std::string_view text, std::string* why) {
    return listtext::wholes(text, ',', why);
}

// Entry lv (from 1) of a whole-number list field.
std::optional<int64_t> entryAt(const templateRow& wish, std::string_view field, int64_t lv) {
    std::string why;
    const auto values = decodeWholes(wish.text(field), &why);
    if (!values) {
        fieldFault("wish", wish, field, why);
        return std::nullopt;
    }
    // Levels count from 1 and the vector from 0, so this test must precede the subtraction. In
    // "6000,6001" level 2 gives 6001, while levels 0 and 3 give nothing.
    if (lv < 1 || lv > static_cast<int64_t>(values->size())) return std::nullopt;
    return (*values)[static_cast<std::size_t>(lv - 1)];
}

}  // namespace

std::optional<std::vector<int64_t>> decodePassiveList(std::string_view text, std::string* why) {
    return decodeWholes(text, why);
}

std::optional<std::vector<int64_t>> decodeSpNeed(std::string_view text, std::string* why) {
    return decodeWholes(text, why);
}

std::optional<std::vector<battleCntEntry>> decodeBattleCnt(std::string_view text,
                                                           std::string* why) {
    std::vector<battleCntEntry> entries;
    const std::vector<std::string> parts = listtext::split(text, ';');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto values = decodeWholes(parts[i], why);
        // One bad entry drops the whole list, because skipping it would shift the entries of the
        // levels after it.
        if (!values) return std::nullopt;
        if (values->size() != 2) {
            if (why) *why = listtext::countFault(i, values->size(), "2");
            return std::nullopt;
        }
        entries.push_back({(*values)[0], (*values)[1]});
    }
    return entries;
}

std::optional<int64_t> passiveAt(const templateRow& wish, int64_t lv) {
    return entryAt(wish, "passiveList", lv);
}

std::optional<int64_t> upgradeCost(const templateRow& wish, int64_t lv) {
    // The limit comes first, so an entry that `spNeed` holds for the top level is not returned. If
    // `passiveList` does not decode, the limit is 0 and no level has a cost.
    if (lv >= highestLevel(wish)) return std::nullopt;
    return entryAt(wish, "spNeed", lv);
}

std::optional<battleCntEntry> battleCntAt(const templateRow& wish, int64_t lv) {
    std::string why;
    const auto entries = decodeBattleCnt(wish.text("battleCnt"), &why);
    if (!entries) {
        fieldFault("wish", wish, "battleCnt", why);
        return std::nullopt;
    }
    // An empty list must leave here, or the clamp below would give 0 and the index at - 1 would
    // wrap around.
    if (entries->empty() || lv < 1) return std::nullopt;
    // With two entries, level 2 and level 5 both take the second.
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(lv), entries->size());
    return (*entries)[at - 1];
}

int64_t highestLevel(const templateRow& wish) {
    std::string why;
    const auto ids = decodeWholes(wish.text("passiveList"), &why);
    if (!ids) {
        fieldFault("wish", wish, "passiveList", why);
        return 0;
    }
    if (ids->empty()) return 0;
    // The last passive's own level wins over the number of entries: three entries that end in a
    // passive of level 5 give 5.
    if (const templateRow* last = gamedata::row("passive", ids->back())) {
        return last->integer("level");
    }
    return static_cast<int64_t>(ids->size());
}

std::string iconFile(const templateRow& wish) {
    return "item/icon_type_" + wish.text("res") + ".png";
}

}  // namespace common::template_::data::wish
