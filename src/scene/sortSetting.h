// The sort menu of the badge lists: the seven badge choices with their labels and what picking
// one does (the keys computed for it, then "SORT_SETTING_CHANGE_WITHTYPE" with the choice). Owns
// nothing; the grids keep the choice in force.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <optional>

#include "scene/kit.h"

namespace scene::sortSetting {

inline constexpr const char* kSortChanged = "SORT_SETTING_CHANGE_WITHTYPE";

struct Choice {
    std::string label;
    std::int64_t type = 0;
};

// The badge entry of the menu: "星级" 1 … "防御力" 7.
const std::vector<Choice>& badgeChoices();
// The label of a badge choice, "" for none.
std::string badgeLabel(std::int64_t type);
// The badge entry's function: keys for the choice, then the event with it.
void chooseBadge(std::int64_t type);

// The sort popup over the running scene with the badge entry's choices, three a row (buttons
// "btn_1" to "btn_7" on "alert_bg"). A choice other than current runs chooseBadge; any choice
// closes the popup, as does the back key. Nothing without a running scene.
void create(std::optional<std::int64_t> current = std::nullopt);
kit::Popup& popup();
void reset();

}  // namespace scene::sortSetting
