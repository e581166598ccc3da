// The info popup: names one piece of equipment or material, magic stone, item or wish and describes
// it, with its icon. The bag opens it on a cell's tap with kind "equip"; "stone" is the kind in
// force at the start and after every close, so a call without a kind shows a stone. One popup at
// a time over the running scene; a release anywhere on it, the back key or leaving the scene
// closes it. Owns, while open, its root and tree, and the kind in force.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json.h"
#include "scene/kit.h"

namespace scene::skillAlert {

using platform::engine::NodePtr;

inline constexpr const char* kLayout = "tavo/skill_alert";
inline constexpr int kZ = 32;

// The kind in force: "stone", "equip", "gift" or "wish".
const std::string& cType();

// Opens the popup for template tid (a number or the text of one) of the kind (none: the kind in
// force) and answers its root; nothing for an absent tid or 0, and then an open popup stays.
NodePtr create(const Json& tid, std::optional<std::string> kind = std::nullopt);
// Closes the popup and sets the kind back to "stone"; nothing while closed.
void exit();
void onEnter();
void onExit();
// Fills the open popup with the row of tid in the kind's table.
void showInfo(std::int64_t tid);
bool isOpen();
kit::Popup& popup();

void reset();

}  // namespace scene::skillAlert
