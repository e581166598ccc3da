/*
 * Checks the magic stone table at load, decodes its recipes and gates, and decides which stones
 * are listed, offered or placed in a team. Rows are either materials, marked by a cost of -1, or
 * levels of a line, which share a group. checkStones gathers the levels of each line and hands
 * them to checkLine, which enforces consecutive ids; levelList depends on that when it takes id -
 * 1 for the level below. The lists return pointers into the table, so it must outlive them.
 */
#include "common/template/data/magicStone.h"

#include <algorithm>

#include "common/system/core.h"
#include "common/template/listtext.h"

namespace common::template_::data::magicStone {

namespace {

bool inRanges(int64_t id) { return (id >= 1 && id <= 256) || (id >= 5001 && id <= 5071); }

// Expects the levels of one line, sorted by `lv` and not empty, since front() is read at once.
// Returns the first fault found.
std::optional<TableFault> checkLine(const Table& stones,
                                    const std::vector<const templateRow*>& levels) {
    const templateRow& first = *levels.front();
    std::optional<int64_t> key;  // the last ingredient of level 1
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const templateRow& row = *levels[i];
        // Level and id must rise together from the first row: if level 1 has id 11, index 2 must
        // hold level 3 with id 13. A gap, a repeated level or a line starting above level 1 fails
        // here.
        if (row.integer("lv") != static_cast<int64_t>(i) + 1 ||
            row.id() != first.id() + static_cast<int64_t>(i)) {
            return TableFault{row.id(), "lv",
                              "level " + std::to_string(row.integer("lv")) + " of line " +
                                  std::to_string(row.integer("group")) +
                                  " breaks the run of consecutive ids from level 1"};
        }
        std::string why;
        const auto recipe = equip::decodeCompose(row.text("compose"), &why);
        if (!recipe) return TableFault{row.id(), "compose", why};
        for (const ingredient& entry : *recipe) {
            // Each ingredient must itself be a row of this table, be it a material or a stone.
            if (auto fault = missingRowFault(stones, row, "compose", entry.id)) return fault;
        }
        if (recipe->empty()) {
            // Only a line of one level is made without a recipe; a later level needs the one
            // below it, and a level 1 with later levels is composed like theirs.
            if (levels.size() == 1) continue;
            return TableFault{row.id(), "compose",
                              "is empty in line " + std::to_string(row.integer("group")) +
                                  " of " + std::to_string(levels.size()) + " levels"};
        }
        // Each level after the first uses up one stone of the level below as its first ingredient,
        // so the recipe of id 12 must start with 11 and a count of 1.
        if (i > 0 && (recipe->front().id != row.id() - 1 || recipe->front().count != 1)) {
            return TableFault{
                row.id(), "compose",
                "does not start with the level below, " + std::to_string(row.id() - 1) + ",1"};
        }
        // Level 1 sets the key material and the later levels are held to it. A single level
        // without a recipe never gets here, so `key` stays empty for it.
        if (i == 0) key = recipe->back().id;
        if (recipe->back().id != key) {
            return TableFault{
                row.id(), "compose",
                "does not end with the line's key material " + std::to_string(key.value_or(0))};
        }
    }
    // Text that is not a whole number becomes -1 and fails together with the negative ids. Only
    // level 1 is tested.
    const int64_t getten = listtext::toWhole(first.text("getten")).value_or(-1);
    if (getten < 0) return TableFault{first.id(), "getten", "is not an id"};
    // A getten of 0 is accepted for any line, and a line without a recipe has no key to compare
    // with.
    if (getten != 0 && key && getten != *key) {
        return TableFault{
            first.id(), "getten",
            std::to_string(getten) + " is not the key material " + std::to_string(*key)};
    }
    return std::nullopt;
}

// Ids and limits are tested row by row, materials included; the line rules wait until all rows are
// grouped, because one line's rows need not be neighbours.
std::optional<TableFault> checkStones(const Table& stones) {
    std::map<int64_t, std::vector<const templateRow*>> lines;
    for (const auto& [id, row] : stones.data) {
        if (!inRanges(id))
            return TableFault{id, "id", std::to_string(id) + " is outside 1-256 and 5001-5071"};
        std::string why;
        if (!decodeLimit(row.text("limit"), &why)) return TableFault{id, "limit", why};
        if (!isMaterial(row)) lines[row.integer("group")].push_back(&row);
    }
    for (auto& [group, levels] : lines) {
        // Rows of equal level may land in either order, which does no harm: checkLine refuses a
        // repeated level whichever comes first.
        std::sort(levels.begin(), levels.end(), [](const templateRow* a, const templateRow* b) {
            return a->integer("lv") < b->integer("lv");
        });
        if (auto fault = checkLine(stones, levels)) return fault;
    }
    return std::nullopt;
}

}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"magicStone",
                              {{"id", integer},
                               {"group", integer},
                               {"name", text},
                               {"desc", text},
                               {"compose", text},
                               {"isFunc", integer},
                               {"skillId", integer},
                               {"cost", integer},
                               {"mp", integer},
                               {"icon", text},
                               {"factions", integer},
                               {"lv", integer},
                               {"type", integer},
                               {"effect", integer},
                               {"gold", integer},
                               {"desc1", text},
                               {"getten", text},
                               {"limit", text},
                               {"stack", integer}},
                              checkStones};
    return table;
}

