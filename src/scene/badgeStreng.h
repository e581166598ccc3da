// The badge workshop (a sub-screen of the hub), as a stand-in until the screen is built: its functions that handlers and other screens
// call only record the call with its arguments. Owns the log of those calls.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::badgeStreng {

::scene::stubModule::Log& log();

// Whether the workshop is open (`this`); the stand-in is opened only by tests.
bool isOpen();
// The sub-screen module its hosts open.
::scene::sceneManager::SubWidgetModule& subWidget();
void setOpen(bool open);
// A chapter ticket bought from the workshop's recommendation: go to that chapter.
void onBuyPvpCntSucceed(const Json& chapterId);
// A strengthening answer, already written into `BadgeList` by the handler: the badge's record as
// it was before, the answer's new values, its success factor and whether the skill rose.
void onUpgradeBadgeLV(const Json& before, const Json& values, const Json& per,
                      const Json& isSkillChange);
// An awakening answer, already applied: the badge's record before and the answer's arguments.
void onBreakThroughBadgeSucceed(const Json& before, const Json& badgeId, const Json& breakTime);
// Reopens (true) or closes the workshop's input gate.
void setTouchEnabled(bool enabled);

// The material row: the x of each of `count` cells in a row `width` wide (every cell at y 50),
// centred and 120 apart, or width / count apart when they would not fit.
std::vector<double> materialRowX(std::size_t count, double width);

void reset();

}  // namespace scene::badgeStreng
