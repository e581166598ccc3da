// The dungeon's teammates panel: one page per seated player with the squad's name by seat, the
// player's name and seat badge, every badge with its level, HP and SP and the two assistant roles
// with their wishes; the page indicator and the arrows.
//
// Owns its root and tree, the pages and its remote-picture listeners while open. The map scene
// opens it with the server's teammate entries (by seat "1"-"4"), adds the root to its panel area
// and calls initView; it closes it with exit.
#pragma once
#include <string>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace scene::multiBattle::team {

inline constexpr const char* kLayout = "tavo/multi_battle_team";
inline constexpr double kBadgeStep = 105;
inline constexpr double kBounce = 100;

// Builds the panel (unattached) for the entries by seat and answers its root.
platform::engine::NodePtr create(const Json& data);
void initView();
// The indicator's text: one digit per page, "0" at index and "1" elsewhere.
std::string getPageValue(int index, int pageTotal);
// The badge's SP maximum by the battle's own rule; 0 without a skill row.
double getSpMax(const Json& badge);
void onBack();
void exit();

bool isOpen();
// The bound tree while open, and the seats that got a page, in page order.
const tool::WidgetDesc& widget();
std::vector<int> pageSeats();

void reset();

}  // namespace scene::multiBattle::team
