// The creation screen's carousel content: which badge templates it lists under an element filter,
// in which order, and what the centred badge's count, bar, tint and filter label show. Pure
// functions over the badge table and the screen's crystal map and obtained set; owns nothing. The
// creation screen (scene/badgeCreate) drives them on every build and every settle.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/template/data/badge.h"

namespace scene::badgeCreateOrder {

using Crystals = common::template_::data::badge::crystalList;
using Obtained = std::set<std::int64_t>;
using Entry = common::template_::data::badge::creatable;

// The creatable templates for the filter (0 all, 1-4 one element): first those with crystals, the
// closest to completion first (equal ratios by id, so the order is the same on every build); then
// those obtained before, by id; then the others, by id.
std::vector<Entry> orderedTemplates(const common::template_::Table& badges,
                                    const Crystals& crystals, const Obtained& obtained,
                                    std::int64_t filter);

// The bar: held / need in percent, at most 100; 0 without crystals or without a price.
double progressPercent(std::int64_t held, std::int64_t need);

// The picture is a black silhouette unless the template was obtained before or crystals of it are
// held.
bool silhouette(const Entry& entry, const Obtained& obtained);

// "全部显示", "水属幻神", "火属幻神", "木属幻神", "雷属幻神" for filters 0-4; the next filter after
// one (4 goes back to 0).
std::string filterLabel(std::int64_t filter);
std::int64_t nextFilter(std::int64_t filter);

}  // namespace scene::badgeCreateOrder
