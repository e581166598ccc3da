/*
 * Ranks the creatable badges and works out the bar, tint and filter label from the arguments
 * alone, so equal input gives equal output and no call order matters.
 */
#include "scene/badgeCreateOrder.h"

#include <algorithm>

namespace scene::badgeCreateOrder {
namespace {

bool obtainedBefore(const Entry& entry, const Obtained& obtained) {
    return obtained.count(entry.badge->id()) > 0;
}

double ratio(const Entry& entry) {
    // A price of 0 or below would turn the order round: such a row counts as ratio 0.
    if (entry.need <= 0) return 0;
    return static_cast<double>(entry.held) / static_cast<double>(entry.need);
}

}  // namespace

std::vector<Entry> orderedTemplates(const common::template_::Table& badges,
                                    const Crystals& crystals, const Obtained& obtained,
                                    std::int64_t filter) {
    std::vector<Entry> list = common::template_::data::badge::creationList(badges, crystals, filter);
    // Crystals decide first: 30 of 50 (0.6) comes before 10 of 20 (0.5), and both before any badge
    // without crystals. The obtained set is consulted only when neither has crystals. The id as
    // last key settles ties.
    const auto before = [&](const Entry& a, const Entry& b) {
        const bool aHas = a.held > 0;
        const bool bHas = b.held > 0;
        if (aHas != bHas) return aHas;
        if (aHas) {
            if (ratio(a) != ratio(b)) return ratio(a) > ratio(b);
        } else {
            const bool aGot = obtainedBefore(a, obtained);
            const bool bGot = obtainedBefore(b, obtained);
            if (aGot != bGot) return aGot;
        }
        return a.badge->id() < b.badge->id();
    };
    std::stable_sort(list.begin(), list.end(), before);
    return list;
}

double progressPercent(std::int64_t held, std::int64_t need) {
    if (held <= 0 || need <= 0) return 0;
    // Capped because more can be held than one badge costs: 75 of 50 would give 150.
    return std::min(100.0, static_cast<double>(held) / static_cast<double>(need) * 100);
}

// A creation that uses up the last crystals does not bring the black tint back, since the template
// then counts as obtained.
bool silhouette(const Entry& entry, const Obtained& obtained) {
    return entry.held <= 0 && !obtainedBefore(entry, obtained);
}

std::string filterLabel(std::int64_t filter) {
    switch (filter) {
        case 1: return "水属幻神";
        case 2: return "火属幻神";
        case 3: return "木属幻神";
        case 4: return "雷属幻神";
        default: return "全部显示";
    }
}

// Values outside 0 to 4 also lead to 0.
std::int64_t nextFilter(std::int64_t filter) { return filter >= 0 && filter < 4 ? filter + 1 : 0; }

}  // namespace scene::badgeCreateOrder
