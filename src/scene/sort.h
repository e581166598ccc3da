// The badge sort rules shared by the badge grids, the badge list, the picker and the sale list:
// the key of a sort choice written into every owned badge's marks, and the three orders over
// badge ids. Keys are 64-bit: a team badge's key is raised by 2147483647 so that team badges come
// first under every choice, which does not fit 32 bits. Owns nothing; the marks hold the keys.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/json.h"

namespace scene::sort {

// What a team badge's key is raised by.
inline constexpr std::int64_t kTeamBoost = 2147483647;

// Whether the badge id stands in the `badgeList` of any of teams 1 to 7 of `newTeamList`.
bool inTeam(std::int64_t id);

// The key of a badge record under a choice (1 quality, 2 element, 3 experience, 4 minus the id,
// 5 hit points, 6 attack, 7 defence; plus kTeamBoost for a team badge); none for a record that
// does not read (no template row, a field that is no number) or a choice outside 1-7, printed.
std::optional<std::int64_t> badgeKey(std::int64_t choice, std::int64_t id, const Json& record);
// Writes the key of the choice into the marks of every badge of `BadgeList`.
void initBadgeSort(std::int64_t choice);

// The orders, as "a comes before b". Key order: the larger key first; a keyed badge before a
// keyless one; two keyless, the larger id first; equal keys no order.
bool badgeSortFunc(std::int64_t a, std::int64_t b);
// Awakening order: a badge at its template's awakening level (the first number of `growID`,
// counted without awakenings) before one below it; otherwise the key order.
bool badgeEvoSortFunc(std::int64_t a, std::int64_t b);
// Limit-break order: the larger template `groupId`, then `quality`, then `exp`, then id.
bool badgeBreakSortFunc(std::int64_t a, std::int64_t b);

}  // namespace scene::sort