// Materials are told apart by this cost alone; their group and level are not consulted.
bool isMaterial(const templateRow& row) { return row.integer("cost") == -1; }

std::string displayName(const templateRow& row) {
    if (isMaterial(row)) return row.text("name");
    return row.text("name") + " Lv" + std::to_string(row.integer("lv"));
}

// An unreadable recipe is reported and comes back as an empty list, the same result as for a stone
// that has no recipe.
std::vector<ingredient> composeOf(const templateRow& row) {
    std::string why;
    auto recipe = equip::decodeCompose(row.text("compose"), &why);
    if (!recipe) {
        fieldFault("magicStone", row, "compose", why);
        return {};
    }
    // The move is needed to avoid a copy, as the list sits inside the optional.
    return std::move(*recipe);
}

// "3;0" gives a single gate of 3 and a multi gate of 0, which offered() treats as open. "0;0" is
// therefore open to everyone, whereas a plain "0" means never. `why` may be null and is written
// only on failure.
std::optional<gates> decodeLimit(std::string_view text, std::string* why) {
    if (text == "0") return gates{true, 0, 0};
    // Without a semicolon substr takes the whole text and `multi` stays empty, so a lone "5" is
    // refused.
    const std::size_t semicolon = text.find(';');
    const auto single = listtext::toWhole(text.substr(0, semicolon));
    const auto multi =
        semicolon == text.npos ? std::nullopt : listtext::toWhole(text.substr(semicolon + 1));
    if (!single || !multi) {
        if (why) *why = listtext::inQuotes(text) + " is neither \"0\" nor two whole numbers";
        return std::nullopt;
    }
    return gates{false, *single, *multi};
}

// The line's getten item has to be in the bag before the gates count. With limit "3;0", a
// pvePointClear of 3 is enough and multiBattleClear plays no part.
bool offered(const templateRow& levelOne, const stoneBag& bag, int64_t pvePointClear,
             int64_t multiBattleClear) {
    const int64_t getten = listtext::toWhole(levelOne.text("getten")).value_or(0);
    if (getten == 0 || !bag.count(getten)) return false;
    const std::optional<gates> gate = decodeLimit(levelOne.text("limit"));
    // An unreadable limit hides the stone, just as "0" does.
    if (!gate || gate->never) return false;
    return (gate->single == 0 || gate->single <= pvePointClear) &&
           (gate->multi == 0 || gate->multi <= multiBattleClear);
}

// One row per line, its level 1, ordered by group; rows of equal group keep the table's order.
std::vector<const templateRow*> lineList(const Table& stones) {
    std::vector<const templateRow*> lines;
    for (const auto& [id, row] : stones.data) {
        if (!isMaterial(row) && row.integer("lv") == 1) lines.push_back(&row);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const templateRow* a, const templateRow* b) {
        return a->integer("group") < b->integer("group");
    });
    return lines;
}

// A level above 1 shows once the stone just below it is in the bag: id 13 needs 12. Level 1 has no
// stone below and goes by its getten item instead. The limit gates are not looked at here.
std::vector<const templateRow*> levelList(const Table& stones, int64_t group, const stoneBag& bag) {
    std::vector<const templateRow*> levels;
    for (const auto& [id, row] : stones.data) {
        if (isMaterial(row) || row.integer("group") != group) continue;
        const bool shown = row.integer("lv") == 1
                               ? bag.count(listtext::toWhole(row.text("getten")).value_or(0)) > 0
                               : bag.count(id - 1) > 0;
        if (shown) levels.push_back(&row);
    }
    std::stable_sort(levels.begin(), levels.end(), [](const templateRow* a, const templateRow* b) {
        return a->integer("lv") < b->integer("lv");
    });
    return levels;
}

// Tests only that a recipe text is present; composeOf does the decoding.
bool composable(const templateRow& row) { return !isMaterial(row) && !row.text("compose").empty(); }

// Answers whether one more stone fits beside those in `placed`, which should not yet contain it:
// the stone would match its own group and type and be refused.
bool canPlace(const Table& stones, const std::vector<int64_t>& placed, int64_t stone,
              int64_t insightBudget) {
    const templateRow* joining = stones.find(stone);
    if (!joining || isMaterial(*joining)) return false;
    int64_t load = joining->integer("cost");
    for (const int64_t id : placed) {
        const templateRow* row = stones.find(id);
        if (!row) {
            common::system::core::print("magicStone has no row " + std::to_string(id) +
                                        " in a team slot");
            // An id without a row is printed and then ignored, so it adds no load and blocks
            // nothing.
            continue;
        }
        // Group and type must both match to clash, which keeps two levels of one line apart when
        // they share a type.
        if (row->integer("group") == joining->integer("group") &&
            row->integer("type") == joining->integer("type")) {
            return false;
        }
        load += row->integer("cost");
    }
    // The budget may be used up exactly: costs of 4 and 6 fit a budget of 10.
    return load <= insightBudget;
}

}  // namespace common::template_::data::magicStone
