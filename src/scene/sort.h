// The sort rules shared by every sortable list: the badge grids, the badge list, the picker and the
// sale list order badge ids, the bag and the sale screen's equipment order item cells. The key of
// a sort choice is written into every owned badge's marks; the orders over badge ids and over
// cells; the single-key comparison the saved badge order chains; and the restart of the room
// directory in a chosen order. Keys are 64-bit: a team badge's key is raised by 2147483647 so that
// team badges come first under every choice, which does not fit 32 bits. Every order is a strict
// weak ordering: where the keys leave two entries equal a fixed tie-break decides (the id for
// badges, the template id then the position for cells). Owns nothing; the marks hold the keys.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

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
// Writes the key of the choice into the marks of every badge of `BadgeList`. The ids some lists
// pass are not read.
void initBadgeSort(std::int64_t choice, const std::vector<std::int64_t>& ids = {});

// The orders, as "a comes before b". Key order: the larger key first; a keyed badge before a
// keyless one; two keyless, the larger id first; equal keys, the smaller id (the older badge)
// first.
bool badgeSortFunc(std::int64_t a, std::int64_t b);
// Awakening order: a badge at its template's awakening level (the first number of `growID`,
// counted without awakenings) before one below it; otherwise the key order.
bool badgeEvoSortFunc(std::int64_t a, std::int64_t b);
// Limit-break order: the larger template `groupId`, then `quality`, then `exp`, then id.
bool badgeBreakSortFunc(std::int64_t a, std::int64_t b);

// One key of the saved badge order (userdata `sortSetting`): true when a comes first, false when
// b does, none when the key leaves them equal. 1 the larger `quality`; 2 a team badge first, then
// the larger `tid`; 3 the smaller `factions`; 4 the larger `exp`; 5 the larger attack, 6 defence,
// 7 hit points (the base attributes); 8 the larger id; 9 a badge at its awakening level first;
// 10 the larger `groupId`; any other key the larger template id (equal: false, never none).
// The ids of badges without a record or template row read as 0.
std::optional<bool> compareFunc(std::int64_t a, std::int64_t b, std::int64_t key);
// The saved order: its keys in turn, the first that decides wins; a key of 0 or less ends the
// chain, and key 0 then decides, as it does after the last key; the smaller id breaks a tie.
bool badgeSortFunc2(std::int64_t a, std::int64_t b);

// An item cell of a list screen (the bag, the sale screen's equipment): its template id, its place
// among the cells of that id (from 1) and the key its screen wrote (none: no key).
struct Cell {
    std::int64_t tid = 0;
    std::int64_t position = 1;
    std::optional<std::int64_t> sortNum;
    bool operator==(const Cell&) const = default;
};
// The larger key first; a keyed cell before a keyless one; then the larger tid, then the smaller
// position.
bool packageSortFunc(const Cell& a, const Cell& b);

// The room directory restarted in order `type`: its paging from page 1 and `clubType` the type,
// and the first page asked for (`getRoomList`, no spinner).
void initClubSort(std::int64_t type);

}  // namespace scene::sort
