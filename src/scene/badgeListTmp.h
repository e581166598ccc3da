// The older badge grid: the badge grid in its second form, over the same layout and host record,
// kept for the workshop's overview view (which no path enters). It shows no marks and no tip
// line, lists by the host's view without the limit-break order, and a tap on any badge opens the
// equipment choice (while `isToEquip`) or the detail page; a long press does nothing. Its host
// calls it through the grid's call record (`calls`). One exists at a time: this unit owns its
// settings and, from `create` to `exit`, its root, list and scroll list; the sort choice is the
// grid's.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/json.h"
#include "scene/badgeGrid.h"
#include "scene/badgeList.h"
#include "scene/kit.h"

namespace scene::badgeListTmp {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kEquipImage = "text/zb.png";

struct Settings {
    bool isStreng = false;
    bool isBadgeType2 = false;
    bool isBadgeType3 = false;
    bool isToEquip = false;  // the grid chooses a badge for equipment
};

// The grid's record; its `target` is kept, but the older grid shows no marks.
struct State : badgeList::Embedded {
    Settings settings;  // the host's, kept from one create to the next
    bool entered = false;
    bool equipOpen = false;
};
State& state();
Settings& settings();
bool isOpen();

// The listed badges for the host as it stands: not exploring, of a listed type; workshop view 2
// only templates that awaken, view 3 nothing; the awakening order in view 2, else the key order.
std::vector<std::int64_t> selection(const badgeList::Host& host, const Settings& settings);
// Whether a listed badge gets a cell: serving no role (its marks' `roleId`), or with `isStreng`.
bool hasCell(std::int64_t id, const Settings& settings);

// The grid's calls, as the grid's own host makes them; `showInfo` (the long press) is inert here.
const badgeList::Calls& calls();
// The equipment choice closed: the roots shown again and the list built anew.
void onCloseEquipChoose();

void reset();

}  // namespace scene::badgeListTmp
