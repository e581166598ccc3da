/*
 * Lays out the bag's wearable pieces as numbered rows, finds the row at a position and turns taps
 * into badge requests. build makes consecutive runs of positions, and at reads a row from its run
 * unless the changed map has an entry for it. A tap that puts a piece on stores the row's position
 * in toEquipIndex; putOn later writes the badge into that row, while takenOff frees one. Neither
 * touches the runs, so positions hold until the next build.
 */
#include "scene/equipRows.h"

#include <algorithm>
#include <utility>

#include "common/system/core.h"
#include "common/template/templateRow.h"

namespace scene::equipRows {
namespace {

namespace core = common::system::core;
using common::template_::wholeNumber;

std::int64_t templateOf(const logic::userdata::IdRecordMap& badges, std::int64_t id) {
    const auto found = badges.find(id);
    // A badge without a usable record counts as template 0, which puts it ahead of positive
    // template ids in build's sort.
    if (found == badges.end() || !found->second.is_object()) return 0;
    return wholeNumber(found->second.value("tid", Json())).value_or(0);
}

std::optional<std::int64_t> slotOneOf(const logic::userdata::IdRecordMap& badges, std::int64_t id) {
    const auto found = badges.find(id);
    return found == badges.end() ? std::nullopt : slotOne(found->second);
}

// The badge's own piece off (when it wears one), then this row's piece on, remembered.
void equipRequests(std::vector<Request>& sent, Rows& rows, const Row& row, std::int64_t equipping,
                   const logic::userdata::IdRecordMap& badges) {
    // Slot 1 is read from the badge records at the time of the tap; an empty slot sends no
    // take-off request.
    if (const std::optional<std::int64_t> own = slotOneOf(badges, equipping))
        sent.push_back({"badgeUnEquip", equipping, *own});
    sent.push_back({"badgeEquip", equipping, row.equipId});
    rows.toEquipIndex = row.index;
}

}  // namespace

std::optional<std::int64_t> slotOne(const Json& badge) {
    if (!badge.is_object()) return std::nullopt;
    const Json slots = badge.value("equipList", Json());
    Json value;
    if (slots.is_object()) {
        value = slots.value("1", Json());
    } else if (slots.is_array() && !slots.empty()) {
        value = slots[0];
    }
    const std::optional<std::int64_t> id = wholeNumber(value);
    if (!id || *id == 0) return std::nullopt;
    return id;
}

Rows build(const common::template_::Table* equip, const logic::userdata::IdCountMap& bag,
           const logic::userdata::IdRecordMap& badges) {
    Rows rows;
    for (const auto& [equipId, count] : bag) {
        if (count <= 0) continue;
        const common::template_::templateRow* row = equip ? equip->find(equipId) : nullptr;
        if (!row) {
            core::print("equipChoose: equipment " + std::to_string(equipId) +
                        " has no row in equip, not listed");
            continue;
        }
        if (row->integer("group") == 0) continue;
        // Runs follow each other without gaps: with counts 3 and 2 the first takes positions 1 to
        // 3, the second starts at 4 and size ends at 5. The search in at relies on these ascending
        // starts.
        Run run{equipId, rows.size + 1, count, {}};
        // Each badge wears one piece: the first badges wearing it fill the first rows.
        for (const auto& [badgeId, record] : badges) {
            // Keeps the worn rows inside the run: with 2 pieces and 3 badges wearing the kind, the
            // first two in map order fill it and the third gets no row.
            if (static_cast<std::int64_t>(run.wearers.size()) == count) break;
            if (slotOne(record) == equipId) run.wearers.push_back(badgeId);
        }
        // Sorted after the cut above, so the order among the chosen badges changes but not the
        // choice.
        std::stable_sort(run.wearers.begin(), run.wearers.end(),
                         [&badges](std::int64_t a, std::int64_t b) {
                             return templateOf(badges, a) < templateOf(badges, b);
                         });
        rows.size += count;
        rows.runs.push_back(std::move(run));
    }
    return rows;
}

std::optional<Row> at(const Rows& rows, std::int64_t index) {
    if (index < 1 || index > rows.size) return std::nullopt;
    // upper_bound gives the first run starting after the index, so the one before it holds the
    // row: with runs starting at 1 and 4, index 3 falls in the first and index 4 in the second.
    // The range check above ensures there is a run to step back to.
    const auto run = std::upper_bound(rows.runs.begin(), rows.runs.end(), index,
                                      [](std::int64_t i, const Run& r) { return i < r.first; }) -
                     1;
    Row row{index, run->equipId, std::nullopt};
    const auto changed = rows.changed.find(index);
    // An entry wins even when it holds no badge; otherwise a freed row would show its opening
    // wearer again.
    if (changed != rows.changed.end()) {
        row.badge = changed->second;
    } else if (const std::int64_t offset = index - run->first;
               offset < static_cast<std::int64_t>(run->wearers.size())) {
        row.badge = run->wearers[static_cast<std::size_t>(offset)];
    }
    return row;
}

std::optional<std::int64_t> takenOff(Rows& rows, std::int64_t equipId, std::int64_t badgeId) {
    const auto run = std::find_if(rows.runs.begin(), rows.runs.end(),
                                  [equipId](const Run& r) { return r.equipId == equipId; });
    if (run == rows.runs.end()) return std::nullopt;
    // The worn rows are the opening's wearers not changed since, and the changed rows.
    std::optional<std::int64_t> first;
    for (std::size_t i = 0; i < run->wearers.size(); ++i) {
        const std::int64_t index = run->first + static_cast<std::int64_t>(i);
        if (run->wearers[i] == badgeId && !rows.changed.contains(index)) {
            first = index;
            break;
        }
    }
    for (auto it = rows.changed.lower_bound(run->first);
         it != rows.changed.end() && it->first < run->first + run->count; ++it) {
        if (it->second == badgeId) {
            // Both searches can find a row of this badge; the lower position is the one freed.
            if (!first || it->first < *first) first = it->first;
            break;
        }
    }
    // The empty entry is stored, not erased, because it has to hide the opening wearer.
    if (first) rows.changed[*first] = std::nullopt;
    return first;
}

std::optional<std::int64_t> putOn(Rows& rows, std::int64_t equipId, std::int64_t badgeId,
                                  std::int64_t equippingBadge) {
    if (!rows.toEquipIndex) return std::nullopt;
    const std::optional<Row> row = at(rows, *rows.toEquipIndex);
    // An answer that doesn't match leaves toEquipIndex set, so the right one can still be placed
    // later.
    if (!row || row->equipId != equipId || badgeId != equippingBadge) return std::nullopt;
    rows.changed[row->index] = badgeId;
    rows.toEquipIndex.reset();
    return row->index;
}

std::vector<Request> tapWearer(Rows& rows, const Row& row, std::int64_t equipping,
                               const logic::userdata::IdRecordMap& badges) {
    std::vector<Request> sent;
    if (!row.badge) return sent;
    const std::optional<std::int64_t> worn = slotOneOf(badges, *row.badge);
    if (*row.badge == equipping) {
        if (worn) sent.push_back({"badgeUnEquip", equipping, *worn});
        return sent;
    }
    // The wearer gives the piece up before the equipping badge asks for it, so the order of the
    // requests matters.
    if (worn) sent.push_back({"badgeUnEquip", *row.badge, *worn});
    equipRequests(sent, rows, row, equipping, badges);
    return sent;
}

std::vector<Request> tapEquip(Rows& rows, const Row& row, std::int64_t equipping,
                              const logic::userdata::IdRecordMap& badges) {
    std::vector<Request> sent;
    if (row.badge) return sent;
    equipRequests(sent, rows, row, equipping, badges);
    return sent;
}

}  // namespace scene::equipRows
