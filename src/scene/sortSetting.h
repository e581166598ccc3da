// The sort menu of every sortable list: the four menus (`sortConfig`: badge, stone, package and
// club orders, each entry's `type` its position), the popup that offers one menu's entries with
// the current choice first and dimmed, and the menus' choice handlers (the badge order writes the
// badge keys and announces the choice, the stone and bag orders only announce it, a directory
// order restarts the room directory). A release on the menu's background closes it and writes the
// saved badge order back to the local database. The menu stores no choice: each list keeps its
// own. It takes no back key: the back key acts on the screen below. Owns, while open, the menu in
// use, the current choice, the badge ids a caller passed and the copy of the saved badge order.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/kit.h"

namespace scene::sortSetting {

using platform::engine::NodePtr;

inline constexpr const char* kSortChanged = "SORT_SETTING_CHANGE_WITHTYPE";
inline constexpr int kZ = 30;
inline constexpr double kLabelWidth = 140;
inline constexpr int kPerRow = 3;
inline constexpr double kColumnGap = 180;
inline constexpr double kRowGap = 80;
inline constexpr double kPanelWidth = 600;

struct Choice {
    std::string label;
    std::int64_t type = 0;
    bool operator==(const Choice&) const = default;
};

struct Menu {
    std::string name;
    void (*func)(const Choice& entry) = nullptr;
    std::vector<Choice> list;  // list[type - 1] has that type
};
struct SortConfig {
    Menu badge, stone, package, club;
};
const SortConfig& sortConfig();

// The badge menu's entries: "星级" 1 … "防御力" 7.
const std::vector<Choice>& badgeChoices();
// The label of a badge choice, "" for none.
std::string badgeLabel(std::int64_t type);
// The label of a menu's choice, "" for none.
std::string labelOf(const Menu& menu, std::int64_t type);

// The menus' handlers, called with the chosen entry.
void badgeSortFunc(const Choice& entry);  // the badge keys for the type, then the event
void stoneSortFunc(const Choice& entry);  // the event
void packageSortFunc(const Choice& entry);
void clubSortFunc(const Choice& entry);  // the directory restarted, no event
// The badge menu's handler by type.
void chooseBadge(std::int64_t type);

struct State {
    const Menu* currentConfig = nullptr;
    std::optional<Choice> currentType;
    std::vector<std::int64_t> teamIdList;  // passed by some lists, read by nothing
    std::vector<std::int64_t> sortSetting;  // the saved badge order at opening
    std::vector<Choice> shown;  // the entries on the buttons, in order
};
State& state();

// The entries shown: the current choice first (when given), then the menu's entries without the
// one of the current choice's label.
std::vector<Choice> entriesOf(const Menu& menu, const std::optional<Choice>& current);
// The background panel's height for n entries: rows of three, 80 each, and 120.
double panelHeight(std::size_t entries);

// Opens the menu (badge without one) over the running scene at depth 30 and answers its root;
// nothing without a running scene.
NodePtr create(const Menu* config = nullptr, std::optional<Choice> current = std::nullopt,
               std::vector<std::int64_t> teamIdList = {});
// Removes the menu; nothing while it is closed.
void exit();
void onEnter();
void onExit();
bool isOpen();
kit::Popup& popup();
void reset();

}  // namespace scene::sortSetting
