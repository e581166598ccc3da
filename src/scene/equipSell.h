// The sale screen of badges and equipment, as a stand-in until it is built: the completed sales
// handed to it (badges, equipment, stones) are only recorded; its `currentType` (1 supplies, 2 badges) and the sub-screen
// module its hosts open. Owns the log of those calls.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::equipSell {

::scene::stubModule::Log& log();
int& currentType();
::scene::sceneManager::SubWidgetModule& subWidget();

// A completed badge sale (the sold ids); the badge handler has already taken them off `BadgeList`.
void onSellBadgeSucceed(const Json& idList);
// A completed equipment or stone sale: the whole bag or stone map as the handler now holds it.
void onSellEquipSucceed(const Json& equipList);
void onSellStoneSucceed(const Json& stoneList);
// Whether the screen is open (created through its sub-screen module and not yet closed).
bool isOpen();

void reset();

}  // namespace scene::equipSell
