// The marks the badge screens write about owned badges, kept beside the shared records rather than
// in them: the flags hosts set before building a grid (disabled, locked, exploring), the sort key
// of the current sort choice, a badge's place in the grid shown last, its scroll-list cell id and
// its place in the sale list, the role it serves (written by the badge list). Keyed by badge id; a badge that leaves `BadgeList` takes its marks
// with it (`prune`). The grids, the picker and the sort rules write it; the cell widget and the
// long-press timer stay with the scroll list's entry.
#pragma once
#include <cstdint>
#include <map>
#include <optional>

namespace scene::badgeMarks {

struct Marks {
    bool isDisabled = false;
    bool isLocked = false;
    bool isExplore = false;
    bool isEquip = false;  // in a team on the sale screen: not for sale
    std::optional<std::int64_t> sortNum;  // none: no key (owned since the last key computation)
    std::int64_t index = 0;               // 1-based place in the display order, 0 when unlisted
    std::int64_t handleId = 0;            // the cell's id in the scroll list, 0 when none
    std::int64_t sellId = 0;              // place in the sale list, 0 when none
    std::int64_t roleId = 0;              // the role it serves in the older team layout, 0 none
};

// The marks of a badge, made when it has none.
Marks& of(std::int64_t id);
// The marks of a badge, or null.
const Marks* find(std::int64_t id);
// The same for the three flags and the key, without making an entry.
bool isDisabled(std::int64_t id);
bool isLocked(std::int64_t id);
bool isExplore(std::int64_t id);
std::optional<std::int64_t> sortNum(std::int64_t id);

// Drops the marks of ids no longer in `BadgeList`.
void prune();
// Clears isDisabled, isExplore, isLocked and isEquip on every badge (a grid's exit).
void clearFlags();
const std::map<std::int64_t, Marks>& all();

void reset();

}  // namespace scene::badgeMarks
