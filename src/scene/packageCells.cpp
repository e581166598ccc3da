/*
 * Turns the bag's counts per template id into sorted runs of cells, then answers which cell stands
 * at a place. build makes one run per entry, or two where badges wear some of its pieces, orders
 * them by the key from sortKey, and only then numbers their places. at relies on that numbering
 * for a binary search. The worn counts are computed apart by wornCounts and passed in, and no
 * state is kept between calls.
 */
#include "scene/packageCells.h"

#include <algorithm>
#include <set>
#include <string>

#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/equip.h"
#include "common/template/templateRow.h"
#include "scene/sort.h"

namespace scene::packageCells {
namespace {

namespace core = common::system::core;
namespace equipData = common::template_::data::equip;

// One level, or one class, moves a key by this much, so it outweighs the id only while ids differ
// by less than 10000.
constexpr std::int64_t kStep = 10000;

}  // namespace

// Id 203 at level 3 gets 30203 by grade. With equipment first it gets 20203 as equipment and 10203
// as a material (group 0); an unknown order leaves the bare id.
std::int64_t sortKey(const common::template_::templateRow& row, std::int64_t order) {
    const std::int64_t tid = row.id();
    const bool material = row.integer("group") == 0;
    switch (order) {
        case kByGrade: return tid + row.integer("lv") * kStep;
        case kEquipFirst: return tid + kStep + (material ? 0 : kStep);
        case kMaterialFirst: return tid + kStep + (material ? kStep : 0);
        default: return tid;
    }
}

WornCounts wornCounts(const logic::userdata::IdRecordMap& badges) {
    WornCounts out;
    for (const auto& [id, record] : badges) {
        (void)id;
        if (!record.is_object() || !record.contains("equipList")) continue;
        // The set folds repeats within a badge: slots 7, 7 and 9 add one to id 7 and one to id 9.
        // A slot that holds no whole number reads as 0 and is skipped like an empty one.
        std::set<std::int64_t> held;
        for (const Json* slot : logic::countLv::slotsInOrder(record.at("equipList"))) {
            const std::int64_t tid = common::template_::wholeNumber(*slot).value_or(0);
            if (tid != 0) held.insert(tid);
        }
        for (const std::int64_t tid : held) ++out[tid];
    }
    return out;
}

Cells build(const common::template_::Table* equip, const logic::userdata::IdCountMap& bag,
            std::int64_t order, const WornCounts& worn) {
    Cells out;
    std::vector<std::int64_t> missing;
    for (const auto& [tid, count] : bag) {
        if (count <= 0) continue;
        const common::template_::templateRow* row = equip ? equip->find(tid) : nullptr;
        if (!row) {
            missing.push_back(tid);
            continue;
        }
        const std::int64_t stack = row->integer("stack");
        const std::int64_t key = sortKey(*row, order);
        const auto wearing = worn.find(tid);
        // The clamp keeps the worn run within the bag's count. With 5 pieces and 2 worn there are
        // runs of 2 and 3; with 5 pieces and 8 worn there is one worn run of 5 and no free run.
        const std::int64_t wornPieces =
            stack > 0 || wearing == worn.end() ? 0 : std::clamp<std::int64_t>(wearing->second, 0, count);
        if (wornPieces > 0)
            out.runs.push_back({tid, wornPieces, stack, key + kWornKey, 0, wornPieces, true});
        if (count > wornPieces)
            out.runs.push_back({tid, count - wornPieces, stack, key, 0,
                                equipData::cellCount(count - wornPieces, stack), false});
    }
    if (!missing.empty()) {
        std::string ids;
        for (const std::int64_t id : missing) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        core::print("package: bag entries without an equip row make no cell: " + ids);
    }
    // The cells of one entry share its key and stand together, in their own order.
    std::sort(out.runs.begin(), out.runs.end(), [](const Run& a, const Run& b) {
        // The worn run of an id before its free run (their keys differ; the place only ties).
        return sort::packageSortFunc({a.tid, a.worn ? 1 : 2, a.sortNum},
                                     {b.tid, b.worn ? 1 : 2, b.sortNum});
    });
    // Places can be given only after the sort. Runs of 3 and 2 cells start at 1 and 4, and size
    // ends at 5.
    for (Run& run : out.runs) {
        run.first = out.size + 1;
        out.size += run.cells;
    }
    return out;
}

std::optional<Cell> at(const Cells& cells, std::int64_t sellId) {
    if (sellId < 1 || sellId > cells.size) return std::nullopt;
    // Finds the first run starting after the place and steps back one. With runs starting at 1 and
    // 4, place 3 lands in the first run as its third cell. The range check above guarantees that
    // there is a run to step back to.
    const auto run = std::upper_bound(cells.runs.begin(), cells.runs.end(), sellId,
                                      [](std::int64_t i, const Run& r) { return i < r.first; }) -
                     1;
    return Cell{sellId, run->tid,
                equipData::piecesOfCell(run->count, run->stack, sellId - run->first + 1),
                run->sortNum, run->worn};
}

}  // namespace scene::packageCells
